/*
 * Opens and closes windows through the Lua window manager and checks when they show, what the
 * scripts are told and how long a closed window stays cached. Opening loads the layout and calls
 * `OnWindowLoadCallback`; once the window is shown, `OnWindowDisplay` follows. The fixture's
 * versions of both note their index, so `Heard` gives the order of events. A closed window moves
 * from the UI root to the template node and is destroyed there some time after its time-out of 30
 * seconds. `Settle` gives pending loads time to finish.
 */
#include "assets/batch/BatchManager.h"
#include "core/LuaScriptMgr.h"
#include "script_api/LuaBinder.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/Pixels.h"
#include "support/UiWindows.h"
#include "ui/toolkit/UIHelper.h"
#include "ui/toolkit/UIPanel.h"

namespace ferro {
namespace {

using testing::IsEmpty;

class Windows : public testing::Test, public UiWindows {
protected:
    Windows() {
        LuaBinder::Bind(LuaScriptMgr::GetInstance().lua);
        AddAtlas("common", {{"red", kRed}});
        AddAtlas("extra", {{"blue", kBlue}});
        AddIcons("Icon/items", {{"gem", kGreen}});
        AddLayout("Empty");
        // The two halves need different resources, a sprite from an atlas and an icon texture, so
        // a window shown too early would lack one of them.
        AddLayout("Bag", SpriteNode("common", "red", -20) + R"(, {"layer": "UI", "position": [20, 0, 0], "components": [
            {"type": "UITexture", "texturePath": "items", "textureName": "gem", "width": 8, "height": 8}]})");
        RunScript(R"(
            ui = GameUIManager.instance
            function open(layout, index, atlases, icons) ui:OpenWindow(layout, index, 30, atlases, icons) end
            function OnWindowLoadCallback(index, window)
                note(window.name .. index)
                if onLoad then onLoad(index) end
            end
            function OnWindowDisplay(index) note("shown" .. index) end)");
    }

    Handle<UIPanel> Find(std::string_view layout) const {
        // Searches directly below the UI root, so a closed window that waits in the cache is not
        // found.
        const Handle<Transform> window = windows.uiRoot->GetTransform().Find(layout);
        return window ? window->GetComponent<UIPanel>() : nullptr;
    }

    LogCapture log;
};

TEST_F(Windows, AppearWholeAndAreAnnouncedOnce) {
    RunScript("open('Bag', 7)");
    EXPECT_EQ(Find("Bag")->GetAlpha(), 0);
    EXPECT_EQ(Heard(), "Bag7");
    for (int frame = 0; frame < 10; ++frame) {
        // Either both halves are drawn or neither is, so the two comparisons must agree in every
        // frame.
        EXPECT_EQ(PixelAt(-20, 0) == kRed, PixelAt(20, 0) == kGreen) << "half drawn in frame " << frame;
        RunFrames(1);
    }
    EXPECT_THAT(PixelAt(-20, 0), IsColor(kRed));
    EXPECT_EQ(Heard(), "shown7");

    // Red spans -20 ± 8 or the like is not needed here: the index must be open and the window at
    // least as large as asked. A height of 17 is one too many, and index 8 has no window.
    EXPECT_TRUE(windows.IsBigSizePanel(7, 16, 16));
    EXPECT_FALSE(windows.IsBigSizePanel(7, 16, 17));
    EXPECT_FALSE(windows.IsBigSizePanel(8, 1, 1));
    RunScript("ui:CloseWindow(7)");
    Settle();
    EXPECT_FALSE(Find("Bag"));
    EXPECT_EQ(Heard(), "");
    EXPECT_THAT(log.Errors(), IsEmpty());
}

TEST_F(Windows, ReopenFromTheCacheUntilTheirTimeOutHasPassed) {
    RunScript("open('Bag', 1)");
    Settle();
    RunScript("ui:CloseWindow(1) heard = {}");
    // One frame of 29 seconds stays just under the time-out of 30, so the window must still be
    // cached.
    RunFrameOf(29);

    RunScript("open('Bag', 1)");
    // No batch is under way, so the window came from the cache and shows at once. Its announcement
    // still waits for the next frame.
    EXPECT_EQ(BatchManager::instance().GetBatchCount(), 0);
    EXPECT_EQ(Heard(), "Bag1");
    EXPECT_EQ(Find("Bag")->GetAlpha(), 1);
    RunFrames(1);
    EXPECT_EQ(Heard(), "shown1");

    RunScript("ui:CloseWindow(1)");
    RunFrameOf(29);
    EXPECT_TRUE(windows.uiTemplate->Find("Bag"));
    // Together 29 + 2 = 31 seconds have passed since the window was closed, which is past its
    // time-out.
    RunFrameOf(2);
    EXPECT_EQ(windows.uiTemplate->GetChildCount(), 0);
}

TEST_F(Windows, ExpiredTemplatesGoOneAPassEvenWhenForced) {
    RunScript("open('Bag', 1) open('Empty', 2)");
    Settle();
    RunScript("ui:CloseWindow(1) ui:CloseWindow(2)");
    manager.TryUnloadUIResouce(true);
    EXPECT_EQ(windows.uiTemplate->GetChildCount(), 2) << "neither has expired";

    // The long frame makes both templates expire, but its own pass takes one. The forced pass
    // below takes the other.
    RunFrameOf(31);
    EXPECT_EQ(windows.uiTemplate->GetChildCount(), 1);
    manager.TryUnloadUIResouce(true);
    EXPECT_EQ(windows.uiTemplate->GetChildCount(), 0);
}

