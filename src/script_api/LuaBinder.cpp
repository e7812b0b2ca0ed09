/*
 * Fills a Lua state with the classes that game scripts can use, by calling one Register function
 * per class. A registration adds its class to whichever module is open at that moment, so the
 * place of a call between BeginModule and EndModule decides the name under which scripts find the
 * class. LuaBinder::Bind opens the root module and runs three groups inside it: classes without a
 * prefix, the "FerroEngine" classes, and small modules of one or two classes. Each group must
 * close what it opened, because the next one relies on the root module being open again.
 */
#include "script_api/LuaBinder.h"

#include "platform/binding/LuaState.h"
#include "script_api/assets/LoaderWraps.h"
#include "script_api/core/CoreWraps.h"
#include "script_api/engine/AnimationWraps.h"
#include "script_api/engine/MediaWraps.h"
#include "script_api/engine/PhysicsWraps.h"
#include "script_api/engine/RenderWraps.h"
#include "script_api/engine/SceneWraps.h"
#include "script_api/engine/ValueWraps.h"
#include "script_api/fx/EffectWraps.h"
#include "script_api/fx/PictureWraps.h"
#include "script_api/fx/SoundWraps.h"
#include "script_api/models/ModelWraps.h"
#include "script_api/models/PreviewWraps.h"
#include "script_api/models/VisualPropertyInfoWrap.h"
#include "script_api/net/NetWraps.h"
#include "script_api/shell/ShellWraps.h"
#include "script_api/ui/ControlWraps.h"
#include "script_api/ui/ScrollListWraps.h"
#include "script_api/ui/SpriteWraps.h"
#include "script_api/ui/TextWraps.h"
#include "script_api/ui/ToolkitWraps.h"
#include "script_api/ui/TweenWraps.h"
#include "script_api/ui/WindowWraps.h"
#include "script_api/update/UpdateWraps.h"
#include "script_api/world/NavigationWraps.h"
#include "script_api/world/SceneChangeWraps.h"

