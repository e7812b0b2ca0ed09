/*
 * Drives a scroll list made from Lua through frames, touches and script calls, and checks it by
 * its cells, its rendered pixels and what the script heard. The Lua function `make` gives the list
 * a bind function that notes the cell's index, so `Heard` tells which cells were bound and in what
 * order. `Make` calls it and keeps the handle in `list`, which the other helpers read. A test can
 * set the Lua global `onBind` to act in the middle of a bind. Touch points and pixels are measured
 * from the screen's centre, with y upwards.
 */
#include "core/LuaScriptMgr.h"
#include "platform/engine/base/Time.h"
#include "script_api/LuaBinder.h"
#include "support/LogCapture.h"
#include "support/Pixels.h"
#include "support/UiInput.h"
#include "support/UiWindows.h"
#include "ui/scroll/UIScrollViewSystem.h"
#include "ui/toolkit/UICamera.h"
#include "ui/toolkit/UIPanel.h"
#include "ui/toolkit/UIRoot.h"
#include "ui/toolkit/UISprite.h"
#include "ui/toolkit/UITexture.h"
#include "ui/toolkit/WexoTools.h"

namespace ferro {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;

constexpr int kSettledFrames = 31;

/// Cells of 100 by 100, or 300 by 100 in a vertical list, that are red, green and blue in turn.
class ScrollList : public testing::Test, public UiWindows {
protected:
    ScrollList() : UiWindows(640, 480) {
        LuaBinder::Bind(LuaScriptMgr::GetInstance().lua);
        AddAtlas("common", {{"white"}});
        manager.PreLoadAtlas("common");
        Settle();
        LuaScriptMgr::GetInstance().lua.GetGlobals().Set("window", window);
        // The colour key is one letter of "rgb", picked by the index: cell 4 gives 4 % 3 + 1 = 2,
        // so "g", and the cell is green. The index is noted before `onBind` runs, so a bind whose
        // `onBind` raises an error is still heard.
        RunScript(R"(
            function make(count, across, lookup)
                local pattern = UIWidget.Create(window).gameObject
                local sprite = UISprite.Create("Icon", pattern, "common", "white")
                sprite.PerfectAfterLoad, sprite.width, sprite.height = false, across and 100 or 300, 100
                list = UIScrollViewSystem.Create(window, across and {x = 400, y = 100} or {x = 300, y = 400},
                    {x = sprite.width, y = 100}, count, across and 0 or 1, pattern,
                    function(child, index, icon, ...)
                        local hue = {r = 0, g = 0, b = 0, a = 1}
                        hue[("rgb"):sub(index % 3 + 1, index % 3 + 1)] = 1
                        if icon then icon.color = hue end
                        note(index)
                        if onBind then onBind(child, index, icon, ...) end
                    end, lookup or "Icon|UISprite", 1)
                return list
            end)");
    }

    // The last call throws away what was noted during `frames`, so a test hears only later binds.
    // With 0 frames no cell is bound yet, and the test can watch from the first one.
    void Make(int count, bool horizontal = false, int frames = 0) {
        list = LuaScriptMgr::DoString(fmt::format("return make({}, {})", count, horizontal))
                   ->at(0)
                   .As<Handle<UIScrollViewSystem>>();
        RunFrames(frames);
        Heard();
    }

