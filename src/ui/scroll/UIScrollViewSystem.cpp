// A list's making, its set-up and its frame.

#include "ui/scroll/UIScrollViewSystem.h"

#include "platform/engine/base/EngineLog.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/base/Text.h"
#include "platform/engine/base/Time.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/scene/Describe.h"
#include "ui/controls/UIScrollView.h"
#include "ui/toolkit/UICamera.h"
#include "ui/toolkit/UIPanel.h"
#include "ui/toolkit/UIRoot.h"
#include "ui/toolkit/UIWidget.h"
#include "ui/toolkit/WexoMath.h"
#include "ui/toolkit/WexoTools.h"
#include "ui/widgets/UIDepthHelper.h"

namespace ferro {
namespace {

/// How far the cells lie from the window, in heights of the screen.
constexpr float kContentDistance = 5;
constexpr int kPreloadedNodes = 4;
constexpr int justFrameCount = 30;
/// Of the panel until the set-up has put the picture in its place, or when the set-up cannot.
constexpr Vector2 kClipSoftness{4, 4};

struct Lists {
    std::vector<Handle<UIScrollViewSystem>> scrollViewList;
    std::vector<Handle<UIScrollViewSystem>> walked;
};

// On a copy: scripts make and destroy lists meanwhile.
void ForEachList(void (UIScrollViewSystem::*step)()) {
    Lists& lists = Immortal<Lists>();
    lists.walked = lists.scrollViewList;
    for (const Handle<UIScrollViewSystem>& list : lists.walked) {
        if (list && list->IsActiveAndEnabled()) Guarded("scroll list", [&] { std::invoke(step, *list); });
    }
}

/// The child keeps its place relative to the new parent. The way through the world loses it under a window of scale
/// 0; the way through the common ancestor does not.
void MoveUnderKeepingPose(Transform& child, Transform& parent) {
    const Matrix4x4 relative = WexoMath::GetRelativeMatrix(&child, &parent);
    // The world rotation that this keeps needs no scale.
    child.SetParent(parent);
    const Quaternion rotation = child.GetLocalRotation();
    const glm::mat3 unrotated = glm::mat3_cast(glm::conjugate(rotation)) * glm::mat3(relative);
    child.SetLocalPose(Vector3(relative[3]), rotation, {unrotated[0][0], unrotated[1][1], unrotated[2][2]});
}

}  // namespace

FERRO_DESCRIBE(UIScrollViewSystem) {
    type.Field<&UIScrollViewSystem::mMovement>("movement")
        .Field<&UIScrollViewSystem::mTemplateObj>("template")
        .Field<&UIScrollViewSystem::cellDefaultSize>("cellSize")
        .Field<&UIScrollViewSystem::mCellCountToSet>("cellCount")
        .Field<&UIScrollViewSystem::checkType>("checkType")
        .Field<&UIScrollViewSystem::pageInRange>("pageInRange")
        .Field<&UIScrollViewSystem::pageOutRange>("pageOutRange")
        .Field<&UIScrollViewSystem::forceShowVisibleCell>("forceShowVisibleCell")
        .Field<&UIScrollViewSystem::needPreLoadCell>("needPreLoadCell")
        .Field<&UIScrollViewSystem::autoDock>("autoDock")
        .Field<&UIScrollViewSystem::movementType>("movementType");
}

Handle<UIScrollViewSystem> UIScrollViewSystem::Create(Handle<GameObject> parent, Vector2 v_size, Vector2 c_size,
                                                      int c_num, Movement moveMent, Handle<GameObject> templateObj,
                                                      LuaFunction updateFunc, std::string_view dic,
                                                      float cameraOrthographicSize) {
    const Handle<GameObject> object = WexoTools::AddChild(parent, "UIScrollView");
    const Handle<UIPanel> panel = object->AddComponent<UIPanel>();
    panel->SetClipping(UIPanel::Clipping::SoftClip);
    panel->SetClipSoftness(kClipSoftness);
    panel->SetBaseClipRegion({Vector2(), v_size});

    const Handle<UIScrollViewSystem> list = object->AddComponent<UIScrollViewSystem>();
    // Part of an asset cannot be moved under the list, but a copy of it can.
    if (templateObj && templateObj->GetOwningAsset()) templateObj = Instantiate(*templateObj, object->GetTransform());
    list->mTemplateObj = templateObj;
    list->onUPdateItem = std::move(updateFunc);
    list->cellDefaultSize = c_size;
    list->mMovement = moveMent;
    list->mCellCountToSet = c_num;
    list->cameraOrthographicSize = cameraOrthographicSize;
    list->ParseLookupTable(dic);
    list->Init();
    return list;
}

void UIScrollViewSystem::ParseLookupTable(std::string_view dic) {
    for (const std::string_view entry : Split(dic, ':')) {
        if (entry.empty()) continue;
        const std::vector<std::string_view> parts = Split(entry, '|');
        if (parts.size() < 2) throw std::invalid_argument(fmt::format("\"{}\" is not \"name|type\"", entry));
        Dic.push_back({std::string(parts[0]), std::string(parts[1])});
    }
}

void UIScrollViewSystem::OnCreate() {
    mRenderer.TakeSlot();
}

void UIScrollViewSystem::OnEnable() {
    Immortal<Lists>().scrollViewList.emplace_back(this);
    mRenderer.CreateTexture();
}

void UIScrollViewSystem::OnDisable() {
    std::erase(Immortal<Lists>().scrollViewList, Handle<UIScrollViewSystem>(this));
    mRenderer.ReleaseTexture();
    // The end of a drag is not told to what is disabled.
    mDragging = false;
}

void UIScrollViewSystem::OnDestroy() {
    onUPdateItem = mClipMoveCallBack = mMoveStopCallBack = mOnRelease = nullptr;
    readyToShow = readyToHide = forceShow = forceUpdate = {};
    mBoundCells.clear();
    mCellList.clear();
    mFreeCellItemList.clear();
    mRenderer.Close();
}

void UIScrollViewSystem::Init() {
    mSetUp = true;
    mPanel = GetComponent<UIPanel>();
    if (!mPanel) return;
    GetGameObject().SetLayer(Layers::Find("UI"));
    mPanel->rebuildBoundingBox = mPanel->IsScrollView = true;
    mPanel->CanStaticBatch = false;

    const Handle<UIRoot> root = mPanel->GetRoot() ? mPanel->GetRoot() : UIRoot::ActiveMainRoot();
    const Handle<UICamera> events = UICamera::GetFirst();
    if (!root || !events) return;
    const Handle<UIWidget> templateWidget = mTemplateObj ? mTemplateObj->GetComponent<UIWidget>() : nullptr;
    if (!templateWidget) {
        mTemplateObj = nullptr;
        throw std::invalid_argument("the template of a scroll list needs a widget on its root");
    }
    root->UpdateScale();

    // A template that lies nowhere has no size on the screen to keep.
    Transform& pattern = mTemplateObj->GetTransform();
    if (!pattern.GetParent()) {
        pattern.SetParent(GetTransform(), false);
    } else if (pattern.GetParent() != &GetTransform()) {
        MoveUnderKeepingPose(pattern, GetTransform());
    }
    CreateClip(*mPanel);
    mRenderer.SetUp(*mClipWidget, *root, *events->GetCamera(), cameraOrthographicSize);
    if (IsActiveAndEnabled()) mRenderer.CreateTexture();

    const float distance = -kContentDistance * root->GetActiveHeight();
    mOriClipStartPos = mLastClipPos = IsVertical() ? Vector2(distance, 0) : Vector2(0, distance);
    SetClipPosition(mOriClipStartPos);
    minBounds = maxBounds = ToOffset(mOriClipStartPos) - GetLength(GetClipHalfSize());
    mPanel->SetClipping(UIPanel::Clipping::None);

    pattern.SetLocalPosition({mOriClipStartPos, 0});
    if (cellDefaultSize == Vector2())
        cellDefaultSize = Vector2(templateWidget->GetWidth(), templateWidget->GetHeight());
    mTemplateObj->SetActive(false);
    initFrameCount = Time::GetFrameCount();
    PreloadFreeNodes(kPreloadedNodes);
}

void UIScrollViewSystem::CreateClip(const UIPanel& panel) {
    const Corners corners = panel.GetLocalCorners();
    const Vector2 low = corners[0], high = corners[2];
    mClipWidget = WexoTools::AddChild(GetGameObject(), "clipWidget")->AddComponent<UIWidget>();
    mClipWidget->SetDimensions(ToInteger(high.x - low.x), ToInteger(high.y - low.y));
    SetClipPosition((low + high) / 2.f);
}

Vector2 UIScrollViewSystem::GetClipPosition() const {
    return mClipWidget->GetTransform().GetLocalPosition();
}

void UIScrollViewSystem::SetClipPosition(Vector2 position) {
    mClipWidget->GetTransform().SetLocalPosition({position, 0});
}

Vector2 UIScrollViewSystem::GetClipSize() const {
    return Vector2(mClipWidget->GetWidth(), mClipWidget->GetHeight());
}

bool UIScrollViewSystem::IsSettling() const {
    return firstWrap || Time::GetFrameCount() - initFrameCount < justFrameCount;
}

void UIScrollViewSystem::UpdateAllScrollView() {
    ForEachList(&UIScrollViewSystem::Update);
}

void UIScrollViewSystem::Update() {
    if (!mSetUp) Init();
    if (!IsReady()) return;
    mRenderer.FollowWindow();
    ApplyPendingChanges();
    if (needDock) AutoDock();
    if (mShouldMove) {
        StepMove();
    } else if (mDragging) {
        SampleDragSpeed();
    }
    if (!IsReady()) return;
    mLastClipPos = GetClipPosition();
    if (dirty) WrapContent();
}

void UIScrollViewSystem::OnFrame() {
    mRenderer.SetRendering(IsReady() && NeedsRendering());
}

bool UIScrollViewSystem::NeedsRendering() {
    if (!rtCacheEnabled || (mPanel && mPanel->bFoundDCDirtyInPanelUpdate()) || ScreenSizeDirty) return true;
    if (dirty || mShouldMove || mDragging || mRenderer.IsPictureStale()) return true;
    // These two change the picture without the panel's knowing.
    return GetGameObject().GetComponentInChildren<UIDepthHelper>() ||
           GetGameObject().GetComponentInChildren<UIScrollView>();
}

void UIScrollViewSystem::OnFixedStep() {
    if (std::exchange(ScreenSizeDirty, false)) return AdaptAllScrollView();
    // The user has resized the window, or the list was disabled when the others were adapted.
    if (!mRenderer.FitsScreen()) Adapt();
}

void UIScrollViewSystem::AdaptAllScrollView() {
    ForEachList(&UIScrollViewSystem::Adapt);
}

void UIScrollViewSystem::Adapt() {
    if (!IsReady() || !mPanel || !mTemplateObj) return;
    const int leading = GetFirstCellIndex();
    mRenderer.TearDown();
    DestroyImmediate(mClipWidget->GetGameObject());
    mPanel->SetClipping(UIPanel::Clipping::SoftClip);
    ForceToStop(false);
    Init();

    // Where the cells lie, and where the free children wait, depends on the screen's height in units.
    for (std::unique_ptr<ChildNode>& node : std::exchange(mFreeCellItemList, {})) GiveBack(std::move(node));
    needRecalCell = true;
    UpdateAll();
    if (PrepareMove() && !Fits()) MoveTo(leading, true);
}

int UIScrollViewSystem::GetDepth() const {
    return mPanel ? mPanel->GetDepth() : 0;
}

void UIScrollViewSystem::SetDepth(int depth) {
    if (const Handle<UIPanel> panel = GetComponent<UIPanel>()) panel->SetDepth(depth);
}

void UIScrollViewSystem::OpenBorderTransparent(float top, float down, float left, float right) {
    mRenderer.OpenBorderTransparent({top, down, left, right});
}

}  // namespace ferro
