#pragma once

#include <set>

#include "platform/binding/LuaValue.h"
#include "platform/engine/scene/Behaviour.h"
#include "ui/controls/UIScrollTarget.h"
#include "ui/scroll/ScrollViewRenderer.h"

namespace ferro {

class UIPanel;
class UIWidget;

/// A list of any number of cells, shown through a few copies of a template that are bound to the cells near its window.
///
/// The cells lie some screens away from the window, and never move. Scrolling moves the clip, a rectangle of the
/// window's size, over them; a ScrollViewRenderer shows in the window what lies under the clip.
///
/// The script functions may change the list, or destroy it.
class UIScrollViewSystem final : public FerroBehaviour, public UIScrollTarget {
    FERRO_OBJECT(UIScrollViewSystem, FerroBehaviour);

public:
    enum class Movement { Horizontal = 0, Vertical = 1 };
    /// Which cells get children: those under the clip, or those of the pages around it. A page is as long as the
    /// window.
    enum class CheckType { ByVisible = 0, ByPage = 1 };
    /// Whether a drag may pull the list beyond its ends.
    enum class MovemenType { Elastic = 0, Clamped = 1 };

    /// Greater counts are refused with an error.
    static constexpr int kMostCells = 5'000'000;
    static constexpr int kMostPreloadedNodes = 10'000;

    /// Has all lists set up anew at the next fixed step.
    static inline bool ScreenSizeDirty = false;

    /// On a new object "UIScrollView". `v_size` is the window's size and `c_size` a cell's, or zeros for the
    /// template's. `updateFunc` fills a child: it gets the object, the cell's index and the components that `dic`
    /// names, as in "Icon|UISprite:Name|UILabel". Throws for a malformed `dic`, and for a template without a widget.
    static Handle<UIScrollViewSystem> Create(Handle<GameObject> parent, Vector2 v_size, Vector2 c_size, int c_num,
                                             Movement moveMent, Handle<GameObject> templateObj, LuaFunction updateFunc,
                                             std::string_view dic, float cameraOrthographicSize);

    /// Steps every enabled list.
    static void UpdateAllScrollView();
    /// Sets every enabled list up for the screen as it is now.
    static void AdaptAllScrollView();

    CheckType checkType = CheckType::ByPage;
    /// Cells get children within so many pages of the current one, and lose them beyond the second number.
    int pageInRange = 2;
    int pageOutRange = 4;
    /// The cells under the clip are bound at once, and not one a frame.
    bool forceShowVisibleCell = false;
    /// Pages count from the start, and not only once the list has settled.
    bool needPreLoadCell = false;
    /// A fling ends at the edge of a cell.
    bool autoDock = true;
    MovemenType movementType = MovemenType::Elastic;
    /// A list at rest keeps its picture instead of drawing it again.
    bool rtCacheEnabled = true;

    // Cells: UIScrollViewSystemCells.cpp

    int GetCellCount() const { return static_cast<int>(mCellList.size()); }
    /// Takes effect at the next update or move.
    void SetCellCount(int count) { mCellCountToSet = count; }
    /// Takes effect now, but binds no new cell by itself: follow it with UpdateAll.
    void ResetCellNum(int count);
    void SetCellHeight(int index, float height);
    /// These two have bound cells filled again.
    void UpdateAll();
    void UpdateCellIndex(int index);
    /// Of the first cell whose leading edge the clip has not passed; 0 without one.
    int GetFirstCellIndex();
    /// Makes children until so many are unbound.
    void PreloadFreeNodes(int count);
    /// Called after each pass over the cells.
    void SetClipMoveCallBack(LuaFunction callback) { mClipMoveCallBack = std::move(callback); }

    // Moves: UIScrollViewSystemMoves.cpp

    /// These three replace a running move. They jump when forced, and in the list's first frames.
    void MoveTo(int index, bool force = false);
    void MoveToMin(bool force = false);
    void MoveToMax(bool force = false);
    /// These three do nothing while a move runs. The distance is the clip's, along x or y.
    void ScrollNext();
    void ScrollPrevious();
    void ScrollDistance(float distance);
    void ForceToStop(bool stillCallBack);
    void SetMoveStopCallBack(LuaFunction callback) { mMoveStopCallBack = std::move(callback); }
    /// Called at each release, with how far from its start the fling will leave the clip, along x or y.
    void SetOnReleaseCallBack(LuaFunction callback) { mOnRelease = std::move(callback); }

    void Press(bool pressed) override;
    void OnDragStart() override;
    void Drag(Vector2 delta) override;
    void OnDragEnd() override { mDragging = false; }

    // Looks.

    int GetDepth() const;
    void SetDepth(int depth);
    /// Fades the picture out towards the window's edges, each over that share of it.
    void OpenBorderTransparent(float top, float down, float left, float right);

    // Only stored, for the scripts.
    int GetRtCacheBackoffSectionNum() const { return rtCacheBackoffSectionNum; }
    void SetRtCacheBackoffSectionNum(int count) { rtCacheBackoffSectionNum = std::max(count, 1); }
    float GetRtCacheBackoffTime() const { return rtCacheBackoffTime; }
    void SetRtCacheBackoffTime(float seconds) { rtCacheBackoffTime = seconds > 0 ? seconds : kDefaultBackoffTime; }
    float GetRtCacheFirstDelay() const { return rtCacheFirstDelay; }
    void SetRtCacheFirstDelay(float seconds) { rtCacheFirstDelay = std::max(seconds, 0.f); }

private:
    static constexpr float kDefaultBackoffTime = 0.033f;

