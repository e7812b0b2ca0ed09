#pragma once

#include "platform/binding/LuaValue.h"
#include "platform/engine/render/Material.h"
#include "ui/toolkit/UIGeometry.h"
#include "ui/toolkit/UIRect.h"

namespace ferro {

class UIDrawCall;
class UIPanel;

enum class WidgetType { Widget = 0, Sprite = 1, Label = 2, Texture = 3, Polygon = 4, Particle = 5, MeshText = 6 };

/// A rectangle with a size, a pivot, a colour and a depth, drawn by the nearest panel above it. The plain widget draws
/// nothing; a kind that does overrides GetWidgetType, OnFill, and GetMaterial or the texture and shader.
class UIWidget : public UIRect {
    FERRO_OBJECT(UIWidget, UIRect);

public:
    enum class Pivot { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

    using HitCheck = std::function<bool(Vector3 worldPoint)>;
    using OnDimensionsChanged = std::function<void()>;
    using OnPostFillCallback = std::function<void(UIWidget& widget, UIGeometry& geometry)>;
    using OnRenderCallback = std::function<void(Material& material)>;

    /// The share of the screen's height that one unit of a widget spans while it follows in 3D.
    static inline float sizeofThreeDElement = 0.5f;

    /// On a new object "Widget". Without a parent it also logs the script stack.
    static Handle<UIWidget> Create(Handle<GameObject> parent);

    /// Whether the box collider beside it follows its size.
    bool autoResizeBoxCollider = false;
    bool hideIfOffScreen = false;
    /// False keeps its draw call out of the panel's baked pictures.
    bool canDynamicBatch = true;
    /// Free for its users.
    int LogicTag = 0;

    /// After its size, pivot or place in the panel has changed, from the panel's update.
    OnDimensionsChanged onChange;
    OnPostFillCallback onPostFill;
    /// With the draw call's material, before a camera draws it. Set it before the geometry is next filled.
    OnRenderCallback onRender;
    /// Lets an event camera refuse a hit on the collider.
    HitCheck hitCheck;
    std::function<void(bool visible)> onVisibleChange;
    /// These two are told of a new draw call, or of its loss, as soon as the panel's lists are whole again.
    std::function<void(Handle<UIDrawCall>)> onDrawCallChanged;
    LuaFunction OnDrawCallback;

    virtual WidgetType GetWidgetType() const { return WidgetType::Widget; }

    // Size and place.

    virtual int GetWidth() const { return mWidth; }
    virtual int GetHeight() const { return mHeight; }
    /// Never below the minimum. An anchored widget's offsets change to match.
    virtual void SetWidth(int width);
    virtual void SetHeight(int height);
    /// Both at once, leaving the anchors as they are.
    void SetDimensions(int width, int height);
    virtual int GetMinWidth() const { return 2; }
    virtual int GetMinHeight() const { return 2; }
    virtual Vector2 GetLocalSize() const;
    /// From the bottom left corner, in the parent's space.
    void SetRect(float x, float y, float width, float height) override;
    /// Rounds the position and makes the scale 1. A kind with a natural size takes that too.
    virtual void MakePixelPerfect();

    Pivot GetPivot() const { return mPivot; }
    /// Moves the object so that the rectangle stays where it is.
    void SetPivot(Pivot pivot);
    /// Leaves the object where it is.
    void SetRawPivot(Pivot pivot);
    /// From (0, 0) at the bottom left to (1, 1).
    static Vector2 OffsetOf(Pivot pivot);
    Vector2 GetPivotOffset() const { return OffsetOf(mPivot); }

    Corners GetLocalCorners() const override;
    /// In pixels, through the root's camera; zeros without one.
    Corners GetScreenCorners() const;
    /// The part of the rectangle that is drawn, as shares of it: left, bottom, right, top.
    Vector4 GetDrawRegion() const { return mDrawRegion; }
    void SetDrawRegion(Vector4 region);
    /// The edges of what is drawn, in its own space: left, bottom, right, top.
    virtual Vector4 GetDrawingDimensions() const;
    /// The widths of the edges that do not stretch: left, bottom, right, top.
    virtual Vector4 GetBorder() const { return {}; }
    virtual void SetBorder(Vector4 /*border*/) {}
    /// Fits the box collider beside it, if there is one.
    void ResizeCollider();

    // Looks.

    Color GetColor() const { return mColor; }
    void SetColor(Color color);
    float GetAlpha() const override { return mColor.a; }
    /// Overwrites the alpha of its vertices and of those below it, without filling them again.
    void SetAlpha(float alpha) override;
    /// The colour with the final alpha: what OnFill gives its vertices.
    Color GetDrawingColor() const { return mColor.WithAlpha(GetFinalAlpha()); }

    virtual int GetDepth() const { return mDepth; }
    virtual void SetDepth(int depth);

    /// Call RebindPanel when the answer of one of these three changes. Texture and shader default to the material's;
    /// where they differ from it, they are what is drawn with. The setters log an error unless they are overridden.
    virtual Ref<Material> GetMaterial() const { return {}; }
    virtual Ref<Texture> GetMainTexture() const;
    virtual Ref<Shader> GetShader() const;
    virtual void SetMaterial(Ref<Material> material);
    virtual void SetMainTexture(Ref<Texture> texture);
    virtual void SetShader(Ref<Shader> shader);

