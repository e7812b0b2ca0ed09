/*
 * Binds a handful of small C++ types to Lua with Class and checks what scripts see of them. The
 * fixture registers the types anew for each test; a test then runs script text, compares the
 * results as one string and looks into the captured log for errors. The later tests turn to
 * lifetimes: handles, pooled records, templates and held functions must agree with C++ on who is
 * alive. Zoo's static members are the state that scripts and C++ share.
 */
#include <thread>

#include "platform/binding/Class.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/scene/Template.h"
#include "support/Frames.h"
#include "support/ScriptTest.h"

namespace ferro {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;

struct Point {
    int x = 0;
};

struct Animal {
    virtual ~Animal() = default;
    int legs = 4;
    int AddLegs(int more) { return legs += more; }
    std::string Speak() const { return "..."; }
};

// Puts Animal at an offset inside Bird.
struct Winged {
    virtual ~Winged() = default;
    double span = 1;
};

// Winged comes first, so the Animal part does not start where the Bird starts. A pointer passed on
// as Animal without adjustment would read the wrong memory for legs.
struct Bird : Winged, Animal {
    std::string Sing() const { return "tweet"; }
};

struct Record : Tracked {
    int value = 7;
};

struct Zoo {
    static inline int Visitors = 0;
    static inline std::shared_ptr<Animal> Star;
    static inline Point Gate;
    static inline LuaFunction Callback;