    Transform& Part(std::string_view name) const { return *list->GetTransform().FindDescendant(name); }
    /// How far the list has scrolled; the clip starts at 0 on its own axis.
    float Scrolled(bool horizontal = false) const {
        // Going forward lowers the clip's y in a vertical list and raises its x in a horizontal
        // one. The sign is turned for y so that forward is positive for both.
        const Vector3 clip = Part("clipWidget").GetLocalPosition();
        return horizontal ? clip.x : -clip.y;
    }
    bool IsRendering() const { return Part("renderUICamera").GetComponent<Camera>()->IsEnabled(); }
    Ref<Texture> Picture() const { return Part("renderTexture").GetComponent<UITexture>()->GetMainTexture(); }
    int CountChildren() const { return list->GetGameObject().GetComponentsInChildren<UISprite>().size(); }
    /// The first and the last index that have a child.
    std::pair<int, int> BoundRange() const {
        // Children whose names are not numbers, such as the clip and the camera, are passed over.
        // Without a bound cell the answer is {INT_MAX, -1}, whose second part is still below a
        // cell count of 0.
        std::pair range{INT_MAX, -1};
        for (const Transform* child : list->GetTransform().GetChildren()) {
            if (const std::optional<int> index = ParseInt(child->GetName())) {
                range = {std::min(range.first, *index), std::max(range.second, *index)};
            }
        }
        return range;
    }
    static std::string NameAt(Vector2 point) {
        const std::optional<UICamera::Hit> hit = UICamera::Raycast(ToScreenPoint(point));
        return hit ? hit->object->GetName() : "";
    }
    /// In ten steps. With `rest` the finger comes to a halt before it lets go.
    static void Swipe(Vector2 from, Vector2 by, bool rest) {
        PressAt(from);
        for (float step = 1; step <= 10; ++step) DragTo(from + by * step / 10.f);
        // The frames without movement let the speed of the finger die away, so that the list's
        // settings and not a fling decide where it ends.
        if (rest) RunFrames(60);
        ReleaseAt(from + by);
    }

