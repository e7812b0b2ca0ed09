/*
 * Checks the script interface as a whole after LuaBinder::Bind has filled a fresh script state.
 * Some tests walk the class registry and compare counts, order and member names; others run short
 * scripts and compare the printed results and the log. The totals are exact, so adding or removing
 * a bound class or member means changing the numbers here as well. Both kinds of test take the
 * registry as Bind left it and add nothing to it.
 */
#include <map>
#include <set>

#include "script_api/LuaBinder.h"
#include "support/ScriptTest.h"
#include "ui/toolkit/UIRoot.h"

namespace ferro {
namespace {

class LuaBinderTest : public ScriptTest {
protected:
    // The count is taken in the initializer list because Bind runs in the body: taken afterwards,
    // it would include the bound classes and GetBound would return nothing.
    LuaBinderTest() : mOwnClasses(lua.GetClasses().GetAll().size()) { LuaBinder::Bind(lua); }

    /// The classes that Bind added, in their order.
    std::vector<const ClassInfo*> GetBound() {
        const auto& all = lua.GetClasses().GetAll();
        return {all.begin() + static_cast<ptrdiff_t>(mOwnClasses), all.end()};
    }

    size_t mOwnClasses;
};

TEST_F(LuaBinderTest, RegistersEveryClassAndMemberOnce) {
    const std::vector<const ClassInfo*> bound = GetBound();
    int functions = 0, variables = 0, readOnly = 0, writeOnly = 0, staticLibraries = 0;
    std::map<std::string, int> generated;
    for (const ClassInfo* type : bound) {
        staticLibraries += type->isStaticLibrary ? 1 : 0;
        for (const MemberInfo& member : type->members) {
            // These names are tallied apart but still count as functions or variables below, so
            // the generated entries are part of those totals.
            for (const char* name : {"New", "__tostring", "GetClassType", "__eq", "__mul"}) {
                generated[name] += member.name == name ? 1 : 0;
            }
            // Whatever is not a variable counts as a function here, constructors and delegate
            // constructors included.
            if (member.kind != MemberInfo::Kind::Variable) {
                ++functions;
                continue;
            }
            ++variables;
            readOnly += member.set ? 0 : 1;
            writeOnly += member.get ? 0 : 1;
        }
    }
    EXPECT_EQ(bound.size(), 151);
    EXPECT_EQ(staticLibraries, 11);
    // 1,111 functions and `UpdateRes.Confirm`, by which a script view answers the mobile-data question.
    EXPECT_EQ(functions, 1112);
    EXPECT_EQ(variables, 459);
    EXPECT_EQ(readOnly, 46);
    EXPECT_EQ(writeOnly, 4);
    // GetClassType is in 150 of the 151 classes; the exception is Protocal, whose table has
    // neither this entry nor __tostring.
    const std::map<std::string, int> kGenerated = {
        {"New", 71}, {"__tostring", 139}, {"GetClassType", 150}, {"__eq", 88}, {"__mul", 1}};
    EXPECT_EQ(generated, kGenerated);
    EXPECT_EQ(bound.front()->fullName, "Protocal");
    EXPECT_EQ(bound[105]->fullName, "UIWidgetContainer");
    const auto isEngineType = [](const ClassInfo* type) { return type->fullName.starts_with("FerroEngine."); };
    // The engine types form one unbroken block, indices 106 to 140. The range check shows that
    // these 35 belong to it, and the count after it that none stands elsewhere.
    EXPECT_TRUE(std::all_of(bound.begin() + 106, bound.begin() + 141, isEngineType));
    EXPECT_EQ(std::ranges::count_if(bound, isEngineType), 35);
    EXPECT_EQ(bound.back()->fullName, "soundManager.ClipData");
}

// The entries that every class gets stand behind its own functions and before its variables.
TEST_F(LuaBinderTest, ListsTheMembersOfAClassInTheirOrder) {
    const std::map<std::string, std::vector<std::string>> cases = {
        {"UIPolygon", {"Create", "__eq", "__tostring", "GetClassType", "color"}},
        {"FWMovement", {"New", "__tostring", "GetClassType", "start_point", "end_point", "type", "way_config"}},
        {"AStarPoint", {"New", "__tostring", "GetClassType", "x", "y"}},
        {"BReflection", {"__eq", "__tostring", "GetClassType", "openReflection"}},
        {"WexoText", {"GetClassType", "boldUseShader", "outlineUseShader"}},
    };
    // Counts the matches, because a class missing from the registry would otherwise skip its
    // comparison unnoticed.
    size_t found = 0;
    for (const ClassInfo* type : GetBound()) {
        const auto expected = cases.find(type->fullName);
        if (expected == cases.end()) continue;
        ++found;
        std::vector<std::string> names;
        for (const MemberInfo& member : type->members) names.push_back(member.name);
        EXPECT_EQ(names, expected->second) << type->fullName;
    }
    EXPECT_EQ(found, cases.size());
    // One name with a static form and a form on an object counts as static.
    const MemberInfo* adjustment = ClassInfo::Of<UIRoot>().FindMember("GetPixelSizeAdjustment");
    ASSERT_TRUE(adjustment);
    EXPECT_TRUE(adjustment->isStatic);
}

TEST_F(LuaBinderTest, ReachesNestedTypesThroughTheirOuterClass) {
    // rawget looks into the class table itself, so an entry inherited through a metatable cannot
    // hide a missing one. Protocal.New(1) is refused, yet the script goes on: the call logs an
    // error and gives no value, which leaves just the two nils before it.
    const std::pair<const char*, const char*> cases[] = {
        {"return HardWareQuality.QualityInfo.New() ~= nil, UIRect.AnchorPoint ~= nil", "true true"},
        {"return soundManager.ClipData.GetClassType().FullName", "soundManager.ClipData"},
        {"return FerroEngine.Camera ~= nil, FerroEngine.Video, Video.VideoPlayer ~= nil", "true nil true"},
        {"return rawget(Protocal, 'GetClassType'), rawget(Protocal, '__tostring'), Protocal.New(1)", "nil nil"},
        {"local t = FerroEngine.Time return Time, rawget(t, '__tostring'), t.GetClassType().FullName",
         "nil nil FerroEngine.Time"},
    };
    for (const auto& [script, expected] : cases) EXPECT_EQ(Run(script), expected) << script;
    // One log serves all the scripts above, so this also shows that the other rows logged no
    // error.
    EXPECT_THAT(log.Errors(), testing::ElementsAre(testing::HasSubstr("invalid arguments to method: Protocal.New")));
}

TEST_F(LuaBinderTest, ChangesABoxedValueInPlaceAndRefusesWhatCannotBeMade) {
    // The write to p.x must reach the value that p holds, not a temporary copy, or the script
    // would read 1 again. Without arguments the point starts at zero.
    EXPECT_EQ(Run("local p = AStarPoint.New(1, 2) p.x = 5 return p.x, p.y, AStarPoint.New().y"), "5 2 0");
    const std::pair<const char*, const char*> cases[] = {
        {"return AStarPoint.New(1, 2, 3)", "invalid arguments to ctor method: AStarPoint.New"},
        {"return UIGrid.OnReposition(print)", "Delegate OnReposition not register"},
    };
    for (const auto& [script, error] : cases) {
        EXPECT_EQ(Run(script), "") << script;
        EXPECT_TRUE(log.Has(error)) << script;
    }
}

TEST_F(LuaBinderTest, MakesOnlyTheEngineCallbacksFromScriptFunctions) {
    const std::set<std::string> kCreatable = {"FerroEngine.Application.LogCallback",
                                              "FerroEngine.AudioClip.SampleReaderCallback",
                                              "FerroEngine.AudioClip.SetPositionCallback"};
    int constructors = 0;
    for (const ClassInfo* type : GetBound()) {
        for (const MemberInfo& member : type->members) {
            if (member.kind != MemberInfo::Kind::DelegateConstructor) continue;
            ++constructors;
            // The name inserted is the full one, such as FerroEngine.Application.LogCallback,
            // while the log message below has only the member's own name. A refused delegate comes
            // back as nil, so the script prints false.
            const std::string call = fmt::format("return {}(function() end) ~= nil", member.fullName);
            const bool isCreatable = kCreatable.contains(member.fullName);
            EXPECT_EQ(Run(call), isCreatable ? "true" : "false") << call;
            EXPECT_EQ(log.Has(fmt::format("Delegate {} not register", member.name)), !isCreatable) << call;
        }
    }
    EXPECT_EQ(constructors, 25);
}

}  // namespace
}  // namespace ferro
