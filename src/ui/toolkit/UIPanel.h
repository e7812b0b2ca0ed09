#pragma once

#include "platform/engine/base/Signal.h"
#include "platform/engine/render/Material.h"
#include "ui/toolkit/UIRect.h"

namespace ferro {

class Camera;
class PanelBaker;
class UIDrawCall;
class UIWidget;

/// Draws the widgets below it, down to the next panel, in the order of their depths, and may clip them. Panels are
/// drawn in the order of theirs. All panels are stepped by one central update, UpdatePanel.
class UIPanel final : public UIRect {
    FERRO_OBJECT(UIPanel, UIRect);

public:
    enum class Clipping {
        None = 0,
        TextureMask = 1,    ///< By the alpha of the clip texture, laid over the clip region.
        SoftClip = 2,       ///< By the clip region, fading out over the softness.
        ConstrainOnly = 3,  ///< The region bounds what is dragged in it, and cuts nothing.
    };
    enum class RenderQueue { Automatic = 0, StartAt = 1, Explicit = 2 };
    /// With AllIsVisible no widget is culled for lying outside the clip region.
    enum class CalculateAlphaType { Normal = 0, AllIsVisible = 1, SpecialVisible = 2 };

    /// The queues between two draw calls are free for renderers that are no widgets.
    static constexpr int mPerDrawcallRQStep = 5;
    /// How the UI shaders blend alpha.
    static inline const PropertyId SrcAlphaBendModeID = "_AlphaSrcMode";
    static inline const PropertyId DstAlphaBendModeID = "_AlphaDstMode";

    /// Lets quiet panels replace runs of draw calls by one baked picture.
    static inline bool EnableStaticBatch = false;
    /// While set, the panels call the central updates themselves. The window manager clears it.
    static inline bool selfLateUpdate = true;
    /// The frame of the running or the last central update.
    static inline int currentFrame = -1;
    /// In each central update, after the widgets' UpdateRes.
    static inline std::function<void()> processResRequest;
    /// At the end of each central update.
    static inline std::function<void()> profilerUpdate;

    /// On a new object "Panel".
    static Handle<UIPanel> Create(Handle<GameObject> parent);
    /// The nearest panel at or above `transform`.
    static Handle<UIPanel> Find(const Transform& transform);
    /// The enabled panels, by depth. Copy it before a walk that may enable or destroy one.
    static const std::vector<UIPanel*>& GetList();
    /// Whether the widget waits for a panel.
    static bool CreatePanelContainsWidget(const UIWidget& widget);

    /// The central update: brings all widgets and draw calls up to date. A call from inside it is ignored.
    static void UpdatePanel();
    /// The same, for a change that must count before the frame's own update.
    static void Refresh();

    RenderQueue renderQueue = RenderQueue::Automatic;
    /// With Automatic, the central update writes it.
    int startingRenderQueue = Material::kTransparentQueue;
    int sortingOrder = 0;
    CalculateAlphaType calculateAlphaType = CalculateAlphaType::Normal;
    /// Cameras never cull its draw calls.
    bool alwaysOnScreen = false;
    /// Without it every widget counts as visible while `isDragged` is set, which is up to the scroll view.
    bool cullWhileDragging = true;
    bool isDragged = false;
    /// It is drawn into a scroll list's texture, where alpha adds up.
    bool IsScrollView = false;
    /// Its draw calls are offered to the scene's HUD pass.
    bool is3DHudFollow = false;
    bool CanStaticBatch = true;
    // Only stored, for the scripts: bounds are always measured, and a removal never asks for a full rebuild.
    bool rebuildBoundingBox = false;
    bool IsRemoveWidgetHitRebuild = true;

    /// After the clip region or its offset has changed.
    Signal<> onClipMove;
    /// From the panel's update, when a widget has come, gone, moved or changed.
    Signal<> onGeometryUpdated;

    int GetDepth() const { return mDepth; }
    void SetDepth(int depth);
    float GetAlpha() const override { return mAlpha; }
    void SetAlpha(float alpha) override;

    // Clipping. Regions are centre x, centre y, width and height, in the panel's own space.

    Clipping GetClipping() const { return mClipping; }
    void SetClipping(Clipping clipping);
    Vector4 GetBaseClipRegion() const { return mClipRegion; }
    void SetBaseClipRegion(Vector4 region);
    /// Added to the region's centre. A scroll view moves the panel one way and this the other.
    Vector2 GetClipOffset() const { return mClipOffset; }
    void SetClipOffset(Vector2 offset);
    Vector2 GetClipSoftness() const { return mClipSoftness; }
    void SetClipSoftness(Vector2 softness);
    const Ref<Texture>& GetClipTexture() const { return mClipTexture; }
    void SetClipTexture(Ref<Texture> texture);
    /// The base region with the offset; without clipping, a region of the window's size around the origin.
    Vector4 GetFinalClipRegion() const;
    /// The same with half sizes, of which none is 0.
    Vector4 GetDrawCallClipRange() const;
    /// The half size over the softness, for each axis: what the shaders take as "_ClipArgs0".
    Vector4 GetClipArguments() const;
    /// Whether this panel cuts what it draws.
    bool HasClipping() const { return mClipping == Clipping::SoftClip || mClipping == Clipping::TextureMask; }
    /// How many panels cut it, from this one upwards.
    int GetClipCount() const;
    bool HasCumulativeClipping() const { return GetClipCount() != 0; }
    Handle<UIPanel> GetParentPanel() const;

