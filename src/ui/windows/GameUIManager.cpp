// The root, its camera, the ticks and the widget pools.

#include "ui/windows/GameUIManager.h"

#include "assets/ResCommon.h"
#include "core/BLog.h"
#include "core/ClientInfo.h"
#include "platform/engine/base/Text.h"
#include "platform/engine/base/Time.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/scene/Describe.h"
#include "ui/scroll/UIScrollViewSystem.h"
#include "ui/toolkit/UIHelper.h"
#include "ui/toolkit/UILabel.h"
#include "ui/toolkit/UIPanel.h"
#include "ui/toolkit/UIRoot.h"
#include "ui/toolkit/UISprite.h"
#include "ui/toolkit/UITexture.h"
#include "ui/toolkit/WexoTools.h"
#include "ui/tween/UITweener.h"
#include "ui/widgets/UIButton.h"

namespace ferro {
namespace {

/// Out of sight of the scene's cameras.
constexpr Vector3 kRootPosition{-2000, -2000, 0};
constexpr int kRootPanelDepth = 2;

/// The frames of the boot are busy enough without the pools.
constexpr int kFramesWithoutRefill = 60;
constexpr int kRefillCheckInterval = 5;

// Layers count as UI layers when their name contains "ui" in any case, so "UI_UP" matches as
// "ui_up". Each is also paired with itself, which stops collisions within one layer.
void DisableUICollidersOverlap() {
    std::vector<int> layers;
    for (int layer = 0; layer < Layers::kCount; ++layer) {
        if (ToLower(Layers::GetName(layer)).find("ui") != std::string::npos) layers.push_back(layer);
    }
    for (const int layer : layers) {
        for (const int other : layers) Physics::IgnoreLayerCollision(layer, other);
    }
}

template <class Widget>
bool IsShort(const std::vector<Handle<Widget>>& pool) {
    return pool.size() < GameUIManager::UIPoolSize;
}

// Takes from the back of the pool. Dead handles further down are dropped only once they reach the
// back, and until then IsShort counts them.
template <class Widget>
Handle<Widget> TakeLast(std::vector<Handle<Widget>>& pool) {
    // Scripts can reach pooled widgets through the root, and destroy them.
    while (!pool.empty() && !pool.back()) pool.pop_back();
    if (pool.empty()) return {};
    const Handle<Widget> widget = pool.back();
    pool.pop_back();
    // The widget still sits under the inactive pool root, so it shows only after the taker has
    // given it another parent.
    widget->GetGameObject().SetActive(true);
    return widget;
}

}  // namespace

FERRO_DESCRIBE(GameUIManager) {}

void GameUIManager::CreateInstance() {
    BLog::Log("GameUIManager Init");
    if (!mInst) CreateManager();
}

void GameUIManager::CreateManager() {
    // An earlier object of that name is only switched off, not destroyed.
    if (const Handle<GameObject> earlier = GameObject::Find("UI Root")) earlier->SetActive(false);

    GameObject& root = WexoTools::CreateUI(Layers::Find("UI"))->GetGameObject();
    root.GetTransform().SetLocalPosition(kRootPosition);
    root.KeepAcrossScenes();
    const Handle<UIPanel> panel = root.GetComponent<UIPanel>();
    panel->SetDepth(kRootPanelDepth);
    panel->rebuildBoundingBox = true;

    const Handle<GameObject> templates = GameObject::Create("Layout Template");
    templates->SetActive(false);
    templates->KeepAcrossScenes();

    // Set before Init, so that the pool functions bound there already find the manager.
    mInst = root.AddComponent<GameUIManager>();
    mInst->uiTemplate = templates->GetTransform();
    mInst->Init();
    UILabel::ChangeFontParent();
}

// The order matters: InitCamera and AdptScreen need uiRootComponent, and AdptScreen needs the
// design size that the configuration may have changed.
void GameUIManager::Init() {
    BindResCommon();
    uiRoot = GetGameObject();
    uiRootComponent = GetComponent<UIRoot>();
    InitCamera();

    uiPoolRoot = WexoTools::AddChild(uiRoot, "UIPoolRoot");
    uiPoolRoot->SetActive(false);
    uiPoolRoot->AddComponent<UIPanel>();

    ClientInfo::ReadConfigNumber("GameView.width", mWidth);
    ClientInfo::ReadConfigNumber("GameView.height", mHeight);
    AdptScreen();
    DisableUICollidersOverlap();
}

void GameUIManager::BindResCommon() {
    ResCommon& locator = ResCommon::instance();
    // These functions look up mInst at each call instead of capturing the manager, so they answer
    // null once it is gone.
    locator.getButtonFromPool = [] { return mInst ? mInst->GetButtonFromPool() : nullptr; };
    locator.getSpriteFromPool = [] { return mInst ? mInst->GetSpriteFromPool() : nullptr; };
    locator.getLabelFromPool = [] { return mInst ? mInst->GetLabelFromPool() : nullptr; };
    locator.getUITexturePool = [] { return mInst ? mInst->GetUITextureFromPool() : nullptr; };
}

void GameUIManager::InitCamera() {
    camera = UIHelper::uiCamera = uiRootComponent->GetCamera();
    camera->GetGameObject().SetTag("GuiCamera");
    // Clearing only the depth keeps the colours already drawn, so the scene stays visible behind
    // the UI.
    camera->clearMode = ClearMode::DepthOnly;
    camera->depth = CommonConst::MainUICameraDepth;
    camera->cullingMask = Layers::MaskOf({"UI", "UI_UP"});
    camera->allowHdr = camera->allowMultisampling = camera->occlusionCulling = false;
}

void GameUIManager::AdptScreen() {
    const Vector2 screen = WexoTools::GetScreenSize();
    const auto [shorter, longer] = std::minmax(screen.x, screen.y);
    // Built from the shorter and longer sides, so a screen reported as 1080 by 1920 still counts
    // as 1.78 when the client is horizontal.
    const float screenAspect = ClientInfo::IsHorizontal ? longer / shorter : shorter / longer;
    const float rate = static_cast<float>(mWidth) / mHeight;

    UIRoot& root = *uiRootComponent;
    root.scalingStyle = UIRoot::Scaling::Constrained;
    root.manualWidth = mWidth;
    root.manualHeight = mHeight;
    // Fits the height on screens wider than the design, and the width otherwise. The default
    // design is 1440 / 720 = 2: a 2400 by 1080 screen has 2.22 and fits the height, while 1920 by
    // 1080 has 1.78 and fits the width. Equal shapes fit the width.
    root.fitHeight = rate < screenAspect;
    root.fitWidth = !root.fitHeight;
    root.UpdateScale();
    BLog::Log("Key Path:uiroot.scalingStyle={0} \t fitWidth={1} \t fitHeight:{2}\t", "Constrained", root.fitWidth,
              root.fitHeight);
    BLog::Log("Key Path:uiroot width={0}\tHeight ={1}", root.manualWidth, root.manualHeight);
}

void GameUIManager::OnUpdate() {
    UITweener::UpdateTweener();
    UIScrollViewSystem::UpdateAllScrollView();

    const int frame = Time::GetFrameCount();
    // The first frame that passes is 65, the first multiple of 5 after 60.
    if (frame <= kFramesWithoutRefill || frame % kRefillCheckInterval != 0) return;
    // The running test keeps a second routine from filling the same pools beside the first.
    if (!mRefill.IsRunning() && NeedsRefill()) mRefill = StartRoutine(RefillPools());
}

void GameUIManager::OnLateUpdate() {
    UIPanel::selfLateUpdate = false;
    UIPanel::UpdatePanel();
}

// Textures are only made along with the others.
bool GameUIManager::NeedsRefill() const {
    // Without the pool root there is no parent for new widgets, so a refill does not start, and
    // one under way ends at its next check.
    return uiPoolRoot && (IsShort(mUIButtonPool) || IsShort(mSpritePool) || IsShort(mLabelPool));
}

// Spreads the work over frames by adding at most one widget to each pool per frame. An empty pool
// needs 100 frames to fill, and longer if widgets are taken meanwhile.
Routine GameUIManager::RefillPools() {
    while (NeedsRefill()) {
        AddOneOfEachToPools();
        co_await NextFrame();
    }
}

void GameUIManager::AddOneOfEachToPools() {
    // Each pool is tested by itself, since a refill runs on for the shortest one while others may
    // already be full.
    if (IsShort(mUIButtonPool)) mUIButtonPool.emplace_back(UIButton::CreateBare(uiPoolRoot))->GetLabel()->SetText("");
    if (IsShort(mTexturePool)) mTexturePool.push_back(UITexture::Create(uiPoolRoot));
    if (IsShort(mSpritePool)) mSpritePool.emplace_back(UISprite::Create(uiPoolRoot))->SetName("sprite");
    if (IsShort(mLabelPool)) mLabelPool.push_back(UILabel::Create(uiPoolRoot));
}

Handle<UIButton> GameUIManager::GetButtonFromPool() {
    return TakeLast(mUIButtonPool);
}

Handle<UISprite> GameUIManager::GetSpriteFromPool() {
    return TakeLast(mSpritePool);
}

Handle<UILabel> GameUIManager::GetLabelFromPool() {
    return TakeLast(mLabelPool);
}

Handle<UITexture> GameUIManager::GetUITextureFromPool() {
    return TakeLast(mTexturePool);
}

}  // namespace ferro
