/*
 * Checks how panels gather widgets into draw calls, refill them, order them, clip them, and
 * replace resting ones by a baked picture. Swatches are simple coloured squares that count their
 * fills and offer callbacks, through which the cases interfere in the middle of a panel's update.
 * Changes take effect when a frame runs, so nearly every check follows one. Static batching is a
 * global switch, which the second fixture turns on for its own cases.
 */
#include <random>

#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/render/Texture2D.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/Pixels.h"
#include "support/UiScene.h"
#include "ui/toolkit/UIDrawCall.h"

namespace ferro {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class UIPanelTest : public testing::Test, public UiScene {
protected:
    // Applies to every case in the file, so one that provokes errors on purpose must clear the log
    // before it ends.
    void TearDown() override { EXPECT_THAT(log.Errors(), IsEmpty()); }

    /// How many widgets each draw call of the root's panel has after one more frame.
    std::vector<size_t> NextGroups() {
        RunFrames(1);
        std::vector<size_t> sizes;
        for (const UIDrawCall* drawCall : rootPanel->GetDrawCalls()) sizes.push_back(drawCall->GetWidgets().size());
        return sizes;
    }

    LogCapture log;
};

TEST_F(UIPanelTest, DrawsByDepthAndSplitsAndMergesDrawCalls) {
    // The squares are 16 wide and overlap by half, so the pixels at -4 and 4 tell which of two
    // neighbours is on top.
    AddSwatch(kRed, {-8, 0});
    const auto middle = AddSwatch(kGreen);
    AddSwatch(kBlue, {8, 0});
    EXPECT_THAT(NextGroups(), ElementsAre(3));

    middle->SetMaterial(MakeMaterial());
    // Only neighbours in depth order may share a draw call. A different material in the middle
    // therefore splits the outer two as well, although theirs is the same.
    EXPECT_THAT(NextGroups(), ElementsAre(1, 1, 1));
    EXPECT_THAT(PixelAt(-12, 0), IsColor(kRed));
    EXPECT_THAT(PixelAt(-4, 0), IsColor(kGreen));
    EXPECT_THAT(PixelAt(4, 0), IsColor(kBlue));

    middle->SetMaterial(material);
    EXPECT_THAT(NextGroups(), ElementsAre(3));
    middle->SetDepth(10);
    EXPECT_THAT(NextGroups(), ElementsAre(3));
    // A new depth reorders the widgets within the one draw call, which brings green above blue.
    EXPECT_THAT(PixelAt(4, 0), IsColor(kGreen));
}

TEST_F(UIPanelTest, RefillsOnlyWhatChanged) {
    const auto moved = AddSwatch(), other = AddSwatch();
    other->SetMaterial(MakeMaterial());
    RunFrames(2);
    const auto fills = [&] {
        return std::vector{moved->GetDrawCall()->GetFillCount(), other->GetDrawCall()->GetFillCount(),
                           moved->fillCount};
    };
    // The last number counts how often the widget built its own geometry, the first two how often
    // a draw call gathered its widgets.
    EXPECT_THAT(fills(), ElementsAre(1, 1, 1));
    EXPECT_FALSE(rootPanel->bFoundDCDirtyInPanelUpdate());

    // Moving the panel's own object carries the meshes along, so nothing is filled.
    rootObject->GetTransform().SetLocalPosition({5, 5, 0});
    RunFrames(1);
    EXPECT_THAT(fills(), ElementsAre(1, 1, 1));

    moved->GetTransform().SetLocalPosition({20, 0, 0});
    RunFrames(1);
    // A moved widget makes its draw call gather again, but its own geometry is only placed anew,
    // not rebuilt. The other draw call is untouched.
    EXPECT_THAT(fills(), ElementsAre(2, 1, 1));
    EXPECT_TRUE(rootPanel->bFoundDCDirtyInPanelUpdate());
    EXPECT_THAT(PixelAt(20, 0), IsColor(Color::White()));
}

TEST_F(UIPanelTest, RebindingInsideAFillAsksForNoFurtherOne) {
    const auto swatch = AddSwatch();
    // Each fill binds a fresh material. If that asked for another fill, the widget would fill
    // again in each frame without end.
    swatch->onPostFill = [&](UIWidget& widget, UIGeometry&) { widget.SetMaterial(MakeMaterial()); };
    RunFrames(2);
    swatch->MarkAsChanged();
    RunFrames(3);
    EXPECT_EQ(swatch->fillCount, 2);
    EXPECT_EQ(swatch->GetDrawCall()->GetBaseMaterial(), swatch->GetMaterial());
}

TEST_F(UIPanelTest, GoesBackForAWidgetThatALaterFillSpoils) {
    const auto early = AddSwatch(), late = AddSwatch(kRed, {}, 16, AddPanel()->GetGameObject());
    // The later panel fills after the first is done, so the request arrives when the early widget
    // has already been filled. It must get its second fill in the same frame.
    late->onPostFill = [&](UIWidget&, UIGeometry&) { early->RefillThisFrame(); };
    RunFrames(1);
    EXPECT_EQ(early->fillCount, 2);
}

TEST_F(UIPanelTest, HandsOutRenderQueues) {
    const auto empty = AddPanel(), full = AddPanel(), last = AddPanel();
    for (int i = 0; i < 5; ++i) {
        AddSwatch(kRed, {}, 16, i < 2 ? rootObject : full->GetGameObject())->SetMaterial(MakeMaterial());
    }
    const auto starts = [&] {
        RunFrames(1);
        return std::vector{empty->startingRenderQueue, full->GetDrawCalls()[2]->GetRenderQueue(),
                           last->startingRenderQueue};
    };
    // Each draw call takes five places. The root's two use 3000 and 3005, the empty panel takes
    // none, the full one has 3010 to 3020, and the last starts at 3025.
    EXPECT_THAT(starts(), ElementsAre(3010, 3020, 3025));

    full->renderQueue = UIPanel::RenderQueue::StartAt;
    full->startingRenderQueue = 3100;
    // StartAt keeps the given start and still steps by five, and the panel behind continues from
    // there.
    EXPECT_THAT(starts(), ElementsAre(3010, 3110, 3115));
    full->renderQueue = UIPanel::RenderQueue::Explicit;
    // Explicit puts all draw calls of the panel on one queue, so together they use up a single
    // place of five.
    EXPECT_THAT(starts(), ElementsAre(3010, 3100, 3105));
    // A lower depth than the root's puts this panel first, at 3000. The root has to move behind it
    // only if it draws something, which it does not.
    last->SetDepth(-1);
    EXPECT_THAT(starts(), ElementsAre(3010, 3100, 3000));
    // An explicit queue without draw calls holds no place.
    full->renderQueue = UIPanel::RenderQueue::Automatic;
    empty->renderQueue = UIPanel::RenderQueue::Explicit;
    empty->startingRenderQueue = 4000;
    EXPECT_THAT(starts(), ElementsAre(4000, 3020, 3000));
}

TEST_F(UIPanelTest, WidgetsWaitForAPanelAndFollowTheTree) {
    const auto holder = GameObject::Create(), inner = GameObject::Create("inner", holder->GetTransform());
    const auto swatch = AddSwatch(kRed, {}, 16, inner);
    RunFrames(2);
    // No ancestor has a panel yet, so the widget is kept in a waiting list instead of being lost.
    EXPECT_TRUE(UIPanel::CreatePanelContainsWidget(*swatch));

    const auto own = holder->AddComponent<UIPanel>();
    RunFrames(1);
    // The new panel picks up the waiting widget, which also leaves the list.
    EXPECT_EQ(swatch->GetPanel(), own);
    EXPECT_FALSE(UIPanel::CreatePanelContainsWidget(*swatch));

    inner->GetTransform().SetParent(rootObject->GetTransform(), false);
    RunFrames(1);
    EXPECT_THAT(PixelAt(0, 0), IsColor(kRed));

    const auto between = inner->AddComponent<UIPanel>();
    RunFrames(1);
    EXPECT_EQ(swatch->GetPanel(), between);
    DestroyImmediate(between);
    // No frame runs in between: the widgets of a destroyed panel go to the next panel above at
    // once.
    EXPECT_EQ(swatch->GetPanel(), rootPanel);
}

TEST_F(UIPanelTest, ClipsSoftlyNestedAndByATexture) {
    const auto outer = AddPanel(32), inner = AddPanel(0, outer->GetGameObject());
    AddSwatch(Color::White(), {}, 64, inner->GetGameObject());
    const auto far = AddSwatch(kRed, {40, 0}, 8, inner->GetGameObject());
    const auto nextLit = [] {
        RunFrames(1);
        return CountPixels(Screen::Capture(), Color::White());
    };
    EXPECT_EQ(nextLit(), 32 * 32);
    // The inner panel does not clip, yet the red square from 36 to 44 is skipped because it lies
    // outside the outer window, which ends at 16.
    EXPECT_FALSE(far->HasVertices());

    inner->SetClipping(UIPanel::Clipping::SoftClip);
    inner->SetClipSoftness({});
    // The arguments are a centre and a size. The region reaches from 8 to 24 and the outer window
    // cuts it at 16, which leaves 8 by 8 pixels.
    inner->SetRect(16, 0, 16, 8);
    EXPECT_EQ(nextLit(), 8 * 8);

    inner->SetClipping(UIPanel::Clipping::None);
    outer->SetClipSoftness({8, 0});
    // A fade of 8 on the left and right leaves 16 columns of full white. The pixel centre at 12.5
    // is 3.5 from the edge, and 3.5 / 8 is about 0.44.
    EXPECT_EQ(nextLit(), 16 * 32);
    EXPECT_THAT(PixelAt(12, 0), IsColor({0.44f, 0.44f, 0.44f}));

    // The window now covers 8 to 40 and touches the red square again, so the culling must be
    // undone.
    outer->SetClipOffset({24, 0});
    RunFrames(1);
    EXPECT_TRUE(far->HasVertices());

    outer->SetClipping(UIPanel::Clipping::TextureMask);
    outer->SetClipTexture(Texture2D::CreateSolid({1, 1, 1, 0.5f}));
    RunFrames(1);
    EXPECT_THAT(PixelAt(12, 0), IsColor({0.5f, 0.5f, 0.5f}));
}

TEST_F(UIPanelTest, EveryShaderDrawsWithAndWithoutClipping) {
    // The texture is half grey and the widget red, so most expected values are half red. The grey
    // shader gives 0.5 * 0.3, red's weight in brightness, and the single colour one ignores the
    // texture.
    const std::pair<const char*, Color> cases[] = {
        {"Unlit/Transparent Colored", {0.5f, 0, 0}},          {"Unlit/Transparent Colored_Gray", {0.15f, 0.15f, 0.15f}},
        {"Unlit/Transparent Colored_Blink", {1, 0.5f, 0.5f}}, {"Unlit/Transparent Colored Single Color", kRed},
        {"Unlit/Premultiplied Colored", {0.5f, 0, 0}},        {"Unlit/CameraRender", {0.5f, 0, 0}},
        {"Unlit/CameraRenderAlphaBlend", {0.5f, 0, 0}},
    };
    const auto plain = AddSwatch(kRed, {20, 20}, 8), clipped = AddSwatch(kRed, {}, 24, AddPanel(8)->GetGameObject());
    for (const auto& [shader, expected] : cases) {
        SCOPED_TRACE(shader);
        const Ref<Material> gray = MakeMaterial(shader);
        gray->SetMainTexture(Texture2D::CreateSolid({0.5f, 0.5f, 0.5f}));
        plain->SetMaterial(gray);
        clipped->SetMaterial(gray);
        RunFrames(1);
        EXPECT_THAT(PixelAt(20, 20), IsColor(expected));
        EXPECT_THAT(PixelAt(0, 0), IsColor(expected));
        // Within the square, which reaches to 12, but outside the window, which ends at 4: black
        // shows that this shader clips.
        EXPECT_THAT(PixelAt(8, 0), IsColor(Color::Black()));
    }
}

TEST_F(UIPanelTest, RefusesMalformedAndOversizedGeometry) {
    const auto swatch = AddSwatch();
    // One vertex too many makes five. The fill is refused as a whole and the mesh stays empty,
    // since a broken quad would shift the ones after it.
    swatch->onPostFill = [](UIWidget&, UIGeometry& geometry) { geometry.verts.Add(0, 0); };
    RunFrames(1);
    EXPECT_TRUE(log.Has("UIWidgets must fill the buffer with 4 vertices per quad. Found 5"));
    EXPECT_EQ(swatch->GetDrawCall()->GetMesh().GetVertexCount(), 0);

    swatch->onPostFill = [](UIWidget&, UIGeometry& geometry) {
        // The square's own four vertices and the added quads reach the constant exactly, so the
        // limit itself already counts as too many.
        geometry.Reserve(UIDrawCall::kMostVertices);
        while (geometry.verts.size() < UIDrawCall::kMostVertices) geometry.AddQuad({}, {}, {});
    };
    swatch->MarkAsChanged();
    RunFrames(1);
    EXPECT_TRUE(log.Has("Too many vertices on one panel, verts count: 65000"));
    EXPECT_EQ(swatch->GetDrawCall()->GetMesh().GetVertexCount(), 0);
    // Both errors were expected; without this TearDown would fail the case.
    log.Clear();
}

TEST_F(UIPanelTest, APooledDrawCallForgetsItsLastUser) {
    const auto first = AddSwatch();
    RunFrames(1);
    const Handle<UIDrawCall> drawCall = first->GetDrawCall();
    drawCall->DisableMeshRenderer();
    drawCall->SetAsFXDC();
    // Would fail the case if the next user's queue still reached this callback.
    drawCall->onRenderQueueChanged = [](int) { ADD_FAILURE(); };
    DestroyImmediate(first->GetGameObject());
    // The draw call outlives its only widget and waits in the pool, where the next swatch must
    // find this very object.
    EXPECT_EQ(UIDrawCall::GetInactiveCount(), 1);

    const auto second = AddSwatch(kGreen);
    RunFrames(1);
    EXPECT_EQ(second->GetDrawCall(), drawCall);
    EXPECT_FALSE(drawCall->IsFXDC());
    // A green pixel also shows that the renderer, disabled by the first user, is on again.
    EXPECT_THAT(PixelAt(0, 0), IsColor(kGreen));
}

// Whatever the callbacks do, the draw calls must end up holding the visible widgets in the panel's order.
TEST_F(UIPanelTest, StaysInOrderThroughRandomChangesFromCallbacks) {
    camera->SetEnabled(false);
    // A fixed seed makes a failing round come back the same way on the next run.
    std::mt19937 random(7);
    const Ref<Material> materials[] = {material, MakeMaterial(), MakeMaterial()};
    std::vector<Handle<Swatch>> swatches(24);
    // Changes trigger callbacks that make further changes. The budget is shared by all of them and
    // so ends the recursion.
    int budget = 0, nextDepth = 0;
    std::function<void()> change = [&] {
        if (budget-- <= 0) return;
        Handle<Swatch>& swatch = swatches[random() % swatches.size()];
        // An empty slot always gets a new swatch. That falls through to the first branch below, so
        // the swatch receives its own depth at once.
        const int action = swatch ? random() % 12 : -1;
        if (action < 0) {
            swatch = AddSwatch();
            swatch->onDrawCallChanged = [&](Handle<UIDrawCall>) { change(); };
            swatch->onPostFill = [&](UIWidget&, UIGeometry&) { change(); };
        }
        if (action < 2)
            swatch->SetDepth(random() % 50 * 10000 + ++nextDepth);
        else if (action < 6)
            swatch->SetMaterial(materials[random() % 3]);
        else if (action < 8)
            swatch->SetAlpha(random() % 2);
        else if (action == 8)
            swatch->SetEnabled(!swatch->IsEnabled());
        else if (action == 9)
            DestroyImmediate(swatch->GetGameObject());
        else if (action == 10 && swatch->GetDrawCall() && random() % 4 == 0)
            DestroyImmediate(swatch->GetDrawCall());
        else if (random() % 4 == 0)
            rootPanel->Rebuild();
    };
    for (int round = 0; round < 400; ++round) {
        budget = 6;
        for (int i = 0; i < 3; ++i) change();
        RunFrames(1);
        // The second frame runs with callbacks that can no longer change anything, which lets the
        // panel settle before the comparison.
        budget = 0;
        RunFrames(1);

        std::vector<UIWidget*> drawn, visible;
        for (const UIDrawCall* drawCall : rootPanel->GetDrawCalls()) {
            for (UIWidget* widget : drawCall->GetWidgets()) {
                ASSERT_EQ(widget->GetMaterial(), drawCall->GetBaseMaterial()) << "round " << round;
                drawn.push_back(widget);
            }
        }
        for (const Handle<Swatch>& swatch : swatches) {
            // Disabled and fully transparent widgets must not be in a draw call.
            if (swatch && swatch->IsEnabled() && swatch->GetAlpha() > 0) visible.push_back(swatch.Get());
        }
        std::ranges::sort(visible, {}, &UIWidget::GetDepth);
        ASSERT_EQ(drawn, visible) << "round " << round;
    }
    // The callbacks refer to locals of this function, so the swatches must go before it returns,
    // and without making further changes.
    budget = 0;
    DestroyImmediate(rootObject);
}

class PanelBakerTest : public UIPanelTest {
protected:
    // Only panels that rest for about five seconds are baked, so the other cases in this file
    // would not notice.
    PanelBakerTest() { UIPanel::EnableStaticBatch = true; }

