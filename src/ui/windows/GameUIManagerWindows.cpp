// A window's way from the request to the screen.

#include "core/BLog.h"
#include "core/LuaScriptMgr.h"
#include "platform/engine/base/Text.h"
#include "shell/diagnostics/ProfileRecordToFile.h"
#include "ui/resources/UIResourceManager.h"
#include "ui/toolkit/UIHelper.h"
#include "ui/toolkit/UILabel.h"
#include "ui/toolkit/UIPanel.h"
#include "ui/toolkit/UISprite.h"
#include "ui/toolkit/UITexture.h"
#include "ui/windows/GameUIManager.h"
#include "ui/windows/GameUIPanelBase.h"

namespace ferro {
namespace {

using StaticWindow = GameUIManager::StaticWindow;

// The window starts their loads, so they need not queue themselves with the resource manager.
template <class Widget>
std::vector<Handle<Widget>> ClaimWidgets(const GameObject& root) {
    std::vector<Handle<Widget>> widgets = root.GetComponentsInChildren<Widget>();
    for (const Handle<Widget>& widget : widgets) widget->dirty = false;
    return widgets;
}

// Closing destroys the component at once, and the object only at the end of the frame.
bool IsOpen(const StaticWindow& window) {
    return window.OBJ && window.PanelBase;
}

// Does nothing for a window that was closed while it waited, so late reports need no check of
// their own.
void Reveal(const StaticWindow& window) {
    if (!IsOpen(window) || !window.panelRoot) return;
    window.PanelBase->Reveal();
    window.panelRoot->SetAlpha(1);
}

}  // namespace

// This may come before or after the layout. CheckWindowGroup lets the window through only when
// both are there, so whichever comes second moves it on.
void StaticWindow::PanelResourceReadyCallback() {
    PanelResourceReady = true;
    if (mInst) mInst->CheckWindowGroup(WindowGroup);
}

// Only a request that is still loading is dropped. For one that was closed or already has its
// layout, nothing changes.
void StaticWindow::LoadWindowError() {
    if (mInst) mInst->DropLoadingWindow(*this);
}

void GameUIManager::OpenWindow(const std::string& layout, int panelIndex, float timeOut,
                               std::vector<std::string> dependAtlas, std::vector<std::string> dependIcon) {
    if (layout.empty()) return BLog::Log("[key path err!]layout is empty!");
    UIResourceManager& resources = UIResourceManager::instance();
    resources.loadPanelRefAtlas = std::move(dependAtlas);
    resources.loadPanelRefIcon = std::move(dependIcon);
    if (const Window loading = FindLoadingWindow(panelIndex)) {
        loading->TimeOut = timeOut;
        return;
    }

    const Window window = std::make_shared<StaticWindow>();
    window->LayoutName = layout;
    window->PanelIndex = panelIndex;
    // Numbers count up from 1 and are not handed out again by this manager, so a late report for a
    // closed window cannot hit a newer one with the same panel index.
    window->WindowGroup = ++WindowGroupKey;
    window->TimeOut = timeOut;
    mWindowGroupShowList.emplace(window->WindowGroup, window);
    mLoadingWindow.push_back(window);
    // Comes last because the layout may arrive inside this call, and the callbacks look for the
    // window in both lists.
    resources.LoadWindow(window);
}

void GameUIManager::CloseWindow(int panelIndex) {
    // A request that is still loading goes first: if the same index also has an open window, this
    // call drops the request and leaves that window open.
    if (const Window loading = FindLoadingWindow(panelIndex)) return DropLoadingWindow(*loading);

    const auto open = mUIStaticWindows.find(panelIndex);
    if (open == mUIStaticWindows.end() || !open->second->PanelBase) return;
    // Copied out because the erase below may free the window that holds it.
    const Handle<GameUIPanelBase> base = open->second->PanelBase;
    mUIStaticWindows.erase(open);
    PopWindowOpen(base->groupId);
    Destroy(base->GetGameObject());
    // Destroying the component at once makes IsOpen false for everyone who still holds the window.
    // It must follow the line above, which reaches the object through it.
    DestroyImmediate(base);
    UIResourceManager::instance().TryUnloadUIResouce(false);
}

bool GameUIManager::IsBigSizePanel(int panelIndex, int thresholdWidth, int thresholdHeight) const {
    const auto open = mUIStaticWindows.find(panelIndex);
    if (open == mUIStaticWindows.end() || !open->second->OBJ) return false;
    const Handle<UIPanel> panel = open->second->OBJ->GetComponent<UIPanel>();
    // One widget must reach both limits by itself: against 500 by 500, a sprite of 600 by 100 does
    // not count.
    return panel && std::ranges::any_of(panel->GetWidgets(), [&](const UIWidget* widget) {
               const WidgetType type = widget->GetWidgetType();
               return (type == WidgetType::Sprite || type == WidgetType::Texture) &&
                      widget->GetWidth() >= thresholdWidth && widget->GetHeight() >= thresholdHeight;
           });
}

GameUIManager::Window GameUIManager::FindLoadingWindow(int panelIndex) const {
    // At most one request per index can be loading, since OpenWindow adds none while it finds one
    // here.
    const auto found = std::ranges::find(mLoadingWindow, panelIndex, &StaticWindow::PanelIndex);
    return found == mLoadingWindow.end() ? nullptr : *found;
}

// By identity: the index may have been closed and asked for again since.
void GameUIManager::DropLoadingWindow(const StaticWindow& window) {
    // A copy, since the erases below may free the window that the number is read from.
    const int group = window.WindowGroup;
    // The group entry goes only if the request was still loading. A window whose layout has
    // arrived keeps its entry, which CheckWindowGroup needs.
    if (std::erase_if(mLoadingWindow, [&](const Window& other) { return other.get() == &window; }) != 0) {
        mWindowGroupShowList.erase(group);
    }
}

void GameUIManager::LoadWindowCallBack(Handle<GameObject> winObj, const std::string& windowName) {
    // Works on a copy of the list, because InitWindow calls scripts that may open or close windows
    // and so change mLoadingWindow.
    std::vector<Window> waiting;
    std::ranges::copy_if(mLoadingWindow, std::back_inserter(waiting),
                         [&](const Window& window) { return window->LayoutName == windowName; });
    if (waiting.empty() || !winObj) {
        BLog::Log("[Key path: err happens!]Instantiate GameObject Error: Window[{0}] err:{1}", windowName,
                  waiting.empty() ? "windowList.Count=0" : "windoObj = null");
        return DestroyImmediate(winObj);
    }

    // A single window takes the object itself. With three waiting, each gets a copy of its own and
    // the original is destroyed at the end.
    const bool shared = waiting.size() > 1;
    for (const Window& window : waiting) {
        // The script that heard of an earlier one may have closed this one.
        if (std::erase(mLoadingWindow, window) == 0) continue;
        // The object is tested again for each copy, since a script called for an earlier window
        // may have destroyed it. InitWindow then gets an empty handle and drops the group.
        InitWindow(shared && winObj ? Instantiate(*winObj) : winObj, window);
    }
    if (shared) DestroyImmediate(winObj);
}

void GameUIManager::InitWindow(Handle<GameObject> windowObj, const Window& window) {
    if (!windowObj) {
        mWindowGroupShowList.erase(window->WindowGroup);
        return BLog::Log("[Key path: err happens!] in int window {0} object is null", window->LayoutName);
    }
    GameObject& root = uiRoot ? *uiRoot : GetGameObject();
    windowObj->SetName(ReplaceAll(windowObj->GetName(), "(Clone)", ""));
    windowObj->SetLayer(root.GetLayer());
    windowObj->GetTransform().SetParent(root.GetTransform(), false);

    window->OBJ = windowObj;
    window->PanelBase = windowObj->AddComponent<GameUIPanelBase>();
    window->PanelBase->PanelIndex = window->PanelIndex;
    window->PanelBase->layoutName = window->LayoutName;
    window->panelRoot = windowObj->GetComponent<UIRect>();
    // A root without a rectangle gets a plain widget, so that there is something to set the alpha
    // on.
    if (!window->panelRoot) window->panelRoot = windowObj->AddComponent<UIWidget>();

    const auto [stored, isNew] = mUIStaticWindows.try_emplace(window->PanelIndex, window);
    if (!isNew && !IsOpen(*stored->second)) {
        // A script destroyed that window by itself, without closing it: nothing of it is left to keep.
        stored->second = window;
    } else if (!isNew) {
        BLog::Log("[Key path: err happens!]Warning...........Show Panel may error {0}", window->LayoutName);
        stored->second->PanelBase = window->PanelBase;
    }
    // Follows the storing of the entry, since the script called in there may close the window by
    // its index.
    LayoutReadyCallback(*window);
}

void GameUIManager::LayoutReadyCallback(StaticWindow& window) {
    // Hidden before the script hears of the window, so it cannot appear half loaded.
    window.panelRoot->SetAlpha(0);
    window.LayoutReady = true;
    // Collected before the script runs, so widgets that it adds in its callback are not among
    // those the window waits for.
    window.sprites = ClaimWidgets<UISprite>(*window.OBJ);
    window.textures = ClaimWidgets<UITexture>(*window.OBJ);
    window.labels = ClaimWidgets<UILabel>(*window.OBJ);
    {
        // The block ends the sample before CheckWindowGroup, so the time recorded is that of the
        // script call alone.
        const ProfileSample sample("CallLuaFunc[OnWindowLoadCallback] Layout: " + window.LayoutName);
        LuaScriptMgr::CallLuaFunction("OnWindowLoadCallback", window.PanelIndex, window.OBJ);
    }
    CheckWindowGroup(window.WindowGroup);
}

void GameUIManager::CheckWindowGroup(int groupID) {
    const auto listed = mWindowGroupShowList.find(groupID);
    if (listed == mWindowGroupShowList.end()) return;
    // The copy keeps the window alive after its entry is erased. Erasing before going on lets a
    // group pass here only once.
    const Window window = listed->second;
    if (!window->LayoutReady || !window->PanelResourceReady) return;
    mWindowGroupShowList.erase(listed);
    if (IsOpen(*window)) InitWindowResource(window);
}

void GameUIManager::InitWindowResource(const Window& window) {
    const int group = window->WindowGroup;
    // Either the window stays hidden until its sprites and textures have reported, or it shows at
    // once and they appear as they load.
    if (UIHelper::openWindowSyn) {
        // One more than the widgets: those that report at once must not reveal it before all have been started.
        mWaitingOpenGroup[group] = {window, 1 + std::ssize(window->sprites) + std::ssize(window->textures)};
        window->PanelBase->groupId = group;
    } else {
        Reveal(*window);
    }

    StartWidgetLoads(*window);
    // Scripts called during the loads may have closed the window, and then its object and panel
    // must not be touched.
    if (!IsOpen(*window)) return;
    if (const Handle<UIPanel> panel = window->OBJ->GetComponent<UIPanel>()) panel->Rebuild();
    window->PanelBase->MarkResourcesStarted();
    // The window's own report. If it was revealed at once, no entry exists for the group and this
    // does nothing.
    CheckWindowOpen(group);
}

// A widget that finds its resource in memory calls its script at once, and that may destroy anything.
void GameUIManager::StartWidgetLoads(StaticWindow& window) {
    const auto start = [&](const auto& widget, bool needsLoad, auto load) {
        // A widget that is gone or already has its picture still reports, or the count would never
        // reach 0 and the window would stay hidden.
        if (!needsLoad) return CheckWindowOpen(window.WindowGroup);
        // Set before the load, which may finish and report to this group inside the call.
        widget->groupIndex = window.WindowGroup;
        std::invoke(load, *widget);
        if (widget) widget->CreatePanel();
    };
    // The list is moved out first, so the loop runs over its own copy whatever the scripts do to
    // the window meanwhile.
    for (const Handle<UISprite>& sprite : std::exchange(window.sprites, {})) {
        start(sprite, sprite && !sprite->GetAtlas(), &UISprite::InitAtlas);
    }
    for (const Handle<UITexture>& texture : std::exchange(window.textures, {})) {
        start(texture, texture && !texture->GetMainTexture(), &UITexture::GetTexture);
    }
    for (const Handle<UILabel>& label : std::exchange(window.labels, {})) {
        if (label && !label->GetMainTexture()) label->CreatePanel();
    }
}

void GameUIManager::CheckWindowOpen(int groupIndex) {
    const auto waiting = mWaitingOpenGroup.find(groupIndex);
    // Counts the report down as part of the test. Reports for a group that is closed or already
    // shown find no entry and are ignored.
    if (waiting == mWaitingOpenGroup.end() || --waiting->second.reportsDue > 0) return;
    // Held here because removing the entry may drop the last other owner of the window.
    const Window window = waiting->second.window;
    PopWindowOpen(groupIndex);
    Reveal(*window);
}

}  // namespace ferro
