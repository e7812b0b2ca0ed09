/*
 * Runs Util and a few neighbouring script classes from Lua and compares what they return as text.
 * The fixture binds the classes to the shared LuaScriptMgr and leaves a helper and two objects,
 * root and its child, as globals that later scripts use. Most checks go through Show, which turns
 * a list of Lua results into one string; refusals are looked up in the captured log.
 */
#include "core/CommonConst.h"
#include "core/LuaScriptMgr.h"
#include "script_api/LuaBinder.h"
#include "support/Bundles.h"
#include "support/ClientFolders.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "world/Util.h"

namespace ferro {
namespace {

class UtilTest : public testing::Test {
protected:
    UtilTest() {
        LuaBinder::Bind(LuaScriptMgr::GetInstance().lua);
        // select("#", ...) counts trailing nils too, which #words could drop, so two nil results
        // print as "nil nil". Numbers are rounded by floor(x * 100 + 0.5) / 100: 0.7071 gives 71 /
        // 100, or 0.71.
        LuaScriptMgr::DoString(R"(
            function show(...)
                local words = {...}
                for i = 1, select("#", ...) do
                    words[i] = type(words[i]) == "number" and math.floor(words[i] * 100 + 0.5) / 100 or tostring(words[i])
                end
                return table.concat(words, " ")
            end
            root, child = FerroEngine.GameObject.New("Root"), FerroEngine.GameObject.New("Child")
            child.transform:SetParent(root.transform))");
    }

    /// The expression's results, numbers rounded to hundredths.
    static std::string Show(const std::string& expression) {
        return LuaScriptMgr::DoString("return show(" + expression + ")").value().at(0).ToString();
    }

    ClientFolders mFolders;
    LogCapture mLog;
};

TEST_F(UtilTest, TransformsAndRaysCrossAsPlainNumbers) {
    LuaScriptMgr::DoString(R"(
        Util.SetTransformPos(root.transform, 1, 2, 3)
        Util.SetTransformRotation(root.transform, 0, math.sqrt(0.5), 0, math.sqrt(0.5))
        Util.SetTransformLocalPos(child.transform, 0, 0, 5)
        child:AddComponent("BoxCollider"))");
    // The root stands at (1, 2, 3), turned by 90 degrees about y, so the child's local z of 5
    // becomes x: 1 + 5 = 6. Its unit box begins at x = 5.5, which a ray of length 10 from x = 0
    // hits and one of length 5 misses; the direction (2, 0, 0) therefore counts by its heading
    // alone.
    const std::pair<const char*, const char*> cases[] = {
        {"Util.GetTransformPos(child.transform)", "6 2 3"},
        {"Util.GetTransformLocalPos(child.transform)", "0 0 5"},
        {"Util.GetTransformForward(child.transform)", "1 0 0"},
        {"Util.GetTransformRotation(child.transform)", "0 0.71 0 0.71"},
        {"(select(2, Util.GetTransformEulerAngles(child.transform)))", "90"},
        {"Util.PhysicRaycast(0, 2, 3, 2, 0, 0, 10, -1)", "1 5.5 2 3"},
        {"Util.PhysicRaycast(0, 2, 3, 2, 0, 0, 5, -1)", "0 0 0 0"},
        {"CameraExtensions.ViewportToWorldPoint(root:AddComponent('Camera'), 0.5, 0.5, 4)", "5 2 3"},
        {"CameraExtensions.WorldToScreenPoint(root:GetComponent('Camera'), 5, 2, 3)", "720 360 4"},
    };
    // The rows run in order, and the last one needs the camera that the row before it adds to the
    // root.
    for (const auto& [expression, expected] : cases) EXPECT_EQ(Show(expression), expected) << expression;
    EXPECT_THAT(mLog.Errors(), testing::IsEmpty());

    // A refused call returns no value at all, not nil, so Show gives an empty string.
    EXPECT_EQ(Show("CameraExtensions.WorldToScreenPoint(nil, 0, 0, 0)"), "");
    EXPECT_TRUE(mLog.Has("Camera expected"));
}

TEST_F(UtilTest, ChildrenAndControlsAreFoundByName) {
    Show("child:SetActive(false)");
    EXPECT_EQ(Show("Util.GetChild(root, 'Root', false) == root, Util.GetChild(root, 'Child', false) == child"),
              "true true");
    EXPECT_EQ(Show("Util.GetChild(root, 'child', true), Util.GetChild(nil, 'Child', true)"), "nil nil");

    // The list is read as pairs of object name and component name; a last name without a partner
    // is ignored. The result is an array that starts at 0.
    EXPECT_EQ(Show("Util.GetControl(root, {'Child', 'Transform', 'Odd'})[0] == child.transform"), "true");
    // One pair that cannot be resolved empties the whole result, even though the first pair was
    // found.
    EXPECT_EQ(Show("Util.GetControl(root, {'Child', 'Transform', 'Missing', 'Transform'}).Length"), "0");
    EXPECT_EQ(Show("Util.GetControl(root, {'Child', 'Camera'}).Length"), "0");
    EXPECT_TRUE(mLog.Has("Can't find Obj:Missing"));
    EXPECT_TRUE(mLog.Has("Can't find Camera int Child"));
}

TEST_F(UtilTest, ScriptsCanAskWhatThisBuildHas) {
    EXPECT_EQ(Show("Util.IsFunExist('OpenBloom'), Util.IsFunExist('openbloom')"), "true false");
    // The global root exists but is an object, so it does not count as a function.
    EXPECT_EQ(Show("Util.IsFunctionExist('show'), Util.IsFunctionExist('root')"), "true false");
    EXPECT_EQ(Show("Util.IsMemExist(TDevice.GetClassType(), 'getDPI'), Util.IsMemExist(TDevice.GetClassType(), '')"),
              "true false");
    EXPECT_EQ(Show("Util.MD5Buffer('abc')"), "900150983cd24fb0d6963f7d28e17f72 abc");
    EXPECT_EQ(Show("WXHelper.GetEnterOptionsSync()"), "-1 ");

    // The placeholders go by position from 0: 'gold' is {0} and 7 is {1}, whatever their order in
    // the text.
    Show("Util.Iflog(true, 'got {1} of {0}', 'gold', 7), Util.Iflog(false, 'unseen'), Util.TestRuntimeError()");
    EXPECT_TRUE(mLog.Has("got 7 of gold"));
    EXPECT_FALSE(mLog.Has("unseen"));
    EXPECT_TRUE(mLog.Has("missing or has been destroyed"));
}

TEST_F(UtilTest, DelayedCallsAndUnloadsComeOnTime) {
    Show("Util.DelayRunFunction(function(p) got = p end, 'late', 1)");
    RunFrameOf(0.9);
    EXPECT_EQ(Show("got"), "nil");
    // 0.9 + 0.2 = 1.1 s passes the delay of 1 s.
    RunFrameOf(0.2);
    EXPECT_EQ(Show("got"), "late");

    CommonConst::BundleDelayUnLoadFrame = 10;
    const Ref<Bundle> bundle = OpenBundle({{"a.txt", "a"}});
    Util::DelayToUnload(bundle);
    // With the delay set to 10 the bundle outlives 14 frames and closes in the 15th. The reference
    // then tests false although the test still holds it.
    RunFrames(14);
    EXPECT_TRUE(bundle);
    RunFrames(1);
    EXPECT_FALSE(bundle);
}

}  // namespace
}  // namespace ferro
