#include "script_api/ScriptApiTest.h"
#include "support/Frames.h"

namespace ferro {
namespace {

using SceneScripts = ScriptApiTest;

TEST_F(SceneScripts, BuildMoveAndDestroyObjects) {
    EXPECT_EQ(Run(R"(
        local E = FerroEngine
        parent, child = E.GameObject.New("parent"), E.GameObject.New()
        child.name = "child"
        child.transform:SetParent(parent.transform)
        child.transform.localPosition = {x = 0, y = 0, z = 2}
        parent.transform:Rotate(0, 45, 0)
        parent.transform:Rotate({x = 0, y = 1, z = 0}, 45)
        local _, count = parent:GetComponentsInChildren(E.Transform.GetClassType())
        return math.floor(child.transform.position.x + 0.5), count, E.GameObject.Find("parent/child") == child,
               child:GetComponent("Transform") == child.transform, child:GetComponent("Nothing"))"),
              "2 2 true true nil");
    EXPECT_THAT(log.Errors(), testing::IsEmpty());

    Run("FerroEngine.Object.Destroy(parent)");
    RunFrames(1);
    EXPECT_EQ(Run("return child == parent, FerroEngine.GameObject.__eq(child, nil), child.layer"), "true true nil");
    EXPECT_TRUE(log.Has("attempt to index layer on a nil value"));
}

TEST_F(SceneScripts, ChangeValueTypesInPlace) {
    EXPECT_EQ(Run(R"(
        local E = FerroEngine
        local rect, key, curve, matrix = E.Rect.New(1, 1, 4, 4), E.Keyframe.New(0, 0), E.AnimationCurve.New(), E.Matrix4x4.New()
        rect.xMin = 3
        key.outTangent = 2
        curve:AddKey(key)
        curve:AddKey(E.Keyframe.New(1, 2, 2, 2))
        for i = 0, 15, 5 do matrix.this:set(i, 2) end
        return rect == E.Rect.New(3, 1, 2, 4), curve:Evaluate(0.25), curve[1].inTangent, (matrix * matrix.inverse)[5],
               (matrix * {x = 3}).x, E.Application.LogCallback(print) ~= nil)"),
              "true 0.5 2 1 6 true");
    EXPECT_THAT(log.Errors(), testing::IsEmpty());
}

}  // namespace
}  // namespace ferro