    /// Enabled, not faded out, and not outside what its panel shows.
    bool IsVisible() const { return mVisibleByAlpha && mVisibleByPanel && WidgetActived(); }
    bool HasVertices() const { return mGeometry.HasVertices(); }
    const UIGeometry& GetGeometry() const { return mGeometry; }

    /// Has the geometry filled again at the next panel update.
    virtual void MarkAsChanged() { mChanged = true; }
    /// The same, but a central update that is running goes back for it: for geometry that another widget's fill has
    /// spoilt, as when a font's texture is rebuilt.
    void RefillThisFrame();
    bool IsMarkedAsChanged() const { return mChanged; }

    // Its panel and its draw call.

    Handle<UIPanel> GetPanel() const;
    /// Joins the nearest panel above, or waits for one. It does nothing for a disabled widget.
    void CreatePanel();
    /// Joins it now, started or not. True when the widget has a panel.
    bool FindPanel();
    /// Leaves its panel and looks for one anew: for a widget that has been put under another parent.
    void ResetPanel();
    /// Takes its place in the panel again, so that it gets a draw call that suits its material. It may be called from
    /// inside OnFill, and then asks for no further fill.
    void RebindPanel();
    void ParentHasChanged() override;

    Handle<UIDrawCall> GetDrawCall() const;
    /// Keeps the draw calls' lists of widgets in order, and has both refilled.
    void SetDrawCall(Handle<UIDrawCall> drawCall);
    /// The order of drawing: by depth, then by material. Answers -1, 0 or 1.
    static int PanelCompareFunc(const UIWidget& left, const UIWidget& right);
    /// Whether `other` may join this widget's draw call: by default, when material, texture and shader are the same.
    virtual bool CanMergeDc(const UIWidget& other) const;

    // Following.

    /// Keeps the widget over a scene object: projected onto the UI, or with `threeD` as a billboard in the scene.
    void SetFollowTarget(Handle<Transform> target, bool threeD);
    bool IsFollowing() const { return enableFollow; }
    bool threeDMode = false;

    // Hooks of widgets that load what they show.

    /// Every frame, before any widget is stepped.
    virtual void UpdateRes() {}
    /// Gives up what has been loaded. Destruction calls it.
    virtual void OnRelease() {}

protected:
    /// Appends the quads to the emptied `geometry`. It is called only while the widget is visible and has a shader.
    virtual void OnFill(UIGeometry& /*geometry*/) {}
    /// Asked before each fill; OnFill finds the answer in `geometry.channels`.
    virtual ExtraChannels GetExtraChannels() const { return {}; }
    /// Calls onPostFill. For OnFill, at the point where its vertices may be changed.
    void PostFill(UIGeometry& geometry);
    /// Every frame, before the geometry is updated.
    virtual void OnUpdate() {}
    /// The widget has joined the draw call of `host`, whose CanMergeDc agreed. One with another material takes the
    /// host's here, without rebinding.
    virtual void OnMerged(const UIWidget& /*host*/) {}

    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnAnchor() override;

    // A kind that writes these itself calls MarkAsChanged, unless it is inside OnFill.
    int mWidth = 100;
    int mHeight = 100;
    Pivot mPivot = Pivot::Center;

private:
    friend class UIDrawCall;
    friend class UIPanel;

    /// While one exists, the callbacks for changed draw calls wait: they may run scripts, which may destroy anything.
    class DrawCallEdit {
    public:
        DrawCallEdit();
        DrawCallEdit(const DrawCallEdit&) = delete;
        ~DrawCallEdit();
    };

    void OnInvalidate() final { mChanged = true; }
    void RemoveFromPanel();
    void NotifyDrawCallChanged();
    void Resize(int width, int height);
    Vector4 GetLocalEdges() const;
    Vector4 GetEdgesInParent() const;
    void SetEdgesInParent(Vector4 edges);
    /// Inserts behind all that do not come later, and answers where.
    static size_t InsertInOrder(std::vector<UIWidget*>& widgets, UIWidget& widget);

    // The steps of the panel's update, in their order.
    void UpdateSelf(int frame);
    void UpdateFollowTarget();
    void ReChangeAlpha();
    /// True when the widget may have moved or changed its size.
    bool UpdateTransform();
    void UpdateVisibility(bool byAlpha, bool byPanel);
    /// True when its draw call must be refilled.
    bool UpdateGeometry();
    bool Refill();

    Color mColor = Color::White();
    int mDepth = 0;
    Vector4 mDrawRegion{0, 0, 1, 1};

    // The panel and the draw call clear these when they let go of the widget.
    UIPanel* mPanel = nullptr;
    UIDrawCall* mDrawCall = nullptr;
    int index = -1;  ///< In the panel's list.
    bool mWaitsForPanel = false;

    bool mChanged = true;
    bool mMoved = true;
    bool mAlphaChanged = false;
    bool mFilling = false;
    bool mNoticeDue = false;
    bool mVisibleByAlpha = true;
    bool mVisibleByPanel = true;
    bool enableFollow = false;
    float mSeenAlpha = 1;
    uint64_t mSeenVersion = 0;
    Vector4 mSeenEdges;
    Matrix4x4 mLocalToPanel;
    Handle<Transform> mFollowTarget;
    UIGeometry mGeometry;
};

}  // namespace ferro
