// The whole client, doing the same round of things for a long time. FERRO_SOAK_FRAMES sets how long.

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "ScriptedClient.h"
#include "core/LuaScriptMgr.h"
#include "platform/engine/content/Bundle.h"
#include "support/TcpServer.h"

namespace {

// What C++ code holds, counted here because the graphics driver's own caches, which grow in steps whenever it
// compiles a new variant of its pipeline, would drown it in the allocator's totals.
std::atomic<size_t> gLiveBytes{0};

}  // namespace

// Counts what malloc really set aside, not the size asked for, because delete may get just the
// pointer and must take off the same number. An empty request becomes one byte, since malloc(0)
// may return null and would look like exhausted memory.
[[gnu::noinline]] void* operator new(size_t size) {
    void* memory = std::malloc(size == 0 ? 1 : size);
    if (!memory) throw std::bad_alloc();
    gLiveBytes.fetch_add(malloc_usable_size(memory), std::memory_order_relaxed);
    return memory;
}

// Goes through the throwing form so that the bytes are counted in one place, and turns its
// exception into null.
[[gnu::noinline]] void* operator new(size_t size, const std::nothrow_t&) noexcept {
    try {
        return operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

[[gnu::noinline]] void operator delete(void* memory) noexcept {
    if (!memory) return;
    // Read before the free: the usable size of a block may not be asked for once it is gone.
    gLiveBytes.fetch_sub(malloc_usable_size(memory), std::memory_order_relaxed);
    std::free(memory);
}

[[gnu::noinline]] void operator delete(void* memory, size_t) noexcept {
    operator delete(memory);
}

namespace ferro {
namespace {

constexpr int kShortFrames = 1500;
constexpr int kFramesAStage = 50;
// One stage each for travel, populate and leave, so 150 frames. The frames that Reconnect waits
// for come on top.
constexpr int kFramesARound = 3 * kFramesAStage;
// Even, as is the number of rounds measured afterwards: travel alternates between two maps, so
// both censuses are taken in the same one.
constexpr int kWarmUpRounds = 6;

// The test calls connect, travel, populate and leave by name; the counters in done tell it how far
// the asynchronous work has come. travel picks its map from done.maps, 0 giving town and 1 giving
// cave, so the choice changes once the last switch has reported back. addModel declares model
// before the callback so that the callback can reach it. leave lets go of the window, the portal
// and the models, with a different flag for odd and even ones.
constexpr const char* kGame = R"(
    local ui, net, switch, terrain = GameUIManager.instance, NetManager.GetInstance(), SceneLoadHelper.Instance, TerrainHelper.GetInstance()
    local models, portal, key = {}, nil, 0
    done = {maps = 0, tiles = 0, windows = 0, models = 0, effects = 0, connects = 0, messages = 0, disconnects = 0, warnings = 0}
    local function counter(name) return function() done[name] = done[name] + 1 end end

    function start() net:OnInit() net:Start() end
    function update() net:Update() end
    function OnCreateUiManager() end
    function OnWindowLoadCallback() end
    function Stop() end
    OnWindowDisplay, OnLowMemory = counter("windows"), counter("warnings")
    OnNetAsyncConnected, OnNetRecv, OnNetDisconnect = counter("connects"), counter("messages"), counter("disconnects")

    function connect(port) net:ConnectAsyn("127.0.0.1", port, 5000) end

    function travel()
        local map = done.maps % 2 == 0 and "town" or "cave"
        switch.CurrentSceneData, switch.CurrentSceneComponent = map, map
        switch:SwitchScene(map, {1, 2, 4, 6, 8, 9}, counter("maps"))
    end

    local function addModel()
        local looks, model = VisualPropertyInfo.New()
        looks:setBoneAndAnim("hero_bone", "hero_anim")
        looks:addPartElement("body", "body", "red_mat")
        looks:addPartElement("head", key % 2 == 0 and "head" or "hat", "blue_mat")
        key = key + 1
        model = ModelDataManager.GetInstance():CreateModelData(key, 0, function()
            done.models = done.models + 1
            model:SetPosition(key % 5, 0, 20)
            model:SetAnimation("run", 2, 1, 0)
            local info = AttachFxBuildInfo.New()
            info.PSName, info.FxType, info.SucCallBack = "spark", 1, counter("effects")
            model:AttachFx(info)
        end, looks)
        return model
    end

    function populate()
        terrain:LoadTerrainTile(0, 0, 0, 0, counter("tiles"))
        terrain:LoadComponentAsync()
        ui:OpenWindow("bag", 1, 5, {"common"}, {})
        for i = 1, 4 do models[i] = addModel() end
        local info = SceneFx.mSceneBuildInfo
        info:Reset()
        info.fxName, info.fxType = "spark", 2
        portal = CSceneFxManager.GetInstance():CreateSceneFx()
        portal:Create(info)
    end

    function leave()
        ui:CloseWindow(1)
        portal:Destroy()
        for i, model in ipairs(models) do model:Destroy(i % 2 == 0) end
        models, portal = {}, nil
    end
)";

struct Census {
    int objects;  ///< Textures and all other assets among them.
    size_t bundles;
    int scriptReferences;
    size_t heapBytes;  ///< What C++ objects and the script state hold.
};

class Soak : public testing::Test, protected ScriptedClient {
protected:
    Soak() {
        EngineLog::SetConsoleEnabled(false);
        AddEffect("spark");
        AddWindow("bag", "common", "slot");
        for (const char* name : {"town", "cave"}) AddMap(name);
    }

    static int Done(std::string_view what) {
        return std::stoi(LuaScriptMgr::DoString(fmt::format("return done.{}", what)).value().at(0).ToString());
    }

    // Each wait compares a running total with mRounds, so PlayRound raises that first, and an
    // event that came twice would leave the totals unequal in a later round.
    void Reconnect() {
        LuaScriptMgr::DoString(fmt::format("connect({})", mServer.Port()));
        ASSERT_TRUE(RunUntil([&] { return Done("connects") == mRounds; }));
        TcpPeer peer = mServer.Accept();
        // The length is given because the text holds zero bytes, at which a plain C string would
        // end.
        peer.Write(TcpPeer::Frame({"\xE9\x03\0\0", 4}));
        ASSERT_TRUE(RunUntil([&] { return Done("messages") == mRounds; }));
        peer.Close();
        ASSERT_TRUE(RunUntil([&] { return Done("disconnects") == mRounds; }));
    }

    void PlayRound() {
        ++mRounds;
        Reconnect();
        for (const char* stage : {"travel()", "populate()", "leave()"}) {
            LuaScriptMgr::DoString(stage);
            RunFrames(kFramesAStage);
        }
        if (mRounds % 3 == 0) Application::LowMemory().Emit();
        ASSERT_THAT(mLog.Errors(), testing::IsEmpty());
        // Emptied every round, or the captured text would add up in the heap count.
        mLog.Clear();
    }

    /// After every cache has had the time to expire.
    static Census TakeCensus() {
        // Three passes of 200 frames of one second each, so 600 seconds of the client's time.
        // Repeating helps because what one collection frees can be the last holder of something
        // that a later pass can then let go.
        for (int i = 0; i < 3; ++i) {
            for (int second = 0; second < 200; ++second) RunFrameOf(1);
            Application::LowMemory().Emit();
            LuaScriptMgr::CollectGarbage();
        }
        RunFrames(5);
        LuaState& lua = LuaScriptMgr::GetInstance().lua;
        const size_t scriptBytes = size_t(lua_gc(lua.GetMainThread(), LUA_GCCOUNT, 0)) * 1024;
        return {Object::GetCount(), Bundle::GetAllOpen().size(), lua.GetReferences()->GetCount(),
                gLiveBytes.load() + scriptBytes};
    }

    LogCapture mLog;
    TcpServer mServer;
    int mRounds = 0;
};

TEST_F(Soak, RoundAfterRoundLeavesNothingBehind) {
    const char* const asked = std::getenv("FERRO_SOAK_FRAMES");
    // Unset, this gives 1500 / 300 + 1 = 6 pairs, so 12 rounds after the warm-up and 18 in all.
    // Text that is no number counts as 0 and still leaves one pair.
    const int pairsOfRounds = (asked ? std::atoi(asked) : kShortFrames) / (2 * kFramesARound) + 1;
    ASSERT_TRUE(Boot(kGame));
    while (mRounds < kWarmUpRounds) ASSERT_NO_FATAL_FAILURE(PlayRound());
    const Census before = TakeCensus();
    while (mRounds < kWarmUpRounds + 2 * pairsOfRounds) ASSERT_NO_FATAL_FAILURE(PlayRound());
    const Census after = TakeCensus();

    for (const char* what : {"maps", "tiles", "windows"}) EXPECT_EQ(Done(what), mRounds) << what;
    // Four models a round, each attaching one effect; the portal's effect has no counter.
    for (const char* what : {"models", "effects"}) EXPECT_EQ(Done(what), 4 * mRounds) << what;
    // A lower bound, as the two censuses send the warning three times each on top of every third
    // round.
    EXPECT_GE(Done("warnings"), mRounds / 3);
    EXPECT_EQ(after.objects, before.objects);
    EXPECT_EQ(after.bundles, before.bundles);
    EXPECT_EQ(after.scriptReferences, before.scriptReferences);
    EXPECT_LE(after.heapBytes, before.heapBytes + before.heapBytes / 20);
    fmt::print("{} rounds; the heap went from {} to {} bytes\n", mRounds, before.heapBytes, after.heapBytes);
}

}  // namespace
}  // namespace ferro
