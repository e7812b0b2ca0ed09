/*
 * Checks how widgets, panels and the root pass down alpha, lay out their edges, follow objects and
 * scale to the screen. Most tests change a property, run a frame so that layout and drawing catch
 * up, and then compare edges, geometry or pixels. A separate test at the end covers the pooled
 * list and needs no scene.
 */
#include "platform/engine/physics/Collider.h"
#include "platform/engine/render/Screen.h"
#include "support/Frames.h"
#include "support/Pixels.h"
#include "support/UiScene.h"
#include "ui/toolkit/UIDrawCall.h"
#include "ui/toolkit/WexoTools.h"

namespace ferro {
namespace {

class UIWidgetTest : public testing::Test, public UiScene {
protected:
    // Gives left, bottom, right and top as seen from the root. Rounding to two decimals lets the
    // tests compare with whole numbers exactly.
    Vector4 EdgesOf(Handle<UIRect> rect) const {
        return glm::round(rect->GetSides(&root->GetTransform()) * 100.f) / 100.f;
    }
};

TEST_F(UIWidgetTest, AlphaRunsDownTheTree) {
    const auto group = UIWidget::Create(rootObject);
    const auto parent = AddSwatch(kRed, {-16, 0}, 16, group->GetGameObject());
    // The child's place is relative to its parent, so -16 + 32 puts it at 16, where the pixels are
    // read. The panel between them tests that alpha also crosses a nested panel.
    const auto child = AddSwatch(kGreen, {32, 0}, 16, AddPanel(0, parent->GetGameObject())->GetGameObject());
    RunFrames(1);
    EXPECT_FALSE(group->HasVertices());

    parent->SetAlpha(0.5f);
    RunFrames(1);
    // Half of 255 is 127.5, which is cut to 127.
    EXPECT_EQ(child->GetGeometry().cols[0].a, 127);
    // Two swatches and two fills after two frames: a change of alpha recolours the geometry
    // without building it again.
    EXPECT_EQ(parent->fillCount + child->fillCount, 2);

    rootPanel->SetAlpha(0.5f);
    RunFrames(1);
    // The panel's 0.5 times the parent's 0.5 leaves a quarter of the green.
    EXPECT_THAT(PixelAt(16, 0), IsColor({0, 0.25f, 0}));

    group->SetAlpha(0);
    RunFrames(1);
    // Fully transparent widgets must cost no draw call, and they must come back once the alpha
    // does.
    EXPECT_EQ(rootPanel->GetAllChildrenDrawCallCount(), 0);
    group->SetAlpha(1);
    RunFrames(1);
    EXPECT_THAT(PixelAt(16, 0), IsColor({0, 0.25f, 0}));
}

TEST_F(UIWidgetTest, TellsOfEachNewDrawCallOnce) {
    const auto swatch = AddSwatch();
    std::vector<Handle<UIDrawCall>> told;
    swatch->onDrawCallChanged = [&](Handle<UIDrawCall> drawCall) { told.push_back(drawCall); };
    RunFrames(2);
    const Handle<UIDrawCall> drawCall = swatch->GetDrawCall();
    // Setting the draw call it already has must stay silent, while taking it away is told as null
    // and marks the old draw call dirty.
    swatch->SetDrawCall(drawCall);
    swatch->SetDrawCall(nullptr);
    EXPECT_EQ(told, (std::vector<Handle<UIDrawCall>>{drawCall, nullptr}));
    EXPECT_TRUE(drawCall->isDirty);
    // The callback holds a reference to the local vector, which dies before the fixture destroys
    // the widget.
    swatch->onDrawCallChanged = nullptr;
}

TEST_F(UIWidgetTest, PivotKeepsTheRectangleAndTheColliderFollows) {
    const auto swatch = AddSwatch(kRed, {4, 4});
    const auto box = WexoTools::AddWidgetCollider(swatch->GetGameObject());
    for (int pivot = 0; pivot < 9; ++pivot) {
        swatch->SetPivot(static_cast<UIWidget::Pivot>(pivot));
        // The swatch is 16 wide around 4, hence -4 to 12. A new pivot may move the transform but
        // not the visible rectangle.
        EXPECT_EQ(EdgesOf(swatch), Vector4(-4, -4, 12, 12));
    }
    swatch->SetWidth(30);
    // A negative height is raised to the minimum of 2, as the collider's size shows.
    swatch->SetHeight(-5);
    // The loop ended on the last pivot, the bottom right corner, so the centre lies half the width
    // to the left and half the height up.
    EXPECT_EQ(box->GetCenter(), Vector3(-15, 1, 0));
    EXPECT_EQ(box->GetSize(), Vector3(30, 2, 0));
    // The right edge is still at 12, and the middle of the 64-pixel screen adds 32.
    EXPECT_NEAR(swatch->GetScreenCorners()[3].x, 44, 0.01);
}

TEST_F(UIWidgetTest, AnchorsLayOutByTypeAndMode) {
    const auto inner = AddSwatch(), frame = AddSwatch();
    // The offsets run left, bottom, right, top. The inner swatch was made first but depends on the
    // frame, so the frame has to be laid out before it within the same pass.
    inner->AnchorTo(frame->GetTransform(), 2, 2, -2, -2);
    frame->AnchorTo(root->GetTransform(), 0, 0, -32, 0);
    RunFrames(1);
    // The frame covers the left half, -32 to 0, and the inner swatch keeps 2 units away from its
    // edges.
    EXPECT_EQ(EdgesOf(inner), Vector4(-30, -30, -2, 30));

    Screen::SetResolution(128, 64);
    RunFrames(1);
    // The root now reaches from -64 to 64, so the frame ends at 32 and the inner swatch at 30.
    EXPECT_EQ(EdgesOf(inner), Vector4(-62, -30, 30, 30));

    inner->SetWidth(88);
    RunFrames(1);
    // The anchors gave a width of 92. Going to 88 takes 2 from both sides and is written into the
    // offsets, so the next layout keeps it.
    EXPECT_EQ(inner->GetAnchor(UIRect::kLeft)->absolute, 4);
    EXPECT_EQ(inner->GetWidth(), 88);

    // From now on only once after each enabling.
    inner->SetEnabled(false);
    inner->SetEnabled(true);
    RunFrames(1);
    frame->GetAnchor(UIRect::kTop)->relative = 0.5f;
    RunFrames(1);
    // The frame's top has dropped from 32 to 0, but the inner swatch waits for an explicit update.
    // That then gives -30 to -2, a height of 28.
    EXPECT_EQ(inner->GetHeight(), 60);
    inner->UpdateAnchors();
    EXPECT_EQ(inner->GetHeight(), 28);

    inner->anchorType = UIRect::AnchorType::None;
    frame->GetAnchor(UIRect::kTop)->relative = 1;
    RunFrames(1);
    inner->UpdateAnchors();
    // Without an anchor type even the explicit update does nothing, although the frame is at full
    // height again.
    EXPECT_EQ(inner->GetHeight(), 28);
}

TEST_F(UIWidgetTest, AnchorsMoveClipRegionsSurviveCirclesAndAreCloned) {
    const auto panel = AddPanel(10);
    const auto swatch = AddSwatch(kRed, {}, 16, panel->GetGameObject());
    panel->AnchorTo(camera->GetTransform(), 4, 0, 0, -32);
    swatch->AnchorTo(panel->GetTransform());
    RunFrames(1);
    // The panel's clip region takes its edges from the camera's view, -32 to 32, and the swatch
    // copies that region.
    EXPECT_EQ(EdgesOf(swatch), Vector4(-28, -32, 32, 0));

    const auto clone = WexoTools::AddChild(rootObject, panel->GetGameObject());
    // A clone has to be anchored to its own copy of the panel, or it would move along with the
    // original.
    EXPECT_EQ(clone->GetComponentInChildren<Swatch>()->GetAnchor(UIRect::kTop)->target.Get(), &clone->GetTransform());

    // Panel and swatch now depend on each other. Layout must neither recurse for ever nor let the
    // edges drift from frame to frame.
    panel->AnchorTo(swatch->GetTransform());
    RunFrames(2);
    EXPECT_EQ(EdgesOf(swatch), Vector4(-28, -32, 32, 0));
}

TEST_F(UIWidgetTest, FollowsASceneObject) {
    const auto eye = GameObject::Create()->AddComponent<Camera>();
    eye->GetGameObject().SetTag(Camera::kMainTag);
    eye->fieldOfView = 90;
    eye->depth = -5;
    const auto target = GameObject::Create();
    target->GetTransform().SetPosition({5, 0, 10});
    const auto flat = AddSwatch(),
               solid = AddSwatch(kRed, {}, 16, GameObject::Create()->AddComponent<UIPanel>()->GetGameObject());
    flat->SetFollowTarget(target->GetTransform(), false);
    solid->GetTransform().GetParent()->SetParent(root->GetTransform());
    solid->SetFollowTarget(target->GetTransform(), true);
    RunFrames(1);
    // With a 90 degree view, half the screen spans 10 units at a depth of 10. So 5 units is a
    // quarter of the screen, 16 of its 64 pixels.
    EXPECT_NEAR(flat->GetTransform().GetLocalPosition().x, 16, 0.1);
    // The scale equals the target's depth of 10 along the view, not the straight distance of about
    // 11.2.
    EXPECT_NEAR(solid->GetTransform().GetLocalScale().x, 10, 0.01);
    EXPECT_TRUE(solid->GetPanel()->is3DHudFollow);

    target->GetTransform().SetPosition({0, 0, -10});
    RunFrames(1);
    // Behind the camera the widget is parked far outside the screen rather than mirrored into
    // view.
    EXPECT_NEAR(flat->GetTransform().GetLocalPosition().x, -10032, 1);
    DestroyImmediate(target);
    RunFrames(1);
    EXPECT_FALSE(flat->IsFollowing());
}

TEST_F(UIWidgetTest, RootFitsTheManualSize) {
    Screen::SetResolution(200, 150);
    root->manualWidth = 1440;
    root->manualHeight = 720;
    // The screen is 4:3, so fitting the width of 1440 needs a height of 1080, while fitting the
    // height gives 720. With both set the larger one wins, so that neither side is cut off.
    const std::tuple<bool, bool, int> cases[] = {
        {true, false, 1080}, {false, true, 720}, {true, true, 1080}, {false, false, 720}};
    for (const auto& [fitWidth, fitHeight, height] : cases) {
        root->fitWidth = fitWidth;
        root->fitHeight = fitHeight;
        root->UpdateScale();
        EXPECT_EQ(root->GetActiveHeight(), height);
        EXPECT_NEAR(rootPanel->GetLocalCorners()[2].y, height / 2, 0.01);
        EXPECT_NEAR(rootPanel->GetWidth(), height * 4 / 3, 0.01);
    }
}

TEST(BetterListTest, GrowsThroughThePoolAndAgesOutOfIt) {
    using List = BetterList<Vector3>;
    List::UsePool = true;
    List::timeOut = 30;
    {
        BetterListVector3 list;
        for (int i = 0; i < 40; ++i) list.Add(i, 0);
        // Capacity grows by 16, and the outgrown buffers of 16 and 32 go to the pool.
        EXPECT_EQ(list.GetCapacity(), 48);
        EXPECT_EQ(List::GetPooledCount(16) + List::GetPooledCount(32), 2);
        list.AllocateMoreWithSize(257);
        // 257 is rounded up to the next multiple of 16.
        EXPECT_EQ(list.GetCapacity(), 272);
        EXPECT_EQ(List::GetPooledCount(48), 1);
        // Adding a list to itself must read the 40 old items while the list grows. The copy's last
        // item, at index 79, is again 39.
        list.AddRange(list);
        list.Trim();
        EXPECT_EQ(list.GetCapacity(), 80);
        EXPECT_EQ(List(list)[79].x, 39);
        // The large buffer that trimming gives up is not kept in the pool.
        EXPECT_EQ(List::GetPooledCount(272), 0);
        list.Destroy();
        EXPECT_TRUE(list.empty());

        // These lists give back their buffers of 16 at the end of the scope. The first can take
        // the one already pooled, so 40 are left there, not 41.
        std::vector<List> many(40);
        for (List& one : many) one.Add({});
    }
    const auto leftAt = [](float time) {
        ClientRoot::GlobalNowTime = time;
        List::Update();
        return List::GetPooledCount(16);
    };
    // Nothing goes before the timeout of 30. After it the buffers leave in portions, 10, 10 and
    // then 1, not all in one update.
    for (const auto& [time, left] : {std::pair{29, 40}, {31, 30}, {32, 20}, {33, 19}}) EXPECT_EQ(leftAt(time), left);
}

}  // namespace
}  // namespace ferro
