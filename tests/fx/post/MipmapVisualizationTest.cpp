#include "fx/post/MipmapVisualization.h"
#include "support/Pixels.h"
#include "support/UiInput.h"
#include "support/UiWindows.h"
#include "ui/toolkit/UILabel.h"
#include "ui/toolkit/UIRoot.h"

namespace ferro {
namespace {

TEST(MipmapVisualizationTest, ItsButtonSwapsTheScenesMaterialsAndStaysReadable) {
    // The pixel at (15, 60) from the top left, as a point from the middle of the screen.
    constexpr int kButtonX = -135, kButtonY = 40;
    AddTestCamera(300, 200);
    const UiWindows ui(300, 200);
    UIRoot::ActiveMainRoot()->manualWidth = 600;
    UIRoot::ActiveMainRoot()->manualHeight = 400;
    const auto tool = GameObject::Create("Tool")->AddComponent<MipmapVisualization>();
    RunFrames(2);
    const auto caption = GameObject::Find("MipmapVisualization")
                             ->GetTransform()
                             .Find("Button")
                             ->GetGameObject()
                             .GetComponentInChildren<UILabel>();
    EXPECT_EQ(caption->GetText(), "Replace All");

    AddQuad(MakeMaterial(kRed), {}, 64);
    const Handle<MeshRenderer> doomed = AddQuad(MakeMaterial(kRed), {100, 0, 0});
    TapAt({kButtonX, kButtonY});
    RunFrames(1);
    EXPECT_EQ(caption->GetText(), "Replace Single");
    EXPECT_THAT(ScreenCentre(), IsColor({0, 1, 1})) << "the level of 64 pixels";
    EXPECT_THAT(ui.PixelAt(kButtonX, kButtonY), IsColor(Color::White()));

    DestroyImmediate(&doomed->GetGameObject());
    TapAt({kButtonX, kButtonY});
    EXPECT_THAT(ScreenCentre(), IsColor(kRed));

    DestroyImmediate(tool);
    RunFrames(2);
    EXPECT_FALSE(GameObject::Find("MipmapVisualization"));
}

}  // namespace
}  // namespace ferro
