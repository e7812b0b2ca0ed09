/*
 * Draws the boot screen and moves its bar. ShowLoadingInfo starts the Build routine, which makes a
 * panel, waits for the end of the frame, then measures the screen and lays the widgets out from
 * that measure. Progress reports only set mProgress; OnLateFrame eases the slider towards it, and
 * ShowLine picks the tip or error that goes with the slider's value. Reports and errors may come
 * before the widgets exist, since both are kept in fields and ShowLine does nothing until the
 * slider and its label are there.
 */
#include "ui/screens/FirstScreenCtrlProgress.h"

#include "core/BLog.h"
#include "core/CommonConst.h"
#include "core/ConfigSection.h"
#include "platform/engine/base/Numbers.h"
#include "platform/engine/base/Time.h"
#include "platform/engine/content/Resources.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/scene/Describe.h"
#include "shell/device/PlayerPrefsAdapter.h"
#include "shell/device/WXHelper.h"
#include "ui/controls/UISlider.h"
#include "ui/richtext/UIRichlabel.h"
#include "ui/toolkit/UIEventListener.h"
#include "ui/toolkit/UILabel.h"
#include "ui/toolkit/UIPanel.h"
#include "ui/toolkit/UITexture.h"
#include "ui/toolkit/WexoTools.h"
#include "ui/widgets/UIButton.h"
#include "ui/windows/GameUIManager.h"