    // A material for each swatch gives each a draw call of its own. The squares are translucent
    // and overlap, so a wrong blend or order shows in the picture.
    std::vector<Handle<Swatch>> AddDrawCalls(int count, Handle<GameObject> parent = {}) {
        std::vector<Handle<Swatch>> swatches;
        for (int i = 0; i < count; ++i) {
            swatches.push_back(AddSwatch({i * 0.1f, 1 - i * 0.1f, 1, 0.6f}, {i * 4 - 20, i}, 16, parent));
            swatches.back()->SetMaterial(MakeMaterial());
        }
        RunFrames(1);
        return swatches;
    }

    // A minus stands for a draw call whose renderer is off because the baked picture shows it
    // instead.
    static std::string Drawing(const UIPanel& panel) {
        std::string marks;
        for (const UIDrawCall* drawCall : panel.GetDrawCalls()) marks += drawCall->IsRendererEnabled() ? '+' : '-';
        return marks;
    }
};

TEST_F(PanelBakerTest, BakesRunsOfFourAndShowsTheSamePixels) {
    camera->backgroundColor = {0.8f, 0.2f, 0.1f};
    const auto swatches = AddDrawCalls(13);
    swatches[4]->canDynamicBatch = swatches[9]->canDynamicBatch = false;
    // Just short of the rest of five seconds after which a panel is baked; the next 0.2 seconds
    // pass it.
    RunFrameOf(4.9);
    EXPECT_FALSE(rootPanel->IsShowingStatic());
    const Image live = Screen::Capture();

    RunFrameOf(0.2);
    // Numbers 4 and 9 refuse and split the row. The runs of four on either side of number 4 are
    // baked, but the last three draw calls are too few and stay live.
    EXPECT_EQ(Drawing(*rootPanel), "----+----++++");
    const Image baked = Screen::Capture();
    for (size_t i = 0; i < live.pixels.size(); ++i) {
        // Allows about three steps of 255 for rounding in the extra pass through a texture.
        ASSERT_THAT(baked.pixels[i].ToColor(), IsColor(live.pixels[i].ToColor(), 0.012f)) << "pixel " << i;
    }

    swatches[0]->SetColor(kGreen);
    RunFrames(1);
    EXPECT_EQ(Drawing(*rootPanel), "+++++++++++++");
    // The first square alone covers this column, since the second starts at -24.
    EXPECT_THAT(PixelAt(-27, 0), IsColor(kGreen));
}

TEST_F(PanelBakerTest, AMoveANewClipRegionOrARefusalEndsThePicture) {
    const auto panel = AddPanel(60);
    AddDrawCalls(4, panel->GetGameObject());
    // The refusal has to come last, because after it the panel would not be baked again for a
    // further round.
    const std::function<void()> changes[] = {
        [&] {
            panel->GetTransform().SetLocalPosition({1, 0, 0});
        },
        [&] {
            panel->SetClipOffset({1, 0});
        },
        [&] { panel->CanStaticBatch = false; },
    };
    for (const auto& change : changes) {
        // Long enough for a new picture, so each change meets a panel that is baked again.
        RunFrameOf(6);
        EXPECT_EQ(Drawing(*panel), "----");
        change();
        RunFrames(1);
        EXPECT_EQ(Drawing(*panel), "++++");
    }
}

TEST_F(PanelBakerTest, APanelThatACameraOfItsOwnDrawsIsNotBaked) {
    const auto panel = AddPanel(60);
    AddDrawCalls(4, panel->GetGameObject());
    const Handle<Camera> own = GameObject::Create("Own Camera")->AddComponent<Camera>();
    // Being bound is what counts: the camera is switched off and the panel still stays live.
    own->SetEnabled(false);
    panel->BindCamera(own, nullptr);
    RunFrameOf(6);
    EXPECT_EQ(Drawing(*panel), "++++");
}

}  // namespace
}  // namespace ferro