    /// For a panel that `camera` draws into a texture, which `picture` shows: from then on, while the camera lives,
    /// only it draws what this panel and the panels below it hold, and only the event camera beside it hits that,
    /// wherever it comes to lie. The picture itself is drawn and hit as this panel would be without the camera.
    void BindCamera(Handle<Camera> camera, Handle<UIWidget> picture);
    /// The only camera that may draw `widget`, one of this panel's or of a panel below, and whose event camera may
    /// hit it; none for every camera.
    Handle<Camera> FindOwningCamera(const UIWidget* widget = nullptr) const;

    /// The size of the clip region, or without clipping that of the window.
    Vector2 GetViewSize() const;
    float GetWidth() const { return GetViewSize().x; }
    float GetHeight() const { return GetViewSize().y; }
    /// The screen's size in the root's units.
    Vector2 GetWindowSize() const;
    /// Of the clip region, or without clipping of what the camera sees.
    Corners GetLocalCorners() const override;
    /// Sets the base clip region, in whole units: `x` and `y` are its centre.
    void SetRect(float x, float y, float width, float height) override;
    bool CanBeAnchored() const override { return mClipping != Clipping::None; }

    /// Whether no panel from this one upwards cuts all of the widget, or the point, away.
    bool IsVisible(const UIWidget& widget) const;
    bool IsVisible(Vector3 worldPoint) const;
    /// The least move that brings the box between `min` and `max`, in the panel's space, inside the clip region less
    /// its softness; for a box that is larger, the least that makes it cover the region.
    Vector2 CalculateConstrainOffset(Vector2 min, Vector2 max) const;

    // Widgets and draw calls. Copy a list before a walk that may change a widget.

    const std::vector<UIWidget*>& GetWidgets() const { return mWidgets; }
    const std::vector<UIDrawCall*>& GetDrawCalls() const { return mDrawCalls; }
    /// Of this panel and all below it.
    int GetAllChildrenDrawCallCount() const;
    /// Whether its last update changed a draw call.
    bool bFoundDCDirtyInPanelUpdate() const { return mFoundDirty; }
    /// Whether baked pictures stand in for some of its draw calls.
    bool IsShowingStatic() const;

    /// Has the widgets sorted and grouped into draw calls anew at the next update.
    void Rebuild() { mRebuild = true; }
    void ParentHasChanged() override;

private:
    friend class UIDrawCall;
    friend class UIWidget;

    void OnEnable() override;
    void OnFrame() override;
    void OnLateFrame() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnInvalidate() override {}
    void OnAnchor() override;

    void ClipHasChanged();
    /// Where the centre of a base region at (0, 0) lies in the parent.
    Vector2 GetRegionOrigin() const;
    Vector4 GetEdgesInParent() const;
    bool Shows(const Transform& space, const Corners& corners) const;

    // UIPanelUpdate.cpp
    static void WaitForPanel(UIWidget& widget);
    static void StopWaiting(UIWidget& widget);
    static void AssignWaitingWidgets();
    static void StepPanels();
    static void AssignRenderQueues();
    static void SortList();
    static void RepeatGeometryUpdate();
    template <class Visit>
    static void ForEachPanel(const Visit& visit);
    template <class Visit>
    void ForEachWidget(const Visit& visit);
    void UpdaetWidgetsRes();
    void UpdateSelf();
    void UpdateLayers();
    void UpdateGeometry();
    bool UpdateWidget(UIWidget& widget, bool resized, bool clipped);
    void RefillDrawCalls();
    void UpdateStaticDraw();
    void UpdateDrawCalls();
    void PlaceDrawCall(UIDrawCall& drawCall) const;

    // UIPanelBatching.cpp
    void AddWidget(UIWidget& widget);
    void RemoveWidget(UIWidget& widget);
    void Renumber(size_t first);
    UIWidget* FindDrawnNeighbour(const UIWidget& widget, int direction) const;
    void FindDrawCall(UIWidget& widget);
    static bool TryMerge(const UIWidget* host, UIWidget& widget);
    void SplitDrawCall(UIWidget& firstToMove);
    void ReleaseDrawCall(UIWidget& widget);
    UIDrawCall& InsertDrawCall(const UIDrawCall* after, const UIWidget& first);
    void RemoveDrawCall(UIDrawCall& drawCall);
    void FillAllDrawCalls();

    int mDepth = 0;
    float mAlpha = 1;
    Clipping mClipping = Clipping::None;
    Vector4 mClipRegion{0, 0, 300, 200};
    Vector2 mClipOffset;
    Vector2 mClipSoftness{4, 4};
    Ref<Texture> mClipTexture;

    std::vector<UIWidget*> mWidgets;
    std::vector<UIDrawCall*> mDrawCalls;
    std::shared_ptr<PanelBaker> mBaker;
    Handle<Camera> mOwnCamera;
    Handle<UIWidget> mPicture;

    bool mRebuild = true;
    bool mResized = true;
    bool mForcedVisible = false;
    bool mWidgetListChanged = false;
    bool mFoundDirty = false;
    int mLayer = -1;
    size_t lastDrawCallNum = 0;
    float dirtyTime = 0;
    uint64_t mVisitedInWalk = 0;
    uint64_t mSeenVersion = 0;
    uint64_t mPlacedVersion = 0;
    Vector2 mSeenScreenSize;
};

}  // namespace ferro
