#pragma once

#include <map>

#include "platform/engine/scene/Behaviour.h"
#include "platform/engine/scene/GameObject.h"

namespace ferro {

class Camera;
class GameUIPanelBase;
class UIButton;
class UILabel;
class UIRect;
class UIRoot;
class UISprite;
class UITexture;

/// Owns the one UI root and its camera, opens and closes the scripts' windows under it, keeps ready-made widgets and
/// ticks the UI layer. Depth and order of the windows are the scripts' business.
///
/// A window stays at alpha 0 until all it shows has loaded. The scripts get "OnWindowLoadCallback" when its layout is
/// there, possibly inside OpenWindow, and "OnWindowDisplay" in a later frame, once it is visible.
class GameUIManager final : public FerroBehaviour {
    FERRO_OBJECT(GameUIManager, FerroBehaviour);

public:
    /// One request for a window, shared with the loads that serve it. It may outlive the window.
    struct StaticWindow {
        std::string LayoutName;
        int PanelIndex = -1;
        int WindowGroup = -1;
        /// For how long the layout stays cached after its last use.
        float TimeOut = 0;
        bool LayoutReady = false;
        bool PanelResourceReady = false;

        Handle<GameObject> OBJ;
        Handle<UIRect> panelRoot;
        Handle<GameUIPanelBase> PanelBase;
        // The layout's active widgets, from its arrival until their loads have been started.
        std::vector<Handle<UISprite>> sprites;
        std::vector<Handle<UITexture>> textures;
        std::vector<Handle<UILabel>> labels;

        /// The atlases and icons that the request listed are in.
        void PanelResourceReadyCallback();
        /// The layout will not come.
        void LoadWindowError();
    };
    using Window = std::shared_ptr<StaticWindow>;

    /// How many widgets each pool is filled up to.
    static constexpr size_t UIPoolSize = 100;

    /// Builds the root and the manager, unless they are there.
    static void CreateInstance();
    /// Empty before CreateInstance.
    static Handle<GameUIManager> instance() { return mInst; }

    Handle<GameObject> uiRoot;
    Handle<Camera> camera;
    /// The inactive "Layout Template", under which the cached layouts are kept.
    Handle<Transform> uiTemplate;

    /// Steps the tweens and the scroll lists, and keeps the pools filled.
    void OnUpdate();
    /// Runs the central panel update.
    void OnLateUpdate();

    // Windows.

    /// For an index that is still loading, this only replaces the time-out.
    void OpenWindow(const std::string& layout, int panelIndex, float timeOut, std::vector<std::string> dependAtlas = {},
                    std::vector<std::string> dependIcon = {});
    /// Loaded or not. The scripts hear no more of it.
    void CloseWindow(int panelIndex);
    /// Whether the panel on the open window's root draws a sprite or a texture of at least that size.
    bool IsBigSizePanel(int panelIndex, int thresholdWidth, int thresholdHeight) const;

    /// Takes over a new object of the layout, for all windows that wait for it.
    void LoadWindowCallBack(Handle<GameObject> winObj, const std::string& windowName);
    /// One widget of the group has what it loads, or will never have it.
    void CheckWindowOpen(int groupIndex);

    // Ready-made widgets, or none from an empty pool. The taker gives the widget its parent and never returns it.
    // The widgets' factories reach these through ResCommon.

    Handle<UIButton> GetButtonFromPool();
    Handle<UISprite> GetSpriteFromPool();
    Handle<UILabel> GetLabelFromPool();
    Handle<UITexture> GetUITextureFromPool();

private:
    struct HiddenWindow {
        Window window;
        int64_t reportsDue = 0;
    };

    // GameUIManager.cpp
    static void CreateManager();
    void Init();
    static void BindResCommon();
    void InitCamera();
    void AdptScreen();
    bool NeedsRefill() const;
    Routine RefillPools();
    void AddOneOfEachToPools();

    // GameUIManagerWindows.cpp
    Window FindLoadingWindow(int panelIndex) const;
    void DropLoadingWindow(const StaticWindow& window);
    void InitWindow(Handle<GameObject> windowObj, const Window& window);
    void LayoutReadyCallback(StaticWindow& window);
    void CheckWindowGroup(int groupID);
    void InitWindowResource(const Window& window);
    void StartWidgetLoads(StaticWindow& window);
    void PopWindowOpen(int groupId) { mWaitingOpenGroup.erase(groupId); }

    static inline Handle<GameUIManager> mInst;

    Handle<UIRoot> uiRootComponent;
    Handle<GameObject> uiPoolRoot;
    /// The size that the windows are designed for.
    int mWidth = 1440;
    int mHeight = 720;

    std::vector<Handle<UIButton>> mUIButtonPool;
    std::vector<Handle<UISprite>> mSpritePool;
    std::vector<Handle<UILabel>> mLabelPool;
    std::vector<Handle<UITexture>> mTexturePool;
    RoutineHandle mRefill;

    /// Those without a layout yet, in the order of asking.
    std::vector<Window> mLoadingWindow;
    /// The open ones, by panel index.
    std::map<int, Window> mUIStaticWindows;

    // By group. Each request is a group of its own.
    int WindowGroupKey = 0;
    std::map<int, Window> mWindowGroupShowList;     ///< Waiting for the layout and the listed resources.
    std::map<int, HiddenWindow> mWaitingOpenGroup;  ///< Waiting for the widgets.
};

}  // namespace ferro
