// The cells, their layout, and which of them have children.

#include "core/BLog.h"
#include "core/LuaScriptMgr.h"
#include "ui/controls/UIDragScrollView.h"
#include "ui/scroll/UIScrollViewSystem.h"
#include "ui/toolkit/UIWidget.h"
#include "ui/toolkit/WexoTools.h"

namespace ferro {
namespace {

constexpr int updateCellCountPerFrame = 1;
constexpr int releaseCellCountPerFrame = 10;
/// How far to the side unbound children wait, in windows.
constexpr float kParkingDistance = 4;
constexpr float kMisplacedSquared = 0.001f;

// The searches below rely on cells that never run backwards.
Vector2 ToCellSize(Vector2 size) {
    const auto sound = [](float length) { return std::isfinite(length) ? std::max(length, 0.f) : 0.f; };
    return {sound(size.x), sound(size.y)};
}

/// The index of the first cell for which `isBefore` no longer holds.
template <class Cells, class Predicate>
int Search(const Cells& cells, const Predicate& isBefore) {
    return static_cast<int>(std::ranges::partition_point(cells, isBefore) - cells.begin());
}

void Place(UIWidget& child, Vector2 position) {
    child.GetTransform().SetLocalPosition({position, 0});
}

// By hand, since the number of arguments is only known now.
void CallWithComponents(const LuaFunction& function, Handle<GameObject> child, int index,
                        const std::vector<Handle<Component>>& components) {
    lua_State* L = LuaScriptMgr::GetState();
    const LuaStackGuard guard(L);
    const int count = 2 + static_cast<int>(components.size());
    ReserveStack(L, count + LUA_MINSTACK);
    LuaState::PushMessageHandler(L);
    const int handler = lua_gettop(L);
    function.PushOnto(L);
    Push(L, child);
    Push(L, index);
    for (const Handle<Component>& component : components) Push(L, component);
    if (lua_pcall(L, count, 0, handler) != 0) LuaState::LogFailedCall(L);
}

}  // namespace

void UIScrollViewSystem::WorkList::Add(int index) {
    if (index >= std::ssize(mListed)) mListed.resize(index + 1);
    if (mListed[index]) return;
    mListed[index] = true;
    mOrder.push_back(index);
}

void UIScrollViewSystem::WorkList::Remove(int index) {
    if (index >= std::ssize(mListed) || !mListed[index]) return;
    mListed[index] = false;
    std::erase(mOrder, index);
}

void UIScrollViewSystem::WorkList::Truncate(int count) {
    if (count >= std::ssize(mListed)) return;
    mListed.resize(count);
    std::erase_if(mOrder, [&](int index) { return index >= count; });
}

int UIScrollViewSystem::WorkList::Take() {
    const int index = mOrder.back();
    mOrder.pop_back();
    mListed[index] = false;
    return index;
}

void UIScrollViewSystem::ResetCellNum(int count) {
    if (count > kMostCells) {
        mCellCountToSet = GetCellCount();
        return BLog::LogError("A scroll list cannot have {0} cells; {1} is the limit", count, kMostCells);
    }
    if (count < 0 || !mTemplateObj || IsBeingDestroyed()) return;
    mCellCountToSet = count;
    if (count == GetCellCount()) return;

    while (!mBoundCells.empty() && *mBoundCells.begin() >= count) Unbind(*mBoundCells.begin());
    for (WorkList* list : {&readyToShow, &readyToHide, &forceShow, &forceUpdate}) list->Truncate(count);
    const int kept = GetCellCount();
    mCellList.resize(count);
    for (int index = kept; index < count; ++index) mCellList[index].size = ToCellSize(cellDefaultSize);
    needRecalCell = true;
}

void UIScrollViewSystem::SetCellHeight(int index, float height) {
    ResetCellNum(mCellCountToSet);
    if (index < 0 || index >= GetCellCount()) return;
    Vector2& size = mCellList[index].size;
    const Vector2 wanted = ToCellSize({size.x, height});
    if (std::exchange(size, wanted) == wanted) return;
    needRecalCell = true;
    UpdateCellIndex(index);
}

void UIScrollViewSystem::UpdateAll() {
    // A cell without a child is filled anyway when it gets one.
    for (const int index : mBoundCells) mCellList[index].forceUpdate = true;
    dirty = true;
}

void UIScrollViewSystem::UpdateCellIndex(int index) {
    if (index >= 0 && index < GetCellCount()) mCellList[index].forceUpdate = dirty = true;
}

void UIScrollViewSystem::ApplyPendingChanges() {
    ResetCellNum(mCellCountToSet);
    ReCalCellList();
}

void UIScrollViewSystem::ReCalCellList() {
    if (!IsReady() || !std::exchange(needRecalCell, false)) return;
    const Vector2 across = mTemplateObj ? Vector2(mTemplateObj->GetTransform().GetLocalPosition()) : mOriClipStartPos;
    const double pageLength = GetLength(GetClipSize());
    // In a long list a float would drift by whole cells.
    double covered = 0;
    maxPage = 0;
    for (Cell& cell : mCellList) {
        const float length = GetLength(cell.size);
        const auto centre = static_cast<float>(minBounds + covered + length / 2);
        cell.position = IsVertical() ? Vector2(across.x, -centre) : Vector2(centre, across.y);
        maxPage = static_cast<float>(covered / pageLength);
        cell.page = ToInteger(maxPage);
        covered += length;
    }
    maxBounds = static_cast<float>(minBounds + covered);
}

int UIScrollViewSystem::FindLeadingCell() const {
    const float clipEdge = ToOffset(GetClipPosition()) - GetLength(GetClipHalfSize());
    return Search(mCellList, [&](const Cell& cell) { return GetLeadingEdge(cell) < clipEdge; });
}

int UIScrollViewSystem::GetFirstCellIndex() {
    if (!IsReady()) return 0;
    ReCalCellList();
    const int index = FindLeadingCell();
    return index < GetCellCount() ? index : 0;
}

bool UIScrollViewSystem::OverlapsClip(const Cell& cell) const {
    const Vector2 gap = glm::abs(cell.position - GetClipPosition()) - GetClipHalfSize() - cell.size / 2.f;
    return gap.x < 0 && gap.y < 0;
}

void UIScrollViewSystem::WrapContent() {
    // Cleared first, so that a refresh which a script asks for from inside this pass is not lost.
    dirty = false;
    ReCalCellList();
    if (mCellList.empty()) return;
    needPreLoadCell || (checkType == CheckType::ByPage && !IsSettling()) ? QueueByPage() : QueueByVisibility();
    WorkOffQueues();
    dirty |= !readyToShow.IsEmpty() || !readyToHide.IsEmpty();
    firstWrap = false;
    mClipMoveCallBack();
}

// Both rules queue from the last cell to the first, so that the first is served first.
void UIScrollViewSystem::QueueByPage() {
    const float travelled = ToOffset(GetClipPosition() - mOriClipStartPos);
    const float NowPage = std::clamp(travelled / GetLength(GetClipSize()), 0.f, maxPage);
    const int first = Search(mCellList, [&](const Cell& cell) { return cell.page < NowPage - pageInRange; });
    const int end = Search(mCellList, [&](const Cell& cell) { return cell.page <= NowPage + pageInRange; });
    for (int index = end - 1; index >= first; --index) QueueWanted(index);

    for (const int index : mBoundCells) {
        const Cell& cell = mCellList[index];
        const bool isFar = cell.page < NowPage - pageOutRange || cell.page > NowPage + pageOutRange;
        if (isFar && !cell.forceUpdate && (index < first || index >= end)) readyToHide.Add(index);
    }
}

void UIScrollViewSystem::QueueByVisibility() {
    const float centre = ToOffset(GetClipPosition()), half = GetLength(GetClipHalfSize());
    const int first = Search(mCellList, [&](const Cell& cell) { return GetTrailingEdge(cell) <= centre - half; });
    const int end = Search(mCellList, [&](const Cell& cell) { return GetLeadingEdge(cell) < centre + half; });
    for (int index = end - 1; index >= first; --index) {
        if (OverlapsClip(mCellList[index])) QueueWanted(index);
    }

    for (const int index : mBoundCells) {
        const Cell& cell = mCellList[index];
        if (!cell.forceUpdate && !OverlapsClip(cell)) readyToHide.Add(index);
    }
}

void UIScrollViewSystem::QueueWanted(int index) {
    const Cell& cell = mCellList[index];
    // It may have come back before its turn, and would leave a hole.
    readyToHide.Remove(index);
    if (!cell.node) {
        if (!forceShowVisibleCell || !OverlapsClip(cell)) return readyToShow.Add(index);
        readyToShow.Remove(index);
        return forceShow.Add(index);
    }
    if (cell.forceUpdate || !cell.node->widget) return forceUpdate.Add(index);
    const Vector3 error = cell.node->widget->GetTransform().GetLocalPosition() - Vector3(cell.position, 0);
    if (glm::dot(error, error) > kMisplacedSquared) Place(*cell.node->widget, cell.position);
}

void UIScrollViewSystem::WorkOffQueues() {
    for (int i = 0; i < releaseCellCountPerFrame && !readyToHide.IsEmpty(); ++i) Unbind(readyToHide.Take());

    const bool hasForcedWork = !forceShow.IsEmpty() || !forceUpdate.IsEmpty();
    while (!forceShow.IsEmpty()) Bind(forceShow.Take());
    while (!forceUpdate.IsEmpty()) Bind(forceUpdate.Take());
    if (hasForcedWork) return;
    for (int i = 0; i < updateCellCountPerFrame && !readyToShow.IsEmpty(); ++i) Bind(readyToShow.Take());
}

void UIScrollViewSystem::Bind(int index) {
    if (!mCellList[index].node || !mCellList[index].node->widget) {
        std::unique_ptr<ChildNode> node = TakeFreeNode();
        // Activating a child can run scripts.
        if (!node || index >= GetCellCount()) return GiveBack(std::move(node));
        mCellList[index].node = std::move(node);
        mBoundCells.insert(index);
    }
    Cell& cell = mCellList[index];
    cell.forceUpdate = false;
    UIWidget& child = *cell.node->widget;
    Place(child, cell.position);
    child.SetName(std::to_string(index));
    child.SetWidth(ToInteger(cell.size.x));
    child.SetHeight(ToInteger(cell.size.y));
    if (onUPdateItem) CallWithComponents(onUPdateItem, child.GetGameObject(), index, cell.node->table);
}

void UIScrollViewSystem::Unbind(int index) {
    mBoundCells.erase(index);
    GiveBack(std::move(mCellList[index].node));
}

std::unique_ptr<UIScrollViewSystem::ChildNode> UIScrollViewSystem::TakeFreeNode() {
    std::unique_ptr<ChildNode> node;
    while (!mFreeCellItemList.empty() && !(node && node->widget)) {
        node = std::move(mFreeCellItemList.back());
        mFreeCellItemList.pop_back();
    }
    if (!node || !node->widget) return InitGameObject();
    node->widget->GetGameObject().SetActive(true);
    return node->widget ? std::move(node) : nullptr;
}

std::unique_ptr<UIScrollViewSystem::ChildNode> UIScrollViewSystem::InitGameObject() {
    if (!mTemplateObj || !mTemplateObj->GetComponent<UIWidget>() || !IsReady()) return {};
    const Handle<GameObject> clone = Instantiate(*mTemplateObj, GetTransform());
    clone->GetOrAddComponent<UIDragScrollView>();
    WexoTools::AddWidgetCollider(*clone);

    auto node = std::make_unique<ChildNode>(clone->GetComponent<UIWidget>());
    clone->SetName("FreeCell");
    for (const auto& [name, typeName] : Dic) {
        Transform& root = clone->GetTransform();
        const Handle<Transform> part = name == root.GetName() ? Handle<Transform>(root) : root.FindDescendant(name);
        if (part) node->table.push_back(part->GetGameObject().GetComponent(typeName));
    }
    clone->SetActive(true);
    return node->widget ? std::move(node) : nullptr;
}

void UIScrollViewSystem::GiveBack(std::unique_ptr<ChildNode> node) {
    if (!node || !node->widget || !IsReady()) return;
    const Vector2 aside = GetClipSize() * (IsVertical() ? Vector2(1, 0) : Vector2(0, 1));
    node->widget->SetName("FreeCell");
    Place(*node->widget, mOriClipStartPos - kParkingDistance * aside);
    mFreeCellItemList.push_back(std::move(node));
}

void UIScrollViewSystem::PreloadFreeNodes(int count) {
    if (count < 0 || count > kMostPreloadedNodes) return BLog::LogError("Invaild args for PreloadFreeNodes!");
    for (auto missing = count - std::ssize(mFreeCellItemList); missing > 0; --missing) GiveBack(InitGameObject());
}

}  // namespace ferro