TEST_F(Windows, WaitForWhatTheRequestListsOnlyWithSynchronousShow) {
    RunScript("open('Empty', 1)");
    Settle();
    // Opening and closing once puts the layout in the cache, so in the next opening only the
    // listed atlas and icons can cause a delay. The empty atlas name must not hold it up.
    RunScript("ui:CloseWindow(1)");
    Settle();

    RunScript("open('Empty', 1, {'extra', ''}, {'items'})");
    EXPECT_EQ(Find("Empty")->GetAlpha(), 0);
    Settle();
    EXPECT_EQ(Find("Empty")->GetAlpha(), 1);
    EXPECT_TRUE(manager.GetAtlas({}, "extra", {}, false));
    RunScript("ui:CloseWindow(1)");
    Settle();

    UIHelper::openWindowSyn = false;
    // With synchronous show turned off the cached window is visible at once, although an atlas is
    // on its list.
    RunScript("open('Empty', 1, {'common'})");
    EXPECT_EQ(Find("Empty")->GetAlpha(), 1);
}

TEST_F(Windows, TellTheScriptsOnlyWhatStillHolds) {
    AddLayout("Broken", SpriteNode("lost", "x") + "," + SpriteNode("", "y"));
    AddBundle("gui/UI/Hollow.ferro3d", {{"note.txt", ""}});
    // Each entry holds a script and what is heard after it. While index 1 is loading, a second
    // request for it is dropped; a window closed before its layout arrives is not mentioned at
    // all; and a layout whose sprites cannot be found is still shown.
    const std::pair<const char*, const char*> cases[] = {
        {"open('Bag', 1) open('Empty', 1)", "Bag1 shown1"},
        {"open('Bag', 2) open('Bag', 1)", "Bag2 Bag1 shown2 shown1"},
        {"open('Bag', 1) ui:CloseWindow(1)", ""},
        {"open('Empty', 1) open('', 1)", "Empty1 shown1"},
        {"onLoad = function(index) ui:CloseWindow(index) end open('Empty', 1)", "Empty1"},
        {"onLoad = function() ui:CloseWindow(2) end open('Bag', 1) open('Bag', 2)", "Bag1 shown1"},
        {"open('Broken', 1)", "Broken1 shown1"},
        {"open('Missing', 1) open('Hollow', 2)", ""},
        // The failure of the first load must not take the second window with it.
        {"open('Hollow', 1) ui:CloseWindow(1) open('Bag', 1)", "Bag1 shown1"},
    };
    for (const auto& [script, expected] : cases) {
        // No layout arrives during a pause.
        Application::SetPaused(true);
        // The whole script runs before the first layout arrives, so its closings and repeated
        // openings meet loads that are still under way.
        RunScript(script);
        Application::SetPaused(false);
        RunFrames(20);
        EXPECT_EQ(Heard(), expected) << script;

        RunScript("onLoad = nil ui:CloseWindow(1) ui:CloseWindow(2)");
        RunFrameOf(100);
        // Expired templates are destroyed one a pass, so several passes are needed to empty the
        // cache before the next case.
        for (int pass = 0; pass < 4; ++pass) RunFrameOf(2);
        EXPECT_FALSE(Find("Bag") || Find("Empty") || GameObject::Find("/Bag")) << script;
    }
}

TEST_F(Windows, ClosedWhileTheirWidgetsLoadAreNeverAnnounced) {
    RunScript("open('Bag', 1)");
    EXPECT_EQ(Find("Bag")->GetAlpha(), 0);
    RunScript("ui:CloseWindow(1)");
    RunFrames(10);
    // The load was reported before the closing, so "Bag1" stands, but no "shown1" may follow it.
    EXPECT_EQ(Heard(), "Bag1");
}

TEST_F(Windows, ASecondLoadUnderAnOpenIndexIsTheOneThatCloses) {
    RunScript("open('Empty', 1)");
    Settle();
    RunScript("open('Bag', 1)");
    Settle();
    EXPECT_EQ(Heard(), "Empty1 shown1 Bag1 shown1");
    EXPECT_TRUE(log.Has("[Key path: err happens!]Warning...........Show Panel may error Bag"));

    // The index now belongs to Bag. Empty stays open, visible and out of reach of
    // `CloseWindow(1)`.
    RunScript("ui:CloseWindow(1)");
    Settle();
    EXPECT_FALSE(Find("Bag"));
    EXPECT_EQ(Find("Empty")->GetAlpha(), 1);
}

TEST_F(Windows, OneThatAScriptDestroyedItselfMakesRoomForTheNext) {
    RunScript("open('Bag', 1)");
    Settle();
    // This goes past `CloseWindow`, so the manager still has index 1 on record when the next
    // opening comes.
    RunScript("FerroEngine.Object.DestroyImmediate(ui.uiRoot.transform:Find('Bag').gameObject) heard = {}");
    RunScript("open('Bag', 1)");
    Settle();
    EXPECT_EQ(Heard(), "Bag1 shown1");
    EXPECT_TRUE(windows.IsBigSizePanel(1, 16, 16));
    EXPECT_FALSE(log.Has("Show Panel may error"));
}

TEST_F(Windows, PrefabsComeAsCopiesOrAsNil) {
    AddBundle("gui/UI/Hollow.ferro3d", {{"note.txt", ""}});
    RunScript(R"(for _, name in ipairs {'Empty', 'Hollow', 'Missing'} do
               UIResourceManager.instance:LoadPrefab(name, function(copy)
                   note(copy and copy.name or 'nil')
               end, {'extra'})
           end)");
    Settle();
    // Three names give two answers: the copy, and one nil for the two that cannot be loaded.
    EXPECT_EQ(Heard(), "Empty nil");
    EXPECT_TRUE(manager.GetAtlas({}, "extra", {}, false));
}

}  // namespace
}  // namespace ferro