    struct ChildNode {
        Handle<UIWidget> widget;
        std::vector<Handle<Component>> table;  ///< What the lookup table found on it.
    };

    struct Cell {
        Vector2 size;
        Vector2 position;  ///< Of its centre.
        std::unique_ptr<ChildNode> node;
        int page = 0;
        bool forceUpdate = true;
    };

    /// The name of an object in a child, and the type of the component to take from it.
    struct kvPaire {
        std::string key;
        std::string value;
    };

    /// Indices of cells, each at most once; last in, first out.
    class WorkList {
    public:
        bool IsEmpty() const { return mOrder.empty(); }
        void Add(int index);
        void Remove(int index);
        /// Removes those that are not below `count`.
        void Truncate(int count);
        int Take();

    private:
        std::vector<int> mOrder;
        std::vector<bool> mListed;
    };

    // UIScrollViewSystem.cpp
    void OnCreate() override;
    void OnEnable() override;
    void OnFixedStep() override;
    void OnFrame() override;
    void OnDisable() override;
    void OnDestroy() override;

    void ParseLookupTable(std::string_view dic);
    void Init();
    void CreateClip(const UIPanel& panel);
    void Adapt();
    void Update();
    bool NeedsRendering();
    /// Set up, and none of its parts destroyed since.
    bool IsReady() const { return mClipWidget && !IsBeingDestroyed(); }
    bool IsSettling() const;

    // An offset is a place along the list: it grows towards the end, so it is x, or minus y.
    bool IsVertical() const { return mMovement != Movement::Horizontal; }
    float ToOffset(Vector2 point) const { return IsVertical() ? -point.y : point.x; }
    /// Turns a distance along x or y into one along the list, and back.
    float Flip(float distance) const { return IsVertical() ? -distance : distance; }
    float GetLength(Vector2 size) const { return IsVertical() ? size.y : size.x; }
    float GetLeadingEdge(const Cell& cell) const { return ToOffset(cell.position) - GetLength(cell.size) / 2; }
    float GetTrailingEdge(const Cell& cell) const { return ToOffset(cell.position) + GetLength(cell.size) / 2; }
    Vector2 GetClipPosition() const;
    void SetClipPosition(Vector2 position);
    Vector2 GetClipSize() const;
    /// Rounded down.
    Vector2 GetClipHalfSize() const { return glm::floor(GetClipSize() / 2.f); }

    // UIScrollViewSystemCells.cpp
    void ApplyPendingChanges();
    void ReCalCellList();
    /// The cell count when there is none.
    int FindLeadingCell() const;
    bool OverlapsClip(const Cell& cell) const;
    void WrapContent();
    void QueueByPage();
    void QueueByVisibility();
    void QueueWanted(int index);
    void WorkOffQueues();
    void Bind(int index);
    void Unbind(int index);
    std::unique_ptr<ChildNode> TakeFreeNode();
    std::unique_ptr<ChildNode> InitGameObject();
    void GiveBack(std::unique_ptr<ChildNode> node);

    // UIScrollViewSystemMoves.cpp
    /// Brings the cells up to date. False when there are none to move over.
    bool PrepareMove();
    // The clip's offsets at the two ends of a list that has cells.
    float GetStartOffset() const;
    float GetEndOffset() const;
    /// How far the clip can go from its start; not positive when the list fits into the window.
    float GetTravel() const;
    bool Fits() const { return GetTravel() <= 0; }
    bool IsAtStart() const { return ToOffset(GetClipPosition()) <= GetStartOffset(); }
    bool IsAtEnd() const { return ToOffset(GetClipPosition()) >= GetEndOffset(); }
    void StartMove(float duration);
    void StartQuickMove(float offset, bool force);
    void StepMove();
    void SampleDragSpeed();
    void DragClamped(Vector2 delta);
    void Release();
    void DockWithCell();
    void AutoDock();

    Movement mMovement = Movement::Vertical;
    Vector2 cellDefaultSize;
    Handle<GameObject> mTemplateObj;
    std::vector<kvPaire> Dic;
    float cameraOrthographicSize = 1;
    LuaFunction onUPdateItem, mClipMoveCallBack, mMoveStopCallBack, mOnRelease;

    bool mSetUp = false;
    int initFrameCount = 0;
    Handle<UIPanel> mPanel;
    Handle<UIWidget> mClipWidget;
    Vector2 mOriClipStartPos;
    ScrollViewRenderer mRenderer;
    int rtCacheBackoffSectionNum = 60;
    float rtCacheBackoffTime = kDefaultBackoffTime;
    float rtCacheFirstDelay = 0;

    std::vector<Cell> mCellList;
    int mCellCountToSet = 0;
    /// The cells that have a child, from the last to the first.
    std::set<int, std::greater<>> mBoundCells;
    std::vector<std::unique_ptr<ChildNode>> mFreeCellItemList;
    WorkList readyToShow, readyToHide, forceShow, forceUpdate;
    /// The offsets at which the first cell begins and the last ends.
    float minBounds = 0, maxBounds = 0;
    float maxPage = 0;
    bool dirty = true;
    bool needRecalCell = false;
    bool firstWrap = true;

    // Distances and speeds are along x or y.
    bool mShouldMove = false;
    bool needDock = false;
    bool mDragging = false;
    double moveStart = 0;
    Vector2 moveStartPos;
    float moveDistance = 0;
    float tweenDuration = 1;
    float mMoveSpeed = 0;
    Vector2 mLastTouchPos;
    Vector2 mLastClipPos;
};

}  // namespace ferro