namespace ferro {
namespace {

// These go straight into the root module that Bind has opened, so scripts use them without a
// prefix. To publish another class here, declare its wrap with FERRO_DECLARE_WRAP, define its
// Register, include the header above and add a call. A wrap that is declared and defined but not
// called adds nothing to the state.
void BindGlobalClasses(LuaState& lua) {
    ProtocalWrap::Register(lua);
    CameraExtensionsWrap::Register(lua);
    // The table of this class is opened again in BindOtherModules, which puts AnchorPoint into it.
    UIRectWrap::Register(lua);
    UIWidgetWrap::Register(lua);
    UILabelWrap::Register(lua);
    UISpriteWrap::Register(lua);
    UIAnchorWrap::Register(lua);
    UITextureWrap::Register(lua);
    UISliderWrap::Register(lua);
    // Defined in CoreWraps.cpp, where the script name "BLog" is given. The names in this list are
    // those of the C++ wraps; the string inside each Register is what scripts see.
    BLogWrap::Register(lua);
    UIBasicSpriteWrap::Register(lua);
    UpdateResWrap::Register(lua);
    UIPanelWrap::Register(lua);
    UIProgressBarWrap::Register(lua);
    UIEventListenerWrap::Register(lua);
    UIDepthHelperWrap::Register(lua);
    TDeviceWrap::Register(lua);
    UploadFileWrap::Register(lua);
    UIButtonWrap::Register(lua);
    ExUIButtonWrap::Register(lua);
    WexoToolsWrap::Register(lua);
    WexoTextWrap::Register(lua);
    UIRootWrap::Register(lua);
    UIInputWrap::Register(lua);
    UIAtlasWrap::Register(lua);
    UIPolygonWrap::Register(lua);
    UIDrawCallWrap::Register(lua);
    UIToggleWrap::Register(lua);
    UICameraWrap::Register(lua);
    TweenAlphaWrap::Register(lua);
    TweenColorWrap::Register(lua);
    UITweenerWrap::Register(lua);
    TweenFOVWrap::Register(lua);
    TweenOrthoSizeWrap::Register(lua);
    TweenPositionWrap::Register(lua);
    TweenRotationWrap::Register(lua);
    TweenScaleWrap::Register(lua);
    // BindOtherModules later adds AnimationProperties under "TweenLetters".
    TweenLettersWrap::Register(lua);
    UIButtonScaleWrap::Register(lua);
    UIDragScrollViewWrap::Register(lua);
    UIGridWrap::Register(lua);
    UIScrollBarWrap::Register(lua);
    UIScrollViewWrap::Register(lua);
    UIRichlabelWrap::Register(lua);
    UIScrollViewSystemWrap::Register(lua);
    UIExFrameASpriteWrap::Register(lua);
    UIDragObjectWrap::Register(lua);
    UIHelperWrap::Register(lua);
    ScrollUVHelperWrap::Register(lua);
    // BindOtherModules later adds WindowRankInfo under "WindowMarker".
    WindowMarkerWrap::Register(lua);
    HUDTextWrap::Register(lua);
    BlurScreenWrap::Register(lua);
    UtilWrap::Register(lua);
    NetManagerWrap::Register(lua);
    GameUIManagerWrap::Register(lua);
    UIResourceManagerWrap::Register(lua);
    ModelDataWrap::Register(lua);
    ModelDataManagerWrap::Register(lua);
    FxStickModeWrap::Register(lua);
    // BindOtherModules later adds the quality info class under "HardWareQuality".
    HardWareQualityWrap::Register(lua);
    CheckSupportStencilWrap::Register(lua);
    HttpManagerWrap::Register(lua);
    AttachFxBuildInfoWrap::Register(lua);
    AttachedFXWrap::Register(lua);
    CSceneFxManagerWrap::Register(lua);
    FxManagerWrap::Register(lua);
    SceneFxBuildInfoWrap::Register(lua);
    SceneFxWrap::Register(lua);
    VisualPropertyInfoWrap::Register(lua);
    SceneLoadHelperWrap::Register(lua);
    TerrainHelperWrap::Register(lua);
    PoolManagerWrap::Register(lua);
    ShaderManagerWrap::Register(lua);
    SyncResLoaderWrap::Register(lua);
    InputEventManagerWrap::Register(lua);
    AvatarManagerWrap::Register(lua);
    MyAvatarWrap::Register(lua);
    MapInstanceWrap::Register(lua);
    AoiWrap::Register(lua);
    // Publishes the shared settings, most of them as variables that belong to the class table and
    // not as functions.
    CommonConstWrap::Register(lua);
    Scene2DEffectManagerWrap::Register(lua);
    BlinkObjectCustomFrameWrap::Register(lua);
    NoticePushWrap::Register(lua);
    ImagePickerWrap::Register(lua);
    SoundRecorderWrap::Register(lua);
    HeartbeatThreadWrap::Register(lua);
    UIFollowTargetWrap::Register(lua);
    StatHelperWrap::Register(lua);
    PlatformSDKWrap::Register(lua);
    // BindOtherModules later adds the clip data class under "soundManager". The lower-case first
    // letter is part of the module name there, and Lua names are case-sensitive.
    soundManagerWrap::Register(lua);
    AsyncResLoaderWrap::Register(lua);
    AStarPointWrap::Register(lua);
    SpineLoaderWrap::Register(lua);
    CSSleepManagerWrap::Register(lua);
    ModelLightWrap::Register(lua);
    HDRHelperWrap::Register(lua);
    SceneModelLightWrap::Register(lua);
    SceneModelPointLightWrap::Register(lua);
    BReflectionWrap::Register(lua);
    WXHelperWrap::Register(lua);
    FWMovementWrap::Register(lua);
    UILoadPanelWrap::Register(lua);
    WaterReflectionWrap::Register(lua);
    UIPopupListWrap::Register(lua);
    LutMappingWrap::Register(lua);
    UIWidgetContainerWrap::Register(lua);
}

void BindEngineClasses(LuaState& lua) {
    // Opened inside the root module, so a class registered below is reached with a prefix, as in
    // FerroEngine.GameObject.
    lua.BeginModule("FerroEngine");
    GameObjectWrap::Register(lua);
    TransformWrap::Register(lua);
    BehaviourWrap::Register(lua);
    FerroBehaviourWrap::Register(lua);
    ComponentWrap::Register(lua);
    Texture2DWrap::Register(lua);
    TextureBaseWrap::Register(lua);
    TimeWrap::Register(lua);
    SystemInfoWrap::Register(lua);
    RenderTextureWrap::Register(lua);
    ApplicationWrap::Register(lua);
    KeyframeWrap::Register(lua);
    AnimationCurveWrap::Register(lua);
    RenderSettingsWrap::Register(lua);
    QualitySettingsWrap::Register(lua);
    LightWrap::Register(lua);
    RigidbodyWrap::Register(lua);
    AnimationWrap::Register(lua);
    AnimationClipWrap::Register(lua);
    AnimatorWrap::Register(lua);
    InputWrap::Register(lua);
    PhysicsWrap::Register(lua);
    CameraWrap::Register(lua);
    ScreenWrap::Register(lua);
    AudioSourceWrap::Register(lua);
    AudioClipWrap::Register(lua);
    ShaderWrap::Register(lua);
    MaterialWrap::Register(lua);
    ColliderWrap::Register(lua);
    BoxColliderWrap::Register(lua);
    Matrix4x4Wrap::Register(lua);
    RendererWrap::Register(lua);
    MeshRendererWrap::Register(lua);
    RectWrap::Register(lua);
    AudioBehaviourWrap::Register(lua);
    // Has to come before BindOtherModules runs; with this module still open, "Video" and the
    // others would end up inside FerroEngine.
    lua.EndModule();
}

// A nested class's module is the table of its outer class.
void BindInModule(LuaState& lua, std::string_view module, std::initializer_list<void (*)(LuaState&)> registrations) {
    // The registrations are plain function pointers, run in list order while the module is open.
    // Opening and closing sit together here, so an entry in BindOtherModules cannot forget to
    // close its module. An empty list would still open and close the module.
    lua.BeginModule(module);
    for (const auto registration : registrations) registration(lua);
    lua.EndModule();
}

void BindOtherModules(LuaState& lua) {
    BindInModule(lua, "Video", {&VideoPlayerWrap::Register});
    // CookieManagerWrap registers the name "CookieManager", so scripts write
    // CookieManagerSpace.CookieManager.
    BindInModule(lua, "CookieManagerSpace", {&CookieManagerWrap::Register});
    // Both classes go in during a single opening of "Ferro", in this order.
    BindInModule(lua, "Ferro", {&SkeletonAnimationWrap::Register, &SkeletonRendererWrap::Register});
    BindInModule(lua, "SkeletonRenderer", {&SpriteMaskInteractionMaterialsWrap::Register});
    BindInModule(lua, "UIRect", {&AnchorPointWrap::Register});
    BindInModule(lua, "TweenLetters", {&AnimationPropertiesWrap::Register});
    BindInModule(lua, "WindowMarker", {&WindowRankInfoWrap::Register});
    // The module string alone decides where the class goes. The outer class's name in front of the
    // wrap's name has no part in that.
    BindInModule(lua, "HardWareQuality", {&HardWareQuality_QualityInfoWrap::Register});
    BindInModule(lua, "soundManager", {&soundManager_ClipDataWrap::Register});
}

}  // namespace

// The order of the groups matters: the outer classes are registered in the first group, before
// BindOtherModules opens their tables to add nested classes.
void LuaBinder::Bind(LuaState& lua) {
    lua.BeginModule();
    BindGlobalClasses(lua);
    BindEngineClasses(lua);
    BindOtherModules(lua);
    // Pairs with the unnamed BeginModule above. The three groups are balanced in themselves, so
    // this closes the root module.
    lua.EndModule();
}

}  // namespace ferro
