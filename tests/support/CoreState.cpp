#include "support/CoreState.h"

#include "core/BLog.h"
#include "core/ClientInfo.h"
#include "core/ClientRoot.h"
#include "core/CommonConst.h"
#include "core/LuaLoader.h"
#include "core/LuaScriptMgr.h"
#include "core/LuaStatic.h"
#include "core/Paths.h"
#include "core/TextEncrypt.h"
#include "core/WebGL_Confing.h"
#include "platform/engine/base/Immortal.h"
#include "support/EngineState.h"
#include "support/KeptValues.h"
#include "support/ProcessState.h"

namespace ferro::test {
namespace {

void KeepCoreValues() {
    constexpr const char* kName = "the core's settings";
    KeptValues::Keep(kName, BLog::m_record_level, BLog::m_log_max_line_count, BLog::m_out_to_console);
    KeptValues::Keep(
        kName, ClientInfo::IsHorizontal, ClientInfo::LoginMode, ClientInfo::DitchName, ClientInfo::ConfigUrl,
        ClientInfo::ConfigUrl2, ClientInfo::StaticUrl, ClientInfo::RemoteVersionUrl, ClientInfo::LocalSDKVersion,
        ClientInfo::InitSdkInRuntime, ClientInfo::IsPrivateCfuLink, ClientInfo::IsTimeCfuLink, ClientInfo::bSkipUpdate,
        ClientInfo::ResourceLuaVersion, ClientInfo::ResConfigVer, ClientInfo::bIsAppstore, ClientInfo::bNoLoadingLogo,
        ClientInfo::logoPositionX, ClientInfo::logoPositionY, ClientInfo::login_in_loading,
        ClientInfo::nowifi_download_tips, ClientInfo::open_report_statics, ClientInfo::error_url,
        ClientInfo::IsCheckServer, ClientInfo::upLoad_last_clientLog_flag, ClientInfo::upLoad_clientLog_url,
        ClientInfo::resRoot, ClientInfo::resRootBak, ClientInfo::remoteResVersion, ClientInfo::forceUpdateUrl,
        ClientInfo::bOpenUrlRewrite, ClientInfo::UpdateOption, ClientInfo::IsOpenDllUpdate,
        ClientInfo::IsUpdateAfterLogin, ClientInfo::PlayerLevel);
    KeptValues::Keep(
        kName, CommonConst::DefaultLayer, CommonConst::UILayer, CommonConst::UIUpLayer, CommonConst::UIDownLayer,
        CommonConst::UIUp2Layer, CommonConst::UIDown2Layer, CommonConst::TerrainLayer, CommonConst::UserLayer,
        CommonConst::PlayerLayer, CommonConst::MonsterLayer, CommonConst::NpcLayer, CommonConst::ItemLayer,
        CommonConst::AvatarLayer, CommonConst::EffectLayer, CommonConst::AttachEffectLayer,
        CommonConst::SceneEffectLayer, CommonConst::AirWallLayer, CommonConst::UI3DLayer, CommonConst::ShadowOnlyLayer,
        CommonConst::WaterLayer, CommonConst::ShadowHeight, CommonConst::TemplateFactoryCacheTime,
        CommonConst::FactorySubTimeAfterChangeScene, CommonConst::ModelResSubTimeAfterChangeScene,
        CommonConst::ModelResCacheTime, CommonConst::ModelLeastResCacheTime, CommonConst::MainRoleResExtraCacheTime,
        CommonConst::PlayerResExtraCacheTime, CommonConst::PetResExtraCacheTime, CommonConst::MountResExtraCacheTime,
        CommonConst::WingResExtraCacheTime, CommonConst::SpineResCacheTime, CommonConst::TemplateFactoryWarningCount,
        CommonConst::SceneTileReleaseNumPerFrame, CommonConst::SceneTileResMaxCacheCnt,
        CommonConst::SceneTileResMinCacheCnt, CommonConst::SceneTileResCacheTime,
        CommonConst::SceneTileResCacheTimeWhenCacheCntReachMax, CommonConst::SceneTileResCheckTime,
        CommonConst::SceneConfigMinCachecCnt, CommonConst::SceneConfigCacheTime, CommonConst::SceneConfigCheckTime,
        CommonConst::BatchCallBackCntEachFrame, CommonConst::MaxConcurrentWWWCnt,
        CommonConst::MaxHighPriConcurrentWWWCnt, CommonConst::MaxOneFrameCompleteWWWCount,
        CommonConst::BundleDelayUnLoadFrame, CommonConst::AutoHandleUnLoadUnusedAssetTime,
        CommonConst::TextureDecodeInThreadSizeThreshold, CommonConst::MaxOneFrameDecodeTextureCount,
        CommonConst::MaxGameObjectReleaseOneFrame, CommonConst::BackGDownloadCntPerF,
        CommonConst::UseDefaultBackgroundLoadingPriority, CommonConst::BackgroundLoadingPriority,
        CommonConst::HandleLowMemoryWarning, CommonConst::HandleLowMemoryWarningInterval, CommonConst::Scene2dUseWebp,
        CommonConst::EffectUseWebp, CommonConst::UIUseWebp, CommonConst::ModelUseWebp, CommonConst::GlobalWebpScale,
        CommonConst::UIWebpScale, CommonConst::SceneWebpScale, CommonConst::FxWebpScale, CommonConst::ModelWebpScale,
        CommonConst::ForceEffectTextureShare, CommonConst::OpenDynamicIcon,
        CommonConst::OpenScrollViewTextureAntiAliasing, CommonConst::ModelUseEmptyDummyGameObject,
        CommonConst::OpenAnimationInstance, CommonConst::OpenAsyncLoadAnimation, CommonConst::CloseModelOutLine,
        CommonConst::Use2DHeadLight, CommonConst::Enable2DMapPathAnalysis, CommonConst::CommonModelAnimationFadeTime,
        CommonConst::CommonCircleShadowOffsetY, CommonConst::HDRAvatarUseAntiAliasing,
        CommonConst::AvatarUseAntiAliasing, CommonConst::Avatar3DCameraUse24Depth, CommonConst::OpenMaxAvatarCheck,
        CommonConst::MaxAvatarCount, CommonConst::EngineVersion, CommonConst::OpenOBB, CommonConst::IsIosShenhe,
        CommonConst::ShenheEndTime, CommonConst::PlatUrl, CommonConst::OpenDebugModule,
        CommonConst::EnableStatDebugInfo, CommonConst::OpenFPSPanel, CommonConst::OpenResLoadLog,
        CommonConst::PrintWxMemory, CommonConst::IsCheckProtocolAlign, CommonConst::LuaObjectStatistic,
        CommonConst::CheckAvatarLeak, CommonConst::CheckScenefxLeak, CommonConst::UploadProfilerUrl,
        CommonConst::CollectLaunchRecordUrl, CommonConst::TotalResLoadSize, CommonConst::TotalTime,
        CommonConst::FlyWordTime, CommonConst::TimerQuestTime, CommonConst::GameLoopTime, CommonConst::BattleTime,
        CommonConst::GameNetTime, CommonConst::EventSystemTime, CommonConst::LoadingTime, CommonConst::ChatTime,
        CommonConst::GCTime, CommonConst::OtherTime);
    KeptValues::Keep(kName, Paths::m_data_path, Paths::m_persistent_data_path, Paths::m_shipped_assets_path,
                     Paths::m_android_loadfromfile_path, Paths::m_temporary_cache_path, Paths::m_lua_script_path,
                     Paths::sound_path, Paths::lua_key_path, Paths::m_ResPlatform, Paths::printLuaStack);
    KeptValues::Keep(kName, WebGL_Confing::IsWebglRuntime, WebGL_Confing::IsWxRuntime, WebGL_Confing::IsWxPCRuntime,
                     WebGL_Confing::IsQQRuntime, WebGL_Confing::IsDyRuntime, WebGL_Confing::IsLocalTest,
                     WebGL_Confing::ResEnableWebMode, WebGL_Confing::LuaPakList, WebGL_Confing::getAppId,
                     WebGL_Confing::getFetchedFile);
    KeptValues::Keep(kName, BLog::m_out_to_file, BLog::m_up_bug_log_level, BLog::m_log_isConfusion,
                     BLog::m_log_by_stream_write, BLog::m_log_by_agent);
    KeptValues::Keep(kName, TextEncrypt::Enabled, TextEncrypt::Key, LuaStatic::LoadLuaTotalTime,
                     LuaStatic::LoadLuaCount);
    KeptValues::Keep(kName, ClientRoot::GlobalNowTime, ClientRoot::instance, ClientRoot::IsReConnect,
                     ClientRoot::mLoadMainLua, ClientRoot::m_upload_runtime_error,
                     ClientRoot::mNeedUnloadUnusedAssetsThreshold);
    KeptValues::Keep(kName, LuaLoader::GetHooks());
}

void ForgetLogHooks() {
    // Hooks of a test may hold what it has destroyed.
    BLog::SetAlertWindow({});
    BLog::SetGetOpenLogDebug({});
}

}  // namespace

void RenewScriptState() {
    ProcessState::Renew<std::unique_ptr<LuaScriptMgr>>();
}

void AddCoreSteps() {
    static const bool added = [] {
        const ProcessState::InLayer layer(ProcessState::Layer::Core);
        AddEngineSteps();
        {
            // Each test meets a script host that has run nothing, as a new start of the client does. It ends once the
            // scene has gone, since scripts outlive what they hold, and the state's saved tables end with it.
            const ProcessState::InLayer last(ProcessState::Layer::Last);
            ProcessState::RenewAfterEachTest<std::unique_ptr<LuaScriptMgr>>("the script state");
        }
        KeepCoreValues();
        ProcessState::RenewAfterEachTest<std::shared_ptr<ClientRoot::Kept>>("the weight towards a purge");
        ProcessState::AfterEachTest("the log's hooks", ForgetLogHooks);
        return true;
    }();
    (void)added;
}

}  // namespace ferro::test