    // Hands out the same record at every call, which lets a test renew its identity while a script
    // still holds the old handle.
    static Record& Rent() { return Immortal<Record>(); }
    static std::string Echo(int number, bool flag, std::string_view text) {
        return fmt::format("{},{},{}", number, flag, text);
    }
    static std::string ByNumber(float) { return "number"; }
    static std::string ByAnimal(const Animal&) { return "animal"; }
    static std::string ByColor(Color color) { return fmt::format("alpha={}", color.a); }
    static std::string ByTwo(std::string, std::string) { return "two"; }
    // The two non-const references are results, not arguments: a script passes just the whole
    // number and gets the return value, then half, then both. For 9 that is false, 4 and a vector
    // of 4s.
    static bool Halve(int& half, int whole, Vector2& both) {
        half = whole / 2;
        both = Vector2(static_cast<float>(half));
        return whole % 2 == 0;
    }
    // Here the reference is argument and result at once, hence its binding with
    // FunctionByReference.
    static void Double(float& number) { number *= 2; }
    // An empty list gives no array at all, which a script meets as the logged error "array is
    // missing".
    static std::optional<std::vector<int>> Reverse(std::vector<int> list) {
        if (list.empty()) return std::nullopt;
        return std::vector(list.rbegin(), list.rend());
    }
    // A nil among the further arguments counts too: Count(1, nil, {}) is 1 + 2 = 3.
    static size_t Count(std::optional<int> first, const LuaVarargs& rest) { return (first ? 1 : 0) + rest.size(); }
    static std::string Exact(int64_t number) { return std::to_string(number); }
    static void CallNow(std::function<void(int)> callback) { callback(5); }
    static Ray Turn(Ray ray) { return {ray.direction, ray.origin}; }
};

class Binding : public ScriptTest {
protected:
    Binding() {
        // The zoo's statics outlive a test; each starts from an empty one.
        Zoo::Visitors = 0;
        Zoo::Star = nullptr;
        Zoo::Gate = {};
        Zoo::Callback = {};
        lua.BeginModule();
        // Bird is registered ahead of its base and binds only its own Speak, so AddLegs and legs
        // must be found through Animal.
        Class<Bird, Animal>(lua, "Bird").New().Function<&Bird::Sing>("Speak");
        Class<Animal>(lua, "Animal")
            .New()
            .Function<&Animal::AddLegs>("AddLegs")
            .Function<&Animal::Speak>("Speak")
            .Variable<&Animal::legs>("legs");
        Class<Record>(lua, "Record").Variable<&Record::value>("value");
        // One static is bound under two names, visitors for reading and turnstile for writing, so
        // each direction can be refused separately. OnFeed gets a constructor but no delegate
        // type, which a failure case below relies on.
        Class<Zoo, StaticLibrary>(lua, "Zoo")
            .Function<&Zoo::Rent>("Rent")
            .Function<&Zoo::Echo>("Echo")
            .Overloads<&Zoo::ByNumber, &Zoo::ByAnimal, &Zoo::ByColor, &Zoo::ByTwo>("Pick")
            .Function<&Zoo::Halve>("Halve")
            .FunctionByReference<&Zoo::Double>("Double")
            .Function<&Zoo::Reverse>("Reverse")
            .Function<&Zoo::Count>("Count")
            .Function<&Zoo::Exact>("Exact")
            .Function<&Zoo::CallNow>("CallNow")
            .Function<&Zoo::Turn>("Turn")
            .DelegateConstructor("OnFeed")
            .Variable<&Zoo::Star>("star")
            .Variable<&Zoo::Gate>("gate")
            .Variable<&Zoo::Callback>("callback")
            .ReadOnly<&Zoo::Visitors>("visitors")
            .WriteOnly<&Zoo::Visitors>("turnstile");
        // Reopens the table that the class Zoo has just made, so Point becomes Zoo.Point. Every
        // BeginModule needs its EndModule, or later registrations land in the wrong table.
        lua.BeginModule("Zoo");
        Class<Point, ValueType>(lua, "Point").New().Variable<&Point::x>("x");
        lua.EndModule();
        lua.EndModule();
    }
};

TEST_F(Binding, ConvertsWhatTheSignatureSays) {
    // Numbers are cut and clamped to the C++ type: '12.9' becomes 12, 1e300 the largest int and
    // NaN 0. 9007199254740993 is 2^53 + 1, which a double cannot hold, so int64 takes it as text.
    // Point is copied on each pass: changing p after the assignment, or the x of what Zoo.gate
    // returned, leaves the stored 4 alone. Arrays count from 0 and come with their length as a
    // second result. Turn's direction of length 3 returns as an origin of length 1.
    const std::pair<const char*, const char*> cases[] = {
        {"local b = Bird.New() return b:AddLegs(-2), b.legs, b:Speak(), Animal.Speak(b), b", "2 2 tweet ... Bird"},
        {"return Zoo.Echo('12.9', true, 5), Zoo.Echo(0/0, false, nil)", "12,true,5 0,false,"},
        {"return Zoo.Echo(1e300, true, ''), Zoo.Echo(-1/0, true, '')", "2147483647,true, -2147483648,true,"},
        {"return Zoo.Pick(1), Zoo.Pick(Bird.New()), Zoo.Pick{r = 1}, Zoo.Pick(1, 2)", "number animal alpha=1 two"},
        {"local even, half, both = Zoo.Halve(9) return even, half, both.y, Zoo.Double(4)", "false 4 4 8"},
        {"local a, n = Zoo.Reverse{1, 2, 3} a[1] = 9 return n, a.Length, a[0], Zoo.Reverse(a)[1]", "3 3 3 9"},
        {"return Zoo.Count(), Zoo.Count(1), Zoo.Count(1, nil, {})", "0 1 3"},
        {"local n = int64.new('9007199254740993') return Zoo.Exact(n + 2), n > int64.new(0)", "9007199254740995 true"},
        {"Zoo.turnstile = 3 return Zoo.visitors, Zoo.turnstile, Zoo.unknown, Bird.New().unknown", "3 nil nil nil"},
        {"local p = Zoo.Point.New() p.x = 4 Zoo.gate = p p.x = 5 Zoo.gate.x = 6 return p.x, Zoo.gate.x", "5 4"},
        {"local got Zoo.CallNow(function(n) got = n end) return got", "5"},
        {"return Zoo.Turn{origin = {x = 7}, direction = {y = 3}}.origin.y", "1"},
        {"Ray = {New = function(a, b) return b.x end} return Zoo.Turn{origin = {x = 7}, direction = {}}", "7"},
        {"return Bird.New():GetType() == Bird.GetClassType(), Zoo.Point.GetClassType().FullName", "true Zoo.Point"},
    };
    for (const auto& [script, expected] : cases) EXPECT_EQ(Run(script), expected) << script;
    EXPECT_THAT(log.Errors(), IsEmpty());
}

TEST_F(Binding, LogsAFailureAndLetsTheScriptGoOn) {
    // Each row holds a script, its result and a part of the logged error. An argument that cannot
    // be converted is replaced by 0, false or an empty string and the call still happens; a call
    // that fits no signature, or an object of the wrong class, gives no result at all.
    const std::array<const char*, 3> cases[] = {
        {"return Bird.New().AddLegs(1)", "", "no overload for method takes '1' arguments"},
        {"return Animal.AddLegs(Zoo.Point.New(), 1)", "", "Animal expected, got Point"},
        {"return Animal.AddLegs(io.stdout, 1)", "", "Animal expected, got userdata"},
        {"return Animal.AddLegs(nil, 1)", "", "Animal.AddLegs"},
        {"return Animal.legs", "nil", "attempt to index legs on a nil value"},
        {"return getmetatable(Bird).__index(Zoo.Point.New(), 'legs')", "", "Animal expected, got Point"},
        {"local p = Zoo.Point.New() getmetatable(Bird).__newindex(p, 'legs', 3) return p.x", "0",
         "Animal expected, got Point"},
        {"local b = Bird.New() b.legs = {} return b.legs", "0", "number expected, got table"},
        {"return Zoo.Echo({}, true, 'x')", "0,true,x", "number expected, got table"},
        {"return Zoo.Echo(1, 1, 'x')", "1,false,x", "boolean expected, got number"},
        {"return Zoo.Echo(1, true, print)", "1,true,", "string expected, got function"},
        {"return Zoo.Pick(true)", "", "invalid arguments to method: Zoo.Pick"},
        {"return FerroEngine.Object.Destroy()", "", "invalid arguments to method: FerroEngine.Object.Destroy"},
        {"return Zoo.Point.New(1)", "", "invalid arguments to ctor method: Zoo.Point.New"},
        {"return Zoo.Reverse{}", "", "array is missing"},
        {"return Zoo.Reverse{1}[1]", "nil", "an array of 1 has no element 1"},
        {"return Zoo.OnFeed(print)", "", "Delegate OnFeed not register"},
        {"Zoo.visitors = 9 return Zoo.visitors", "0", "cannot set visitors: it is read-only"},
        {"Zoo.unknown = 9 return Zoo.unknown", "nil", "cannot set unknown: there is no such member"},
        {"return int64.new(1) / 0", "nil", "division by zero"},
        {"local function inside() Zoo.Pick() end coroutine.wrap(function() inside() end)()", "", "'inside'"},
    };
    for (const auto& [script, expected, error] : cases) {
        log.Clear();
        // The leading 'on' proves that the calling script survived the failure inside the
        // function. A call without results adds nothing, so the whole output is then just "on".
        EXPECT_EQ(Run(fmt::format("return 'on', (function() {} end)()", script)),
                  *expected ? fmt::format("on {}", expected) : "on");
        EXPECT_TRUE(log.Has(error)) << script;
    }
}

TEST_F(Binding, GivesAnObjectOneHandleOfItsOwnClass) {
    // The static type is Animal, yet the script must get a Bird: "tweet" instead of "..." shows
    // that the handle follows the object's real class.
    Zoo::Star = std::make_shared<Bird>();
    const std::weak_ptr<Animal> bird = Zoo::Star;
    EXPECT_EQ(Run("held = Zoo.star return rawequal(held, Zoo.star), held:Speak(), held.legs"), "true tweet 4");

    // The script's handle alone now keeps the bird alive.
    EXPECT_EQ(Run("Zoo.star = nil collectgarbage() return held.legs"), "4");
    // After the release the object still exists, but its handle answers nil for members and prints
    // as null.
    ObjectTranslator::Release(lua.GetMainThread(), bird.lock().get());
    EXPECT_EQ(Run("return held.legs, held"), "nil null");
    lua.Collect();
    Run("held = nil collectgarbage()");
    EXPECT_TRUE(bird.expired());
}

TEST_F(Binding, KillsTheHandleOfARecordThatWentBackToItsPool) {
    EXPECT_EQ(Run("old = Zoo.Rent() return old.value"), "7");
    // The memory stays the same while the identity changes, so the old handle must die although
    // its address is still valid. A fresh Rent gets a working handle to that very record.
    Zoo::Rent().RenewIdentity();
    EXPECT_EQ(ObjectTranslator::GetNullObjCnt(), 1);
    EXPECT_EQ(Run("return old.value, Zoo.Rent().value"), "nil 7");
}

TEST_F(Binding, KeepsATemplateWhileAScriptHoldsAPartOfIt) {
    // The reference to the template ends with this statement, which leaves the script's global as
    // what keeps the template loaded.
    const Handle<GameObject> root = MakeAsset<Template>("torch")->GetRoot();
    lua.GetGlobals().Set("root", root);
    RunFrames(1);
    EXPECT_EQ(Run("return FerroEngine.Object.Instantiate(root).name"), "torch(Clone)");
    Run("root = nil collectgarbage()");
    RunFrames(1);
    EXPECT_FALSE(root);
}

TEST_F(Binding, InstantiatingAComponentAnswersItsOwnCopy) {
    const Handle<GameObject> object = GameObject::Create("lamp");
    object->AddComponent<Light>();
    // The second of two equal components is instantiated. The copy of the whole object has two as
    // well, and the script must receive the last, not the first of that type.
    lua.GetGlobals().Set("second", object->AddComponent<Light>());
    Run("copy = FerroEngine.Object.Instantiate(second)");
    EXPECT_EQ(lua.GetGlobal("copy").As<Handle<Component>>().Get(),
              GameObject::Find("lamp(Clone)")->GetAllComponents().back());
}

TEST_F(Binding, HeldFunctionsOutliveTheirCoroutineTheirOwnCallAndTheState) {
    // The callback is made in a coroutine that is then collected, and it clears its own slot in
    // the middle of its call. It must still finish and return 1 + 1.
    Run(R"(coroutine.wrap(function()
               Zoo.callback = function(n) Zoo.callback = nil collectgarbage() return n + 1 end
           end)()
           collectgarbage())");
    EXPECT_EQ(Zoo::Callback.Invoke<int>(1), 2);
    EXPECT_FALSE(Zoo::Callback());

