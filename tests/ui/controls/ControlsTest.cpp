/*
 * Drives the UI controls as a user would, with injected presses, drags, taps and wheel turns, then
 * checks values, positions and pixels. The fixture builds controls out of coloured swatches with
 * colliders on a 400 by 400 screen whose centre is the origin, so the edges lie at 200 either way.
 * Frames must run between input and check wherever a control moves, springs or lays itself out
 * over time. The scroll view tests add a clipped panel, tall content and a bar to the same
 * fixture.
 */
#include <gmock/gmock.h>

#include "platform/engine/scene/Template.h"
#include "support/Bundles.h"
#include "support/LogCapture.h"
#include "support/Pixels.h"
#include "support/UiInput.h"
#include "support/UiScene.h"
#include "ui/controls/UIAnchor.h"
#include "ui/controls/UIButtonScale.h"
#include "ui/controls/UIDragObject.h"
#include "ui/controls/UIDragScrollView.h"
#include "ui/controls/UIGrid.h"
#include "ui/controls/UIPopupList.h"
#include "ui/controls/UIScrollView.h"
#include "ui/controls/UISlider.h"
#include "ui/controls/UIToggle.h"
#include "ui/toolkit/UILabel.h"
#include "ui/toolkit/WexoTools.h"

namespace ferro {
namespace {

using testing::ElementsAre;

class ControlsTest : public testing::Test, public UiScene {
protected:
    ControlsTest() : UiScene(400, 400) {}
    // A logged error fails whichever test caused it. The check has to stand in the destructor
    // body, while log still exists.
    ~ControlsTest() override { EXPECT_THAT(log.Errors(), testing::IsEmpty()); }

    /// A swatch with a collider.
    Handle<Swatch> AddPlate(Color color, Vector2 centre, glm::ivec2 size, Handle<GameObject> parent = {}) const {
        const auto swatch = AddSwatch(color, centre, size.x, parent);
        swatch->SetHeight(size.y);
        WexoTools::AddWidgetCollider(swatch->GetGameObject());
        return swatch;
    }

    template <class T>
    Handle<T> AddControl(Vector2 centre = {}, glm::ivec2 size = {40, 40}) const {
        return AddPlate(kBlue, centre, size)->GetGameObject().template AddComponent<T>();
    }

    /// 200 long, red on blue.
    template <class T>
    Handle<T> AddBar(Vector2 centre = {}, glm::ivec2 size = {200, 20}) const {
        const Handle<T> bar = AddControl<T>(centre, size);
        bar->SetBackgroundWidget(bar->template GetComponent<UIWidget>());
        // The width of 2 is only a start; the next line stretches the swatch over the whole bar.
        bar->SetForegroundWidget(AddSwatch(kRed, {}, 2, bar->GetGameObject()));
        bar->GetForegroundWidget()->SetDimensions(size.x, size.y);
        return bar;
    }

    static Vector2 PlaceOf(const Component& component) {
        // Springs and tweens may end a fraction off, so places are compared in whole units.
        return glm::round(Vector2(component.GetTransform().GetLocalPosition()));
    }

