#pragma once

#include <functional>
#include <memory>

#include "platform/engine/scene/Behaviour.h"
#include "platform/engine/scene/GameObject.h"
#include "ui/toolkit/WexoMath.h"

namespace ferro {

class Camera;
class UIRoot;
template <class T, class Owner>
class FieldList;

/// Base of widgets and panels: a rectangle whose edges can be tied to other objects, and whose alpha multiplies that
/// of the rectangles below it. It has no per-frame callback: the panels step it.
///
/// A class that overrides one of the engine's callbacks, or OnInit, calls that of its base.
class UIRect : public FerroBehaviour {
    FERRO_OBJECT(UIRect, FerroBehaviour);

public:
    enum class AnchorType { None = 0, Unified = 1, Advanced = 2 };
    enum class AnchorUpdate { OnEnable = 0, OnUpdate = 1, OnStart = 2 };
    enum Side { kLeft, kRight, kBottom, kTop };

    /// Ties one edge to a rectangle, to what a camera sees, or to the position of any other object.
    struct AnchorPoint {
        Handle<Transform> target;
        float relative = 0;  ///< 0 for the target's left or bottom edge, 1 for its right or top edge.
        int absolute = 0;    ///< Added to that.

        static void Describe(FieldList<AnchorPoint, AnchorPoint>& fields);
    };

    /// At or below this final alpha nothing is drawn.
    static constexpr float kInvisibleAlpha = 0.001f;

    /// Destruction drops the anchor points whose target is gone.
    static inline bool autoClearAnchor = false;

    /// With None the anchors are ignored.
    AnchorType anchorType = AnchorType::None;
    /// Enabling an anchored rectangle turns OnUpdate into OnEnable.
    AnchorUpdate updateAnchors = AnchorUpdate::OnUpdate;
    /// Called once, at destruction.
    std::function<void()> OnDestroyCallback;
    /// The last answer of PrintTransformPath.
    std::string transformPath;

    /// Never null: a missing one is made. Scripts may hold and share anchor points.
    const std::shared_ptr<AnchorPoint>& GetAnchor(Side side);
    void SetAnchor(Side side, std::shared_ptr<AnchorPoint> anchor) { this->*AnchorField(side) = std::move(anchor); }
    /// Ties all four edges to the same edges of `target`, with these offsets.
    void AnchorTo(Handle<Transform> target, int left = 0, int bottom = 0, int right = 0, int top = 0);
    bool IsAnchoredHorizontally() const { return IsAnchoredAt(kLeft) || IsAnchoredAt(kRight); }
    bool IsAnchoredVertically() const { return IsAnchoredAt(kBottom) || IsAnchoredAt(kTop); }
    virtual bool CanBeAnchored() const { return true; }

    /// Lays the rectangle out now.
    void UpdateAnchors();
    /// Has it laid out at its next step.
    void ResetAnchors();
    /// Lays it out, after its targets, if that is due in this frame.
    void UpdateRectAnchors(int frame);

    virtual float GetAlpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;
    /// Its own alpha times that of the rectangles above it. Always up to date, and cheap.
    float GetFinalAlpha() const { return mAlphaEpoch == gAlphaEpoch ? mFinalAlpha : CalculateFinalAlpha(); }

    virtual Corners GetLocalCorners() const = 0;
    Corners GetWorldCorners() const;
    /// The box around the corners in the space of `relativeTo`, or of the world: left, bottom, right, top.
    Vector4 GetSides(const Transform* relativeTo) const;
    virtual void SetRect(float x, float y, float width, float height) = 0;

    /// True from enabling until disabling.
    bool WidgetActived() const { return IsActiveAndEnabled(); }
    bool HasStarted() const { return mStarted; }
    /// The nearest rectangle on an ancestor, or for a widget the panel beside it.
    Handle<UIRect> GetParentRect() const;
    Handle<UIRoot> GetRoot() const;
    /// The camera that shows it.
    Handle<Camera> GetAnchorCamera() const;

    /// Has the geometry filled again; with `includeChildren` also that of all rectangles below.
    void Invalidate(bool includeChildren);
    /// Looks for its parent and its panel again. A step notices a new parent by itself; this makes it count at once.
    virtual void ParentHasChanged();

    /// The names down to this object, joined with "->": six ancestors at most, or all.
    const std::string& PrintTransformPath(bool allAncestors = false);

protected:
    UIRect() = default;

    void OnCreate() override;
    void OnEnable() override;
    /// A second call does not run OnInit again.
    void OnStart() override;
    void OnDestroy() override;

    /// At the start, and at each later enabling.
    virtual void OnInit() {}
    /// What Invalidate does to one rectangle. It must not change the scene.
    virtual void OnInvalidate() = 0;
    /// Moves and sizes the rectangle to fit its anchors.
    virtual void OnAnchor() = 0;

    /// Call it whenever GetAlpha's answer changes.
    static void AlphaHasChanged() { ++gAlphaEpoch; }
    /// Runs ParentHasChanged if this object or an ancestor has been given another parent.
    void NoticeNewParent();

    bool AreAnchorsDue() const { return mAnchorsDue; }
    bool IsAnchoredAt(Side side) const;
    /// Where the anchors put the edges, in the space of `space`: left, bottom, right, top. An edge without an anchor
    /// is that of `current`.
    Vector4 GetAnchoredEdges(const Transform* space, Vector4 current) const;
    /// Changes the anchors' offsets, along the given axes, so that they put the edges there.
    void FitAnchorsTo(const Transform* space, Vector4 edges, bool horizontal = true, bool vertical = true);

private:
    static std::shared_ptr<AnchorPoint> UIRect::*AnchorField(Side side);

    float CalculateFinalAlpha() const;
    void ForgetParentsBelow();
    void CheckAncestry() const;
    float GetTargetEdge(Side side, const Transform* space) const;
    void LayOut(int frame);
    void ClearAnchor();

    static inline uint64_t gAlphaEpoch = 1;

    std::shared_ptr<AnchorPoint> mLeftAnchor, mRightAnchor, mBottomAnchor, mTopAnchor;
    int mAnchorFrame = -1;
    bool mAnchorsDue = true;
    bool mLayingOut = false;
    bool mStarted = false;

    mutable bool mParentKnown = false;
    mutable bool mReparented = false;
    mutable Handle<UIRect> mParentRect;
    mutable uint64_t mAncestry = 0;  ///< A hash of the ancestors, as of this version of the transform:
    mutable uint64_t mAncestryVersion = 0;
    mutable uint64_t mAlphaEpoch = 0;
    mutable float mFinalAlpha = 1;
};

}  // namespace ferro
