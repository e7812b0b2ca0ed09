#include "platform/engine/base/Text.h"
#include "support/Pixels.h"
#include "support/UiInput.h"
#include "support/UiWindows.h"
#include "ui/scroll/UIScrollViewSystem.h"
#include "ui/toolkit/UICamera.h"
#include "ui/toolkit/UIPanel.h"
#include "ui/toolkit/UISprite.h"
#include "ui/toolkit/WexoTools.h"
#include "ui/widgets/UIDepthHelper.h"
#include "ui/widgets/UIPolygon.h"

namespace ferro {
namespace {

constexpr Color kCellColors[] = {kRed, kGreen, kBlue};

/// A vertical list in a window of 300 by 400, with cells of 300 by 100 that are red, green and blue in turn.
class ScrollListInWindow : public testing::Test, public UiWindows {
protected:
    ScrollListInWindow() : UiWindows(640, 480) {
        AddAtlas("common", {{"white"}});
        manager.PreLoadAtlas("common");
        Settle();
    }

    /// With `panelInCells`, each cell draws its icon with a panel of its own. `dress` adds to the cells' pattern.
    void Make(float scale, bool panelInCells = false, const std::function<void(Handle<GameObject>)>& dress = {}) {
        window->GetTransform().SetLocalScale(Vector3(scale));
        const Handle<GameObject> pattern = UIWidget::Create(window)->GetGameObject();
        const Handle<GameObject> holder = panelInCells ? UIPanel::Create(pattern)->GetGameObject() : pattern;
        const Handle<UISprite> sprite = UISprite::Create("Icon", holder, "common", "white");
        sprite->PerfectAfterLoad = false;
        sprite->SetDimensions(300, 100);
        if (dress) dress(pattern);
        list = UIScrollViewSystem::Create(window, {300, 400}, {300, 100}, 100, UIScrollViewSystem::Movement::Vertical,
                                          pattern, {}, "", 1);
    }

    /// Colours the children by the cells that they show, as a script would when it binds them.
    void RunPaintedFrames(int count) const {
        for (int i = 0; i < count; ++i) {
            for (const Transform* child : list->GetTransform().GetChildren()) {
                const std::optional<int> index = ParseInt(child->GetName());
                const Handle<UISprite> icon = child->GetGameObject().GetComponentInChildren<UISprite>();
                if (index && icon) icon->SetColor(kCellColors[*index % 3]);
            }
            RunFrames(1);
        }
    }

    /// What a window at scale 1 shows of its first four cells, and which children its touches reach.
    void ExpectTheFirstCells(const std::string& context) const {
        const std::tuple<Vector2, Color, const char*> points[] = {
            {{-140, 190}, kRed, "0"},       {{140, 110}, kRed, "0"},         {{0, 50}, kGreen, "1"},
            {{-140, -10}, kBlue, "2"},      {{140, -190}, kRed, "3"},        {{0, 210}, Color::Black(), ""},
            {{160, 0}, Color::Black(), ""}, {{0, -210}, Color::Black(), ""},
        };
        for (const auto& [point, color, name] : points) {
            EXPECT_THAT(PixelAt(point.x, point.y), IsColor(color)) << context << " at " << point.x << ", " << point.y;
            EXPECT_EQ(NameAt(point), name) << context << " at " << point.x << ", " << point.y;
        }
    }

    static std::string NameAt(Vector2 point) {
        const std::optional<UICamera::Hit> hit = UICamera::Raycast(ToScreenPoint(point));
        return hit ? hit->object->GetName() : "";
    }