    LogCapture log;
};

TEST_F(ControlsTest, ASliderFillsFromItsEndAndFollowsTheFinger) {
    const auto slider = AddBar<UISlider>();
    slider->SetThumb(AddPlate(kGreen, {}, {20, 30}, slider->GetGameObject())->GetTransform());
    slider->SetValue(0.25f);
    RunFrames(2);
    EXPECT_THAT((std::vector{PixelAt(-80, 0), PixelAt(-50, 0), PixelAt(80, 0)}),
                ElementsAre(IsColor(kRed), IsColor(kGreen), IsColor(kBlue)));

    // The finger lands 5 to the right of the thumb's centre at -50, and that offset is kept: the
    // press changes nothing, and a release at 55 puts the thumb at 50, which is (50 + 100) / 200 =
    // 0.75. The height of the finger does not matter.
    PressAt({-45, 0});
    EXPECT_EQ(slider->GetValue(), 0.25f);
    ReleaseAt({55, 100});
    EXPECT_NEAR(slider->GetValue(), 0.75f, 0.01f);

    int changes = 0;
    EventDelegate::Add(slider->onChange, [&] { ++changes; });
    slider->SetFillDirection(UIProgressBar::FillDirection::RightToLeft);
    slider->numberOfSteps = 5;
    // Filling from the right, 45 lies at (100 - 45) / 200 = 0.275, which snaps to 0.25 with five
    // steps a quarter apart. The 0.2 set next snaps to the same value, so it tells nobody and
    // changes stays at 1.
    TapAt({45, 0});
    slider->SetValue(0.2f);
    EXPECT_EQ(slider->GetValue(), 0.25f);
    EXPECT_EQ(changes, 1);
    EXPECT_THAT(PixelAt(80, 0), IsColor(kRed));
    EXPECT_THAT(PixelAt(-80, 0), IsColor(kBlue));
}

TEST_F(ControlsTest, AThumbKeepsToAForegroundThatIsLaidOutLater) {
    const auto slider = AddBar<UISlider>();
    slider->SetThumb(AddPlate(kGreen, {}, {20, 30}, slider->GetGameObject())->GetTransform());
    RunFrames(2);
    // The foreground now ends at 100 - 40 = 60, and the thumb has to move there although the value
    // is untouched.
    slider->GetForegroundWidget()->AnchorTo(slider->GetTransform(), 0, 0, -40, 0);
    RunFrames(2);
    EXPECT_EQ(PlaceOf(*slider->GetThumb()), Vector2(60, 0));
}

TEST_F(ControlsTest, OneToggleOfAGroupStaysChecked) {
    const auto left = AddControl<UIToggle>({-50, 0}), right = AddControl<UIToggle>({50, 0});
    const auto lone = AddControl<UIToggle>({0, 100});
    std::string told;
    for (const auto& toggle : {left, right, lone}) {
        toggle->activeSprite = AddSwatch(kRed, {}, 20, toggle->GetGameObject());
        EventDelegate::Add(toggle->onChange, [&] { told += UIToggle::current->GetValue() ? "+" : "-"; });
    }
    left->group = right->group = 1;
    left->SetValue(true);
    // This sets lone from inside another toggle's callback. Its value changes, as the pixels show,
    // but its own onChange stays silent, or told would hold a third sign.
    EventDelegate::Add(right->onChange, [&] { lone->SetValue(true); });
    RunFrames(1);

    TapAt({50, 0});
    // The second tap hits a toggle that is already checked. In a group that neither unchecks it
    // nor reports, whereas lone, which has no group, can be tapped off at the end.
    TapAt({50, 0});
    RunFrameOf(0.2);
    EXPECT_EQ(told, "-+");
    EXPECT_THAT((std::vector{PixelAt(-50, 0), PixelAt(50, 0), PixelAt(0, 100)}),
                ElementsAre(IsColor(kBlue), IsColor(kRed), IsColor(kRed)));
    TapAt({0, 100});
    EXPECT_FALSE(lone->GetValue());
}

TEST_F(ControlsTest, AGridFollowsItsChildrenAndItsSettings) {
    const auto grid = WexoTools::AddChildComp<UIGrid>(rootObject);
    grid->cellWidth = 10;
    grid->cellHeight = 20;
    grid->maxPerLine = 2;
    int repositions = 0;
    grid->onReposition = [&] { ++repositions; };
    RunFrames(3);
    std::vector<Handle<GameObject>> cells;
    for (int i = 0; i < 4; ++i) cells.push_back(WexoTools::AddChild(grid->GetGameObject()));
    const auto places = [&] {
        RunFrames(2);
        return std::vector{PlaceOf(cells[0]->GetTransform()), PlaceOf(cells[2]->GetTransform()),
                           PlaceOf(cells[3]->GetTransform())};
    };
    EXPECT_THAT(places(), ElementsAre(Vector2(0, 0), Vector2(0, -20), Vector2(10, -20)));

    cells[1]->SetActive(false);
    grid->arrangement = UIGrid::Arrangement::Vertical;
    grid->pivot = UIWidget::Pivot::Center;
    // Three cells remain, two to a column: (0, 0), (0, -20) and (10, 0). They span 10 by 20, so
    // centring shifts them by (-5, 10).
    EXPECT_THAT(places(), ElementsAre(Vector2(-5, 10), Vector2(-5, -10), Vector2(5, 10)));
    // One layout for the empty grid, one for the new children and one for the three changes made
    // together; idle frames add none.
    EXPECT_EQ(repositions, 3);
}

TEST_F(ControlsTest, APopupListOpensWhereThereIsRoomAndChooses) {
    const auto list = AddControl<UIPopupList>({0, -170}, {120, 40});
    list->label = UILabel::Create(list->GetGameObject(), "", 16);
    for (const char* item : {"one", "two", "three"}) list->AddItem(item);
    list->onSelectionChange = [&](const std::string& item) { list->SetValue(item + "!"); };
    RunFrames(1);

    // The list's lower edge is at -190, only 10 above the end of the screen, so the items open
    // upwards from it.
    TapAt({0, -170});
    HoverAt({40, -114});
    EXPECT_THAT(PixelAt(40, -114), IsColor(list->highlightColor));
    EXPECT_THAT(PixelAt(40, -90), IsColor(list->backgroundColor));
    // The handler sets a value of its own during the choice, and that value must be the one the
    // label ends up with.
    TapAt({40, -114});
    EXPECT_FALSE(list->IsOpen());
    EXPECT_EQ(list->label->GetText(), "two!");

    // The tap comes first because the other way of closing leaves the list inactive.
    for (const bool byTap : {true, false}) {
        TapAt({0, -170});
        EXPECT_TRUE(list->IsOpen());
        byTap ? TapAt({150, 150}) : list->GetGameObject().SetActive(false);
        EXPECT_FALSE(GameObject::Find("Drop-down List"));
    }
}

TEST_F(ControlsTest, ADraggedObjectComesBackIntoItsRegion) {
    const auto drag = AddControl<UIDragObject>();
    drag->target = drag->GetTransform();
    drag->restrictWithinPanel = true;
    drag->dragMovement = {1, 0, 0};
    RunFrames(1);
    PressAt({});
    DragTo({195, 50});
    EXPECT_EQ(PlaceOf(*drag), Vector2(195, 0));
    ReleaseAt({195, 50});
    RunFrames(60);
    // Half the width of 40 has to stay inside the edge at 200, hence 180. The drag itself was free
    // to go beyond that.
    EXPECT_EQ(PlaceOf(*drag), Vector2(180, 0));
}

TEST_F(ControlsTest, AButtonScaleGoesBackWhenItIsHiddenWhilePressed) {
    const auto button = AddControl<UIButtonScale>();
    button->pressed = Vector3(0.5f);
    PressAt({});
    RunFrameOf(0.3);
    EXPECT_EQ(button->GetTransform().GetLocalScale(), Vector3(0.5f));
    // No frame runs before the next check, so the scale must be restored at once and not by a
    // tween.
    button->GetGameObject().SetActive(false);
    EXPECT_EQ(button->GetTransform().GetLocalScale(), Vector3(1));
}

TEST_F(ControlsTest, AnAnchorKeepsToItsCornerWhenTheScreenChanges) {
    const auto anchor = AddControl<UIAnchor>();
    anchor->side = UIWidget::Pivot::TopRight;
    anchor->pixelOffset = {-10, 0};
    RunFrames(1);
    EXPECT_EQ(PlaceOf(*anchor), Vector2(190, 200));
    Screen::SetResolution(600, 400);
    RunFrames(2);
    EXPECT_EQ(PlaceOf(*anchor), Vector2(290, 200));
}

TEST_F(ControlsTest, ALayoutWiresAToggleToATweenWithoutAScript) {
    const Ref<Bundle> bundle = OpenBundle({{"window.template.json", R"({
        "layer": "UI",
        "components": [{"type": "BoxCollider", "size": [40, 40, 0]},
                       {"type": "UIToggle", "onChange": [{"target": "Drawer", "methodName": "Toggle"}]}],
        "children": [{"name": "Drawer",
                      "components": [{"type": "TweenPosition", "enabled": false, "to": [80, 0, 0], "duration": 0.1}]}]
    })"}});
    const Handle<GameObject> window = Cast<Template>(bundle->Load("window"))->Instantiate(rootObject->GetTransform());
    RunFrames(1);
    // Both checking and unchecking raise onChange, so the first tap sends the drawer out to 80 and
    // the second brings it back to 0.
    for (const float x : {80, 0}) {
        TapAt({});
        RunFrames(10);
        EXPECT_EQ(PlaceOf(*window->GetTransform().Find("Drawer")), Vector2(x, 0));
    }
}

/// A view 200 high on content 1000 high, with a bar to its right.
class ScrollViewTest : public ControlsTest {
protected:
    // The members are already built when this body runs. Softness is removed so that pixels just
    // inside and outside the clip edge can be told apart.
    ScrollViewTest() {
        content->GetGameObject().AddComponent<UIDragScrollView>();
        view->GetPanel()->SetClipSoftness({});
        view->movement = UIScrollView::Movement::Vertical;
        view->verticalScrollBar = bar;
        bar->SetFillDirection(UIProgressBar::FillDirection::TopToBottom);
        view->ResetPosition();
        RunFrames(2);
    }

    /// How far down the content has been scrolled.
    int Scrolled() const { return RoundToInt(PlaceOf(*view).y) + 400; }

    Handle<UIScrollView> view = AddPanel(200)->GetGameObject().AddComponent<UIScrollView>();
    // Must stay below view, since members are initialised in order of declaration and this one
    // becomes its child.
    Handle<Swatch> content = AddPlate(kGreen, {}, {200, 1000}, view->GetGameObject());
    Handle<UIScrollBar> bar = AddBar<UIScrollBar>({150, 0}, {20, 200});
};

TEST_F(ScrollViewTest, FollowsTheFingerAndGlidesOnlyAfterAFling) {
    EXPECT_EQ(Scrolled(), 0);
    EXPECT_NEAR(bar->GetBarSize(), 0.2f, 1e-4f);
    PressAt({});
    DragTo({30, 80});
    // Holding still before letting go uses up the speed of the drag, so the release starts no
    // glide. The view stays at -400 + 80 = -320.
    RunFrames(30);
    ReleaseAt({30, 80});
    RunFrames(30);
    EXPECT_EQ(PlaceOf(*view), Vector2(0, -320));
    EXPECT_NEAR(bar->GetValue(), 0.1f, 0.01f);
    EXPECT_THAT(PixelAt(0, 95), IsColor(kGreen));
    EXPECT_THAT(PixelAt(0, 105), testing::Not(IsColor(kGreen)));

    PressAt({});
    for (const float y : {20, 40, 60}) DragTo({0, y});
    ReleaseAt({0, 80});
    RunFrames(120);
    const int rest = Scrolled();
    EXPECT_THAT(rest, testing::AllOf(testing::Gt(300), testing::Lt(600)));
    RunFrames(10);
    EXPECT_EQ(Scrolled(), rest);
}

TEST_F(ScrollViewTest, SpringsBackOrStopsAtItsEnds) {
    PressAt({});
    DragTo({0, -80});
    // Beyond an end the content follows at half the finger's distance.
    EXPECT_EQ(Scrolled(), -40);
    // A row that goes while it is held lets go.
    content->GetComponent<UIDragScrollView>()->SetEnabled(false);
    RunFrames(90);
    EXPECT_EQ(Scrolled(), 0);
    ReleaseAt({0, -80});

    content->GetComponent<UIDragScrollView>()->SetEnabled(true);
    view->dragEffect = DragEffect::Momentum;
    PressAt({});
    DragTo({0, -80});
    EXPECT_EQ(Scrolled(), 0);
    // A fling of 270 would carry on past the end, but with this effect it stops at 1000 - 200 =
    // 800.
    ReleaseAt({0, 190});
    RunFrames(90);
    EXPECT_EQ(Scrolled(), 800);
}

TEST_F(ScrollViewTest, TheLatestFingerTakesOver) {
    PressAt({}, 0);
    PressAt({50, 0}, 1);
    // The first finger has lost the view to the second, so its 60 must not count. Only the second
    // finger's 80 downwards does, halved at the end.
    ReleaseAt({0, 60}, 0);
    DragTo({50, -80}, 1);
    EXPECT_EQ(Scrolled(), -40);
    ReleaseAt({50, -80}, 1);
    RunFrames(90);
    EXPECT_EQ(Scrolled(), 0);
}

TEST_F(ScrollViewTest, TakesTheBarAndTheWheelAndNoticesShrunkContent) {
    // The bar's foreground is 0.2 * 200 = 40 long with its centre at 80. Moving it by 80 out of a
    // free 160 gives 0.5, or 400 of the 800 that can be scrolled, and leaves it covering -20 to
    // 20.
    PressAt({150, 90});
    ReleaseAt({150, 10});
    EXPECT_NEAR(Scrolled(), 400, 2);
    EXPECT_THAT(PixelAt(150, 0), IsColor(kRed));
    EXPECT_THAT(PixelAt(150, 30), IsColor(kBlue));

    HoverAt({});
    Input::Inject(WheelEvent{{0, -1}});
    RunFrames(60);
    EXPECT_NEAR(Scrolled(), 460, 2);

    content->SetHeight(100);
    RunFrames(90);
    // Content of 100 fits the view, so it rests with its top at the clip edge: 50 + 50 = 100. The
    // raw place is read because Scrolled assumes the full height.
    EXPECT_EQ(PlaceOf(*view).y, 50);
    EXPECT_EQ(bar->GetAlpha(), 0);
}

}  // namespace
}  // namespace ferro