namespace ferro {
namespace {

constexpr int kPanelDepth = 80000;
// The order matters where the pictures overlap: the fill covers the track, and text lies over
// both.
enum Depth { kTrackDepth = 2, kFillDepth = 3, kThumbDepth = 4, kTextDepth = 5 };
/// The share of the way to its target that the bar goes in a second.
constexpr float kEasing = 5;
constexpr Color kErrorColor{1, 0, 0, 1};
constexpr const char* kStartedBeforeKey = "FirstEnter";

// By FirstScreenErrorState.
constexpr std::string_view kErrorTexts[] = {
    "远程版本文件下载失败, 请检查网络连接是否正常",  "远程版本文件解析失败, 请尝试重进游戏",
    "读取platform文件失败, 请检查网络连接是否正常",  "读取EngineConfig文件失败, 请检查网络连接是否正常",
    "下载Lua文件失败, 请检查网络连接是否正常",       "加载Lua文件失败, 请尝试删除游戏后重进游戏",
    "下载文件MD5校验失败, 请尝试清理缓存后重进游戏", "",
};

constexpr const char* kRestartMarkup =
    "<font size ='26'><font color='#ffffff'><stroke color='#222939' size='1.5' type='8'>如果无法启动，请 "
    "<font color='#27b887'><stroke color='#212a31' size='1.5' type='8'>[u]点击这里[/u]</stroke></font> "
    "重新启动</stroke></font></font>";

// A missing section is logged but still returned, so callers test it before they read from it.
ConfigSection GetPlatformKeys() {
    ConfigSection platform("PlatformTable.common");
    if (!platform) BLog::LogError("获取PlatformTable.common.loadingDesc失败，webgl平台请检查是否能连上服务器");
    return platform;
}

// The first start gets the tips under FirstLoadingDesc. The key is then set, even if no tips were
// found, so that later starts get SecondLoadingDesc.
std::vector<std::string> ReadTips() {
    const char* key = PlayerPrefsAdapter::HasKey(kStartedBeforeKey) ? "SecondLoadingDesc" : "FirstLoadingDesc";
    std::vector<std::string> tips;
    if (const ConfigSection platform = GetPlatformKeys()) {
        const LuaTable listed(platform.GetTable()[key]);
        // Lua lists count from 1, and the first index without a value ends the list.
        for (int i = 1; listed && listed[i]; ++i) tips.push_back(listed[i].ToString());
    }
    PlayerPrefsAdapter::SetInt(kStartedBeforeKey, 1);
    PlayerPrefsAdapter::Save();
    return tips;
}

/// In the space of the UI's root.
Rect MeasureScreen(const GameUIManager& manager) {
    // Goes from pixels to the world by the UI camera, and from there into the root's own space, in
    // which the widgets are placed.
    const auto toRoot = [&](int x, int y) {
        return manager.uiRoot->GetTransform().InverseTransformPoint(
            manager.camera->ScreenToWorldPoint(Vector3(x, y, 0)));
    };
    const Vector3 low = toRoot(0, 0), high = toRoot(Screen::GetWidth(), Screen::GetHeight());
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

// The sizes grow with the screen's width, whatever its height.

float BarHeight(const Rect& screen) {
    // A screen 1280 units wide gives a bar 80 high.
    return screen.width / 16;
}

// The bar's lower edge is a seventh of the screen's height above the bottom. For a screen of 1280
// by 720 whose y is -360, the middle is -360 + 102.9 + 40, about -217.
float BarMiddle(const Rect& screen) {
    return screen.y + screen.height / 7 + BarHeight(screen) / 2;
}

float TipSize(const Rect& screen) {
    return screen.width / 28;
}

void Place(Component& widget, std::string name, Vector2 position) {
    widget.GetGameObject().SetName(std::move(name));
    widget.GetTransform().SetLocalPosition({position.x, position.y, 0});
}

Handle<UITexture> AddPicture(Handle<GameObject> parent, std::string name, const Ref<Texture2D>& picture, Vector2 size,
                             int depth, Vector2 position) {
    const Handle<UITexture> widget = UITexture::Create(parent);
    // Without a picture the widget keeps its size and place but has no texture, as the thumb in
    // BuildBar does.
    if (picture) widget->SetMainTexture(picture);
    widget->SetDimensions(static_cast<int>(size.x), static_cast<int>(size.y));
    widget->SetDepth(depth);
    Place(*widget, std::move(name), position);
    return widget;
}

Handle<UITexture> AddBarPicture(Handle<GameObject> parent, std::string name, std::string_view resource, Vector2 size,
                                int depth, Vector2 position) {
    const auto widget =
        AddPicture(parent, std::move(name), Resources::Load<Texture2D>(resource), size, depth, position);
    // Sliced with a border of 15 at either end, so that only the part between the ends stretches
    // with the bar's width.
    widget->SetSpriteType(UIBasicSprite::Type::Sliced);
    widget->SetBorder({15, 0, 15, 0});
    return widget;
}

Handle<UILabel> AddText(Handle<GameObject> parent, std::string name, std::string text, float size, Vector2 position) {
    const Handle<UILabel> label = UILabel::Create(parent, std::move(text), static_cast<int>(size));
    label->SetOverflowMethod(UILabel::Overflow::ResizeFreely);
    label->SetColor(Color::White());
    label->SetDepth(kTextDepth);
    Place(*label, std::move(name), position);
    return label;
}

void AddRestartLink(Handle<GameObject> panel, const Rect& screen) {
    const Handle<UIRichlabel> link = UIRichlabel::Create(panel, kRestartMarkup, 550, 30);
    Place(*link, "restartRLabel", {0, BarMiddle(screen) + 50});
    const Handle<BoxCollider> collider = link->GetGameObject().GetOrAddComponent<BoxCollider>();
    // Only a part of the line takes clicks: 130 wide around x = 52, so from -13 to 117 in the
    // link's own space. A change to the markup's text or size may call for other numbers here.
    collider->SetSize({130, 45, 0});
    collider->SetCenter({52, 0, 0});
    UIEventListener::Get(link->GetGameObject())->onClick = [](Handle<GameObject>) { WXHelper::ShowRestartPanel(); };
}

void AddClearCacheButton(Handle<GameObject> panel, const Rect& screen) {
    constexpr const char* kName = "clearCacheBtn";
    const Vector2 position{screen.x + 0.9167f * screen.width, screen.y + 0.8333f * screen.height};
    Handle<GameObject> object;
    // The button is the picture at its own size, or a green text button if the picture cannot be
    // loaded. Both branches must set the object, which gets the collider and the click handler
    // below.
    if (const Ref<Texture2D> picture = Resources::Load<Texture2D>("Texture/clean_cache")) {
        const Vector2 size(picture->GetWidth(), picture->GetHeight());
        object = AddPicture(panel, kName, picture, size, kTextDepth, position)->GetGameObject();
    } else {
        BLog::LogWarning("Texture/clean_cache res not found, create clean_cache label Btn");
        const Handle<UIButton> button = UIButton::Create(kName, panel, "", "", "清理缓存", 120, 44, false);
        button->GetLabel()->SetFontSize(26);
        button->GetLabel()->SetColor({0, 1, 0, 1});
        button->SetDepth(kTextDepth);
        Place(*button, kName, position);
        object = button->GetGameObject();
    }
    WexoTools::AddWidgetCollider(*object);
    UIEventListener::Get(*object)->onClick = [](Handle<GameObject>) { WXHelper::ShowClearCachePanel(); };
}

void AddVersion(Handle<GameObject> panel, const Rect& screen) {
    // With its lower right corner as the pivot, the text grows to the left and upwards from a
    // point on the screen's bottom edge.
    AddText(panel, "engineVersionLabel", BLog::Format("版本: 1.0.{0}", CommonConst::EngineVersion),
            TipSize(screen) / 1.2f, {screen.x + screen.width * 11 / 12, screen.y})
        ->SetRawPivot(UIWidget::Pivot::BottomRight);
}

}  // namespace

FERRO_DESCRIBE(FirstScreenCtrlProgress) {}

void FirstScreenCtrlProgress::OnCreate() {
    Instance = this;
}

void FirstScreenCtrlProgress::OnEnable() {
    // There is no slider before Build has run. On a later enabling the bar runs up from empty
    // again, as mProgress is kept.
    if (mSlider) mSlider->SetValue(0);
}

void FirstScreenCtrlProgress::OnDestroy() {
    if (mPanel) Destroy(mPanel);
    // This label hangs on the UI root and not on the panel, so it does not go with the panel.
    if (mLoadingInfoLabel) Destroy(Handle<GameObject>(mLoadingInfoLabel->GetGameObject()));
    Instance = nullptr;
    // A later first screen, as after another start of the client, begins with an empty bar and reads its share anew.
    mProgress = 0;
    mRuntimeShare.reset();
    // Comes last, so that the hook finds the shared state already reset.
    if (onClosed) onClosed();
}

float FirstScreenCtrlProgress::GetRuntimeShare() {
    if (!mRuntimeShare) {
        constexpr const char* kKey = "luaLoadingPercentage";
        const ConfigSection platform = GetPlatformKeys();
        // A percentage of 0.3 for the scripts leaves 0.7 to the runtime. Without the section or
        // the key the runtime has the whole bar. Either answer is kept until the screen is
        // destroyed.
        mRuntimeShare = 1 - static_cast<float>(platform ? platform.GetNumber(kKey).value_or(0) : 0);
    }
    return *mRuntimeShare;
}

void FirstScreenCtrlProgress::SetProgressValue(Phase type, float value) {
    const float share = GetRuntimeShare();
    // With a share of 0.7, a value of 0.5 gives 0.35 in the runtime's phase and 0.7 + 0.3 * 0.5 =
    // 0.85 in the scripts' phase.
    const float progress = type == Phase::Runtime ? share * value : share + (1 - share) * value;
    // A NaN is dropped and the last progress stays. Once in the slider it would survive every
    // later Lerp.
    if (!std::isnan(progress)) mProgress = Clamp01(progress);
}

void FirstScreenCtrlProgress::ShowError(FirstScreenErrorState state, std::string_view extra) {
    if (Instance) Instance->EnterErrorState(state, extra);
}

void FirstScreenCtrlProgress::EnterErrorState(FirstScreenErrorState state, std::string_view extra) {
    // The state is used as an index without a check, so a new state needs its entry in kErrorTexts
    // at the same position.
    const std::string_view text = kErrorTexts[static_cast<size_t>(state)];
    inErrorState = true;
    // The colon stands only between two texts that are both there. A state without a text shows
    // the extra alone, and if that is empty too, the fallback below.
    mErrorInfo = fmt::format("{}{}{}", text, text.empty() || extra.empty() ? "" : ":", extra);
    if (mErrorInfo.empty()) mErrorInfo = "未定义错误";
    ShowLine();
}

void FirstScreenCtrlProgress::OnLateFrame() {
    if (!mSlider) return;
    // At 60 frames a second each frame covers about 0.083 of the remaining way. The clamp keeps a
    // frame longer than 0.2 seconds from overshooting the target.
    mSlider->SetValue(Lerp(mSlider->GetValue(), mProgress, Clamp01(Time::GetDeltaTime() * kEasing)));
    ShowLine();
}

void FirstScreenCtrlProgress::ShowLine() {
    if (!mSlider || !mLabel) return;
    mLabel->SetColor(inErrorState ? kErrorColor : Color::White());
    if (inErrorState) return mLabel->SetText(mErrorInfo);

    const int count = static_cast<int>(mLoadingInfo.size());
    // The tips change as the bar fills. With 4 tips, a value of 0.5 shows index 2, while 0.9
    // rounds to 4 and is held at 3. An empty list must be caught first, as its last index would be
    // -1.
    const int tip = RoundToInt(mSlider->GetValue() * static_cast<float>(count));
    mLabel->SetText(count == 0 ? "" : mLoadingInfo[std::min(tip, count - 1)]);
}

void FirstScreenCtrlProgress::ShowLoadingInfo() {
    StartRoutine(Build());
}

Routine FirstScreenCtrlProgress::Build() {
    const Handle<GameUIManager> manager = GameUIManager::instance();
    const Handle<UIPanel> panel = UIPanel::Create(manager->uiRoot);
    panel->SetDepth(kPanelDepth);
    // Kept before the wait, so that OnDestroy can find the panel if the screen goes in the
    // meantime.
    mPanel = panel->GetGameObject();
    // By then the root has its scale.
    co_await EndOfFrame();

    mLoadingInfoLabel = AddText(manager->uiRoot, "loading_label", "", 30, {0, -30});
    mLoadingInfoLabel->SetEffectStyle(UILabel::Effect::Outline8);

    const Rect screen = MeasureScreen(*manager);
    BuildBar(screen);
    AddRestartLink(mPanel, screen);
    AddClearCacheButton(mPanel, screen);
    AddVersion(mPanel, screen);
    mLoadingInfo = ReadTips();
}

void FirstScreenCtrlProgress::BuildBar(const Rect& screen) {
    // At a width of 1280 the inset is 8, the track 984 by 84 and the fill 976 by 64. With centred
    // pivots, moving the fill by half the inset leaves the gap at the left and keeps the right
    // ends level.
    const float inset = screen.width / 160, width = screen.width / 1.3f;
    const float height = BarHeight(screen), y = BarMiddle(screen);
    const Handle<UITexture> fill = AddBarPicture(mPanel, "process_fg", "Texture/first_screen_progress_1",
                                                 {width - inset, height - 2 * inset}, kFillDepth, {inset / 2, y});
    const Handle<UITexture> track = AddBarPicture(mPanel, "process_bg", "Texture/first_screen_progress_2",
                                                  {width, 0.6f * inset + height}, kTrackDepth, {0, y});
    const Handle<UITexture> thumb = AddPicture(mPanel, "process_thumb", nullptr, {14, 23}, kThumbDepth, {});

    mSlider = fill->GetGameObject().AddComponent<UISlider>();
    mSlider->SetForegroundWidget(fill);
    mSlider->SetBackgroundWidget(track);
    mSlider->SetThumb(thumb->GetTransform());
    // Progress reported earlier is not lost: mProgress has it, and OnLateFrame eases up to it from
    // 0.
    mSlider->SetValue(0);
    mLabel = AddText(fill->GetGameObject(), "sliderLabel", "", TipSize(screen), {});
}

void FirstScreenHelpers::SetFirstScreenCtrlProgress(FirstScreenCtrlProgressType type, float value) {
    // SetProgressValue writes shared state even without a screen, and the next screen would then
    // start from that value. Hence the test here.
    if (FirstScreenCtrlProgress::Instance) FirstScreenCtrlProgress::SetProgressValue(type, value);
}

void FirstScreenHelpers::LuaSetFirstScreenCtrlProgress(float value) {
    SetFirstScreenCtrlProgress(FirstScreenCtrlProgressType::Scripts, value);
}

void FirstScreenHelpers::LuaSetFirstScreenErrorState(std::string_view errorInfo) {
    if (!FirstScreenCtrlProgress::Instance) return BLog::LogError("{0}", errorInfo);
    FirstScreenCtrlProgress::ShowError(FirstScreenErrorState::LuaProgressError, errorInfo);
}

}  // namespace ferro
