/*
 * Checks the script side of labels, input fields and rich labels: how values are limited, when
 * callbacks run, and what callbacks may do to the control that called them. Rich labels lay
 * themselves out and animate over frames, so those tests run frames before they compare.
 */
#include "script_api/ScriptApiTest.h"
#include "support/BundlePackage.h"
#include "support/UiInput.h"
#include "support/UiScene.h"

namespace ferro {
namespace {

class TextWraps : public ScriptApiTest {
protected:
    TextWraps() { Run("root = FerroEngine.GameObject.Find('UI Root')"); }

    // Declared before the scene, so it is built first and outlives it.
    BundlePackage package;
    UiScene ui{200, 200};
};

TEST_F(TextWraps, LabelsAreMadeInThreeFormsAndBoundTheirValues) {
    // Values out of range are moved to the nearest bound: an outline of 0.2 becomes 0.5, and font
    // sizes -5 and 300 become 0 and 256. Two characters at size 20 make a width of 40.
    EXPECT_EQ(Run(R"(
        local bare, sized = UILabel.Create(root), UILabel.Create(root, '一二', 20)
        local named = UILabel.Create(root, 'x', 300, 'semibold')
        bare.effectStyle, bare.effectOutlineDilate, bare.fontSize = 2, 0.2, -5
        return bare.effectStyle, bare.effectOutlineDilate, bare.fontSize, sized.width, named.fontSize, named.FontName
    )"),
              "4 0.5 0 40 256 semibold");
}

TEST_F(TextWraps, AnInputCallsItsScriptAfterEachChange) {
    // The limit of 3 cuts the first text before the callback sees it. The second text equals what
    // is left, so it is no change and `seen` gets one entry.
    EXPECT_EQ(Run(R"(
        local label, seen = UILabel.Create(root), ''
        local input = label.gameObject:AddComponent(UIInput.GetClassType())
        input.label, input.characterLimit = label, 3
        input.onChangeCallBack = function() seen = seen .. input.value .. ';' end
        input.value = '你好世界'
        input.value = '你好世'
        return seen, label.text
    )"),
              "你好世; 你好世");
}

TEST_F(TextWraps, ARichLabelReportsItsSizeAndTheClicksOnItsLinks) {
    // Both links share id 1 and so one callback; `param` tells them apart. Setting the text to nil
    // leaves the old text in place.
    Run(R"(
        rich = UIRichlabel.Create(root, "<event id='1' param='plain'>一二</event><br><br>" ..
                                        "<event id='1' param='springy' scale='true'>三</event>", 100, 100)
        rich.text = nil
        clicks = ''
        rich.layoutCallback = function(label, ...) size = table.concat({...}, ' ') end
        rich:AddCallback(1, function(object, param) clicks = clicks .. param .. ';' end)
    )");
    RunFrames(2);
    EXPECT_EQ(Run("return size"), "36 36 3");

    TapAt({0, 40});
    // The link with scale='true' reports its click after an animation, so only "plain" is there at
    // first.
    TapAt({0, 0});
    EXPECT_EQ(Run("return clicks"), "plain;");
    RunFrames(20);
    EXPECT_EQ(Run("return clicks"), "plain;springy;");

    // Moving 6 aside turns the touch on the springy link into a drag, which must not click even
    // after the wait.
    PressAt({0, 0});
    DragTo({6, 0});
    ReleaseAt({6, 0});
    RunFrames(20);
    Run("rich:RemoveCallback(1)");
    TapAt({0, 40});
    EXPECT_EQ(Run("return clicks"), "plain;springy;");
}

TEST_F(TextWraps, ARichLabelMayBeChangedOrDestroyedByItsCallbacks) {
    // The first layout changes the text, which leads to a second layout, and that one destroys the
    // label from within its own callback.
    Run(R"(
        rich = UIRichlabel.Create(root, 'first', 100, 100)
        rich.layoutCallback = function()
            if rich.text == 'first' then rich.text = 'second' else FerroEngine.GameObject.Destroy(rich.gameObject) end
        end
    )");
    RunFrames(3);
    EXPECT_FALSE(ui.rootObject->GetTransform().Find("Richlabel"));
    EXPECT_THAT(log.Errors(), testing::IsEmpty());
}

}  // namespace
}  // namespace ferro
