/*
 * Runs Lua snippets against the bound UI toolkit and compares what they return, joined into one
 * line of text, with the expected line. The fixture stores the scene's root object in the Lua
 * global `root` before a test starts, and the snippets build on it. After a test the log must hold
 * no errors, so a call that merely logs a failure is caught too.
 */
#include "script_api/ScriptApiTest.h"
#include "support/Frames.h"
#include "support/UiScene.h"

namespace ferro {
namespace {

class ToolkitWraps : public ScriptApiTest, public UiScene {
protected:
    ToolkitWraps() {
        camera->SetEnabled(false);
        Run("root = FerroEngine.GameObject.Find('UI Root')");
    }
    void TearDown() override { EXPECT_THAT(log.Errors(), testing::IsEmpty()); }
};

// `rightAnchor.target` is written through what the getter returned, so that must be the widget's
// own anchor and not a copy. The width of 36 is the panel's 40 less the left offset of 4.
TEST_F(ToolkitWraps, AnchorsAreLiveObjects) {
    EXPECT_EQ(Run(R"(
        local panel = UIPanel.Create(root)
        panel.clipping = 2
        panel:SetRect(0, 0, 40, 20)
        local widget = UIWidget.Create(panel.gameObject)
        local left = UIRect.AnchorPoint.New()
        left.target, left.absolute = panel.transform, 4
        widget.leftAnchor, widget.anchorType = left, 1
        widget.rightAnchor.target = panel.transform
        widget:UpdateAnchors()
        return widget.width, panel.worldCorners.Length, math.floor(widget.screenCorners[0].x + 0.5))"),
              "36 4 16");
}

TEST_F(ToolkitWraps, FormsAreChosenByTheirArguments) {
    EXPECT_EQ(Run(R"(
        local child = WexoTools.AddChild(root)
        return WexoTools.AddChild(true).transform.parent, WexoTools.AddChild(root, false).layer == root.layer,
            WexoTools.AddChild(root, child).name, WexoTools.AddChildComp('UIWidget', root).name,
            WexoTools.AddChildComp('UIPanel', true).transform.parent, WexoTools.AddChildComp('UIPanel', root, child).name,
            UIRoot.GetPixelSizeAdjustment(child), root:GetComponent('UIRoot'):GetPixelSizeAdjustment(128),
            UIPolygon.Create(root, {{x = -50, y = 0}, {x = 50, y = 0}, {x = 0, y = 30}}).height)"),
              "nil true GameObject(Clone) Widget nil GameObject(Clone) 1 0.5 60");
}

// The callback raises the depth of the very widget that is drawn, and one frame must still call it
// just once.
TEST_F(ToolkitWraps, ADrawCallbackMayChangeItsOwnWidget) {
    AddSwatch();
    Run(R"(calls = 0
        root.transform:Find('Swatch').gameObject:GetComponent('UIWidget').OnDrawCallback = function(widget)
            calls = calls + 1
            widget.depth = widget.depth + 1
        end)");
    RunFrames(1);
    EXPECT_EQ(Run("return calls"), "1");
}

}  // namespace
}  // namespace ferro