    // The global traceback is replaced by one that fails itself; the error of the function that
    // was called must still be the last one logged.
    Run("function fail() local t = nil return t.x end function traceback() Zoo.Pick() error({}) end");
    // The captured function is destroyed on the other thread, so its reference has to find its way
    // back to the Lua state; the count of 0 below checks that.
    std::thread([function = lua.GetFunction("fail")] {}).join();
    EXPECT_FALSE(lua.GetFunction("fail")());
    EXPECT_THAT(log.Errors().back(), HasSubstr("attempt to index local 't'"));
    EXPECT_EQ(lua.GetReferences()->GetCount(), 0);
    EXPECT_EQ(lua_gettop(lua.GetMainThread()), 0);

    // The state is a temporary and is gone after this line, so calling the function must report
    // failure and not touch the closed state.
    const LuaFunction orphan = LuaState().GetFunction("print");
    EXPECT_FALSE(orphan("never"));
}

TEST_F(Binding, RefusesARegistrationThatHasNoPlace) {
    using testing::ThrowsMessage;
    // The fixture closed its modules, so no table is open to take the class.
    EXPECT_THAT([&] { Class<Winged>(lua, "Winged"); }, ThrowsMessage<std::logic_error>("must call BeginModule first"));
    lua.BeginModule();
    // The name already belongs to a function, which cannot serve as a module table.
    EXPECT_THAT([&] { lua.BeginModule("print"); }, ThrowsMessage<std::logic_error>("create table print fail"));
}

}  // namespace
}  // namespace ferro