    LogCapture log;
    Handle<GameObject> window = UIPanel::Create(windows.uiRoot)->GetGameObject();
    Handle<UIScrollViewSystem> list;
};

TEST_F(ScrollList, BindsOneCellAFrameAndThenRests) {
    Make(100);
    // The window is 400 high and a cell 100, so cells 0 to 3 fill it and the fifth frame has
    // nothing left to bind.
    for (const char* expected : {"0", "1", "2", "3", ""}) {
        RunFrames(1);
        EXPECT_EQ(Heard(), expected);
    }
    RunFrames(5);
    EXPECT_FALSE(IsRendering());
    EXPECT_EQ(Picture()->GetWidth(), 300);
    EXPECT_EQ(Picture()->GetHeight(), 400);
    // The window spans x from -150 to 150 and y from -200 to 200. Cell 0 reaches from 199 down to
    // 100 and cell 1 begins at 99; the points just outside the window stay black.
    const std::pair<Vector2, Color> pixels[] = {
        {{-150, 199}, kRed}, {{149, 100}, kRed},         {{0, 99}, kGreen},          {{0, -1}, kBlue},
        {{0, -200}, kRed},   {{0, 200}, Color::Black()}, {{150, 0}, Color::Black()}, {{0, -201}, Color::Black()}};
    for (const auto& [point, color] : pixels) EXPECT_THAT(PixelAt(point.x, point.y), IsColor(color)) << point.y;

    RunScript("list:MoveTo(40)");
    RunFrames(8);
    EXPECT_EQ(Heard(), "40 41 42 43");
    EXPECT_EQ(CountChildren(), 4);
    EXPECT_THAT(PixelAt(0, 150), IsColor(kGreen));
    EXPECT_THAT(log.Errors(), IsEmpty());
}

TEST_F(ScrollList, KeepsThePagesAroundTheClipOnceItHasSettled) {
    Make(100, false, kSettledFrames);
    list->MoveTo(40, true);
    RunFrames(30);
    // Cells 40 to 43 are in view, and two pages of four are kept on either side: 40 - 8 = 32 and
    // 43 + 8 = 51.
    EXPECT_EQ(BoundRange(), std::pair(32, 51));

    list->MoveTo(52, true);
    RunFrames(30);
    // The new end is 55 + 8 = 63. On the other side old cells outlive the two pages: those from 36
    // on are still there, and 32 to 35 have gone.
    EXPECT_EQ(BoundRange(), std::pair(36, 63));

    // Back before the release of the old cells is through.
    list->MoveTo(0, true);
    RunFrames(1);
    list->MoveTo(52, true);
    RunFrames(40);
    // Cells 44 to 63 are the two pages around 52 to 55. None of them may fall to the release that
    // the short visit to cell 0 began.
    for (int index = 44; index <= 63; ++index) EXPECT_TRUE(list->GetTransform().Find(std::to_string(index))) << index;
}

TEST_F(ScrollList, RefreshesOnlyWhatIsAskedFor) {
    Make(2, false, 5);
    // Each step builds on the one before. A new count binds nothing by itself, indices 50 and -1
    // lie outside the 50 cells, and setting the same height again is no change. With cell 0 only
    // 10 high, cells 0 to 3 take 310 of the 400, so cell 4 comes into view and is bound along with
    // cell 0.
    const std::pair<const char*, const char*> steps[] = {
        {"list:ResetCellNum(50)", ""},
        {"list.forceShowVisibleCell = true list:UpdateAll()", "2 3 0 1"},
        {"list:UpdateCellIndex(2) list:UpdateCellIndex(50) list:UpdateCellIndex(-1)", "2"},
        {"list:SetCellHeight(0, 100)", ""},
        {"list:SetCellHeight(0, 10)", "4 0"},
        {"list.CellCount = 2 list:UpdateAll()", "0 1"},
    };
    for (const auto& [script, expected] : steps) {
        RunScript(script);
        RunFrames(1);
        EXPECT_EQ(Heard(), expected) << script;
    }
    RunFrames(2);
    // Cell 0 now covers 200 to 190 and cell 1 the 100 below that, so y = 100 is green. With two
    // cells left, nothing is drawn at y = 0.
    EXPECT_THAT(PixelAt(0, 100), IsColor(kGreen));
    EXPECT_THAT(PixelAt(0, 0), IsColor(Color::Black()));
}

TEST_F(ScrollList, SurvivesWhatItsScriptDoesInMidPass) {
    for (const char* action : {"list:ResetCellNum(1)", "list:ResetCellNum(0) list:ResetCellNum(9) list:UpdateAll()",
                               "list:SetCellHeight(index, 0 / 0)", "list:ResetCellNum(2e9)", "error('no')",
                               "FerroEngine.GameObject.DestroyImmediate(child)", "list.gameObject:SetActive(false)",
                               "FerroEngine.GameObject.DestroyImmediate(list.gameObject)"}) {
        for (const bool forced : {false, true}) {
            // `onBind` clears itself first, so the action runs in one bind only and cannot repeat
            // in the binds it causes.
            RunScript(fmt::format("onBind = function(child, index) onBind = nil {} end", action));
            Make(50);
            list->forceShowVisibleCell = forced;
            RunFrames(8);
            // The last action destroys the list itself, which empties the handle. Nothing is left
            // to check or destroy then.
            if (!list) continue;
            EXPECT_LT(BoundRange().second, list->GetCellCount()) << action;
            DestroyImmediate(list->GetGameObject());
        }
    }
    // Errors raised by the script, such as 'no', may be logged. What must not appear is a message
    // of the list's own.
    EXPECT_THAT(log.Errors(), testing::Each(testing::Not(HasSubstr("scroll list:"))));
}

TEST_F(ScrollList, TakesTheHeightsThatTheScriptFindsWhileBinding) {
    RunScript("onBind = function(child, index) list:SetCellHeight(index, 150) end");
    Make(1, false, 5);
    EXPECT_EQ(Part("0").GetComponent<UIWidget>()->GetHeight(), 150);
}

TEST_F(ScrollList, LooksComponentsUpAndRefusesBadArguments) {
    RunScript(R"(onBind = function(child, index, icon, ...) note(select('#', ...)) note(...) end
           make(1, false, ":Icon|UISprite|x:Lost|UILabel:Icon|UILabel"))");
    RunFrames(1);
    // The index 0 comes from `make`. The other two notes say that one argument followed `icon` and
    // that it was nil.
    EXPECT_EQ(Heard(), "0 1 nil");

    const std::pair<const char*, const char*> refusals[] = {
        {"list:PreloadFreeNodes(-1)", "Invaild args for PreloadFreeNodes!"},
        {"make(1, false, 'Icon')", "name|type"},
        {"UIScrollViewSystem.Create(window, {x = 9, y = 9}, {x = 0, y = 0}, 5, 1, window, nil, '', 1)",
         "needs a widget"},
    };
    for (const auto& [script, error] : refusals) {
        RunScript(script);
        EXPECT_TRUE(log.Has(error)) << script;
    }
    // A refused call must not leave a half-made list behind that logs errors in later frames.
    log.Clear();
    RunFrames(2);
    EXPECT_THAT(log.Errors(), IsEmpty());
}

TEST_F(ScrollList, ScriptedMovesEndWhereTheyAim) {
    for (const bool horizontal : {false, true}) {
        Make(20, horizontal, kSettledFrames);
        RunScript(fmt::format("forward = {} list:SetMoveStopCallBack(function() stops = stops + 1 end)",
                              horizontal ? 1 : -1));
        // Each entry holds a script, the place where the list ends and the number of stop
        // callbacks, and starts where the entry before it ended. Twenty cells less the four in
        // view allow 1600 at most, so `MoveTo(19)` ends there and not at 1900. Two `ScrollNext` in
        // one script move one cell, and a move that is stopped with `ForceToStop(false)` reports
        // nothing.
        const std::tuple<const char*, int, int> steps[] = {
            {"list:ScrollPrevious() list:MoveToMin() list:MoveTo(20)", 0, 0},
            {"list:ScrollNext() list:ScrollNext()", 100, 1},
            {"list:MoveTo(7)", 700, 1},
            {"list:ScrollPrevious()", 600, 1},
            {"list:MoveTo(19)", 1600, 1},
            {"list:ScrollNext() list:MoveToMax()", 1600, 0},
            {"list:MoveToMin() list:ForceToStop(false)", 1600, 0},
            {"list:MoveToMin()", 0, 1},
            {"list:ScrollDistance(7 * forward)", horizontal ? 8 : 6, 1},
        };
        for (const auto& [script, scrolled, stops] : steps) {
            RunScript(fmt::format("stops = 0 {}", script));
            RunFrames(15);
            EXPECT_EQ(Scrolled(horizontal), scrolled) << script;
            EXPECT_EQ(RunScript("return stops"), std::to_string(stops)) << script;
        }
        EXPECT_EQ(list->GetFirstCellIndex(), 1);
        DestroyImmediate(list->GetGameObject());
    }
}

TEST_F(ScrollList, AFlingRunsOnAndDocksAtACell) {
    Make(100, false, 5);
    RunScript("list:SetOnReleaseCallBack(function(offset) predicted = offset end)");
    Swipe({0, -100}, {0, 200}, false);
    const float released = Scrolled();
    EXPECT_NEAR(released, 200, 1);
    RunFrames(120);
    EXPECT_GT(Scrolled(), released + 200);
    // `std::remainder` gives the signed distance to the nearest multiple of 100, so 299 yields -1
    // and 301 yields 1, and both count as docked.
    EXPECT_NEAR(std::remainder(Scrolled(), 100), 0, 2);
    // The release callback hands over the resting place before the list has reached it, as the
    // clip's own y, hence the minus.
    EXPECT_NEAR(Scrolled(), -std::stof(RunScript("return predicted")), 2);
    EXPECT_FALSE(IsRendering());
}

TEST_F(ScrollList, ASlowDragEndsByTheListsSettings) {
    // Docking picks the nearest cell: 140 goes back to 100 and 160 on to 200. Five cells can
    // scroll no further than 500 - 400 = 100, and two cells do not fill the window, so they return
    // to 0.
    const std::tuple<const char*, int, int> cases[] = {
        {"", 140, 100},
        {"", 160, 200},
        {"list.autoDock = false", 140, 140},
        {"", -80, 0},
        {"list:ResetCellNum(5)", 180, 100},
        {"list:ResetCellNum(2)", 80, 0},
    };
    for (const bool horizontal : {false, true}) {
        const Vector2 forward = horizontal ? Vector2(-1, 0) : Vector2(0, 1);
        for (const auto& [script, dragged, rests] : cases) {
            Make(100, horizontal, 5);
            RunScript(script);
            Swipe(forward * 50.f, forward * static_cast<float>(dragged), true);
            RunFrames(35);
            EXPECT_NEAR(Scrolled(horizontal), rests, 2) << script << dragged;
            DestroyImmediate(list->GetGameObject());
        }
    }
}

TEST_F(ScrollList, AClampedDragStopsAtTheEndAlsoWhenFramesTakeNoTime) {
    Make(5, false, 5);
    RunScript("list.movementType = 1");
    PressAt({0, -100});
    DragTo({0, -150});
    EXPECT_EQ(Scrolled(), 0);
    DragTo({0, -120});
    // From here on frames have no length, so nothing may depend on dividing a distance by the
    // frame time. The pull of 270 must still end at exactly 100, the furthest that five cells
    // allow.
    Time::SetStep(0);
    DragTo({0, 150});
    EXPECT_EQ(Scrolled(), 100);
    ReleaseAt({0, 150});
    RunFrames(2);
    EXPECT_EQ(Scrolled(), 100);
}

TEST_F(ScrollList, TouchesHitWhatIsShownAlsoAfterTheWindowOrTheScreenHasChanged) {
    Make(100);
    list->MoveTo(10);
    RunFrames(8);
    EXPECT_EQ(NameAt({140, 190}), "10");
    EXPECT_EQ(NameAt({-140, -190}), "13");

    window->GetTransform().SetLocalPosition({100, -120, 0});
    RunFrames(kSettledFrames);
    list->UpdateAll();
    RunFrames(20);
    EXPECT_EQ(NameAt({240, 70}), "10");
    // The window's top edge is now at 200 - 120 = 80, so y = 90 lies above it.
    EXPECT_EQ(NameAt({100, 90}), "") << "cell 9 is bound, but outside the window";

    // Half the pixels to a unit, and twice the units in height.
    Screen::SetResolution(320, 480);
    RunFrames(10);
    EXPECT_EQ(Picture()->GetWidth(), 150);
    // This is the spot of {240, 70} from before, with both numbers halved by the new resolution.
    EXPECT_EQ(NameAt({120, 35}), "10");
    EXPECT_THAT(PixelAt(120, 35), IsColor(kGreen));
}

TEST_F(ScrollList, GivesItsTextureBackWhileDisabled) {
    Make(100, false, 10);
    // The top quarter of 400 fades over 100 units, so y = 150 lies in its middle and shows half
    // the red. It is set before the list is disabled, so the new texture has to take it over.
    list->OpenBorderTransparent(0.25f, 0, 0, 0);
    list->SetEnabled(false);
    RunFrames(2);
    EXPECT_FALSE(Picture() || IsRendering());
    list->SetEnabled(true);
    RunFrames(2);
    EXPECT_THAT(PixelAt(0, 150), IsColor(Color(0.5f, 0, 0), 0.05f));
    EXPECT_THAT(PixelAt(0, 50), IsColor(kGreen));
}

TEST_F(ScrollList, ManyListsNeverShowEachOthersCells) {
    // On a tall screen the slots lie closer together.
    windows.GetComponent<UIRoot>()->manualWidth *= 8;
    std::vector<Handle<UIScrollViewSystem>> lists;
    for (int i = 0; i < 34; ++i) {
        Make(i % 2);
        lists.push_back(list);
        // Destroying one list after the 32nd was made leaves a gap among the live ones before the
        // last two are added.
        if (i == 31) DestroyImmediate(lists[2]->GetGameObject());
    }
    RunFrames(4);
    for (const Handle<UIScrollViewSystem>& each : lists) {
        // `Picture` reads the member `list`, hence the assignment. The destroyed list has an empty
        // handle and is skipped.
        if (!(list = each)) continue;
        // A list here has 0 or 1 cells, so the count is also the alpha expected: an empty list
        // must stay clear, and a cell in it would belong to another list.
        EXPECT_EQ(TexturePixel(Picture(), 10, 45).a, list->GetCellCount());
    }
}

}  // namespace
}  // namespace ferro