    Handle<GameObject> window = UIPanel::Create(windows.uiRoot)->GetGameObject();
    Handle<UIScrollViewSystem> list;
};

TEST_F(ScrollListInWindow, ShowsAndAnswersItsCellsAfterTheWindowHasScaledIn) {
    std::vector<Color32> opened;
    for (const float start : {1.f, 0.5f, 0.f}) {
        Make(start);
        RunPaintedFrames(10);
        if (start == 0) {
            EXPECT_EQ(NameAt({0, 50}), "") << "nothing is shown";
        }
        if (start == 0.5f) {
            EXPECT_THAT(PixelAt(0, 75), IsColor(kRed));
            EXPECT_THAT(PixelAt(0, 25), IsColor(kGreen));
            EXPECT_EQ(NameAt({0, 25}), "1");
        }
        // As a tween scales it, a little in each frame.
        for (float scale = start; scale < 1; scale += 0.125f) {
            window->GetTransform().SetLocalScale(Vector3(scale));
            RunPaintedFrames(1);
        }
        window->GetTransform().SetLocalScale(Vector3(1));
        RunPaintedFrames(10);
        ExpectTheFirstCells(fmt::format("from {}", start));
        // Pixel for pixel what the list that opened at 1 showed.
        const Image shown = Screen::Capture();
        if (start == 1) opened = shown.pixels;
        EXPECT_TRUE(shown.pixels == opened) << start;
        SaveShot(fmt::format("list_scaled_in_from_{}", start));
        DestroyImmediate(list->GetGameObject());
        RunFrames(1);
    }
}

TEST_F(ScrollListInWindow, OnlyItsPictureShowsAndAnswersItsCellsAtEveryScale) {
    for (const bool panelInCells : {false, true}) {
        const std::string context = panelInCells ? "with panels in the cells" : "";
        Make(1, panelInCells);
        list->rtCacheEnabled = !panelInCells;
        RunPaintedFrames(10);
        // The cells lie 2400 units to the left of the window, at the window's scale, and so on the screen below 0.2.
        // The second is green.
        for (const float scale : {0.f, 0.05f, 0.1f, 0.125f, 0.5f}) {
            window->GetTransform().SetLocalScale(Vector3(scale));
            RunPaintedFrames(2);
            if (scale == 0.1f) SaveShot(fmt::format("list_in_a_window_at_0.1{}", panelInCells ? "_with_panels" : ""));
            const Vector2 cells = Vector2(-2400, 50) * scale;
            if (scale < 0.2f) {
                EXPECT_EQ(NameAt(cells), "") << scale << context;
                EXPECT_EQ(NameAt({cells.x, 0}), "") << scale << context;
                EXPECT_THAT(PixelAt(ToInteger(cells.x), ToInteger(cells.y)), IsColor(Color::Black()))
                    << scale << context;
            }
            if (scale == 0) continue;
            const Vector2 shown = Vector2(0, 50) * scale;
            EXPECT_EQ(NameAt(shown), "1") << scale << context;
            if (scale >= 0.1f) {
                EXPECT_THAT(PixelAt(0, ToInteger(shown.y)), IsColor(kGreen)) << scale << context;
            }
        }
        window->GetTransform().SetLocalScale(Vector3(1));
        RunPaintedFrames(10);
        SaveShot(fmt::format("list_in_a_window_at_1{}", panelInCells ? "_with_panels" : ""));
        ExpectTheFirstCells("back at 1 " + context);
        DestroyImmediate(list->GetGameObject());
        RunFrames(1);
    }
}

TEST_F(ScrollListInWindow, WhatItsCellsDrawThemselvesShowsOnlyInItsPicture) {
    // Both 40 wide, white, and to the left in each cell: an effect through a depth helper, and a polygon.
    constexpr float kEffectX = -120, kPolygonX = -60;
    Make(1, false, [](Handle<GameObject> pattern) {
        const Handle<GameObject> effect = WexoTools::AddChild(pattern, "Effect");
        AddQuad(MakeMaterial(Color::White()), {kEffectX, 0, 0}, 40)
            ->GetTransform()
            .SetParent(effect->GetTransform(), false);
        UIDepthHelper::Begin(*effect, false)->SetDepth(5);
        const Handle<UIPolygon> polygon =
            UIPolygon::Create(pattern, {{-80, -20}, {-40, 20}, {-40, -20}, {-40, 20}, {-80, -20}, {-80, 20}});
        polygon->SetFillColor(Color::White());
        polygon->SetDepth(5);
    });
    for (const float scale : {1.f, 0.1f, 1.f}) {
        window->GetTransform().SetLocalScale(Vector3(scale));
        RunPaintedFrames(4);
        SaveShot(fmt::format("list_with_effects_in_a_window_at_{}", scale));
        for (const float x : {kEffectX, kPolygonX}) {
            // In the second cell; as in the test above, the cells themselves lie 2400 units to the left.
            const Vector2 shown = Vector2(x, 50) * scale, cells = Vector2(x - 2400, 50) * scale;
            if (scale == 1) {
                EXPECT_THAT(PixelAt(ToInteger(shown.x), ToInteger(shown.y)), IsColor(Color::White())) << x;
            } else {
                EXPECT_THAT(PixelAt(ToInteger(cells.x), ToInteger(cells.y)), IsColor(Color::Black())) << x;
            }
        }
    }
}

TEST_F(ScrollListInWindow, APanelTakenOutOfACellIsDrawnWhereItComesToLieAtOnce) {
    Make(1, true);
    RunPaintedFrames(10);
    Transform& panel = *list->GetTransform().FindDescendant("1")->GetChildren().at(0);
    ASSERT_TRUE(panel.GetComponent<UIPanel>());
    panel.SetParent(window->GetTransform(), false);
    panel.SetLocalPosition({300, 0, 0});
    RunFrames(1);
    EXPECT_THAT(PixelAt(250, 0), IsColor(kGreen));
}

TEST_F(ScrollListInWindow, FollowsTheFingerInAScaledWindow) {
    // Dragged up by half a cell of the window at 1: the cell below the first comes to the top when it is at 0.5.
    for (const auto& [scale, top] : {std::pair{1.f, kRed}, {0.5f, kGreen}}) {
        Make(scale);
        RunPaintedFrames(10);
        PressAt({0, -50});
        for (int step = 1; step <= 10; ++step) DragTo({0, -50 + 5.f * step});
        RunPaintedFrames(1);
        EXPECT_NEAR(list->GetTransform().FindDescendant("clipWidget")->GetLocalPosition().y, -50 / scale, 0.5f);
        EXPECT_THAT(PixelAt(0, ToInteger(200 * scale - 10)), IsColor(top)) << scale;
        ReleaseAt({0, 0});
        DestroyImmediate(list->GetGameObject());
        RunFrames(1);
    }
}

}  // namespace
}  // namespace ferro
