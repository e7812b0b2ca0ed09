#include "app/Wiring.h"

#include "app/tClientProxy.h"
#include "assets/ResCommon.h"
#include "assets/batch/BatchManager.h"
#include "assets/loaders/SyncResLoader.h"
#include "assets/loaders/WebTexTool.h"
#include "assets/shaders/AllShaderLoadManagerEx.h"
#include "assets/shaders/ShaderManager.h"
#include "assets/web/WebResLoader.h"
#include "core/BLog.h"
#include "core/LuaLoader.h"
#include "core/Paths.h"
#include "core/WebGL_Confing.h"
#include "fx/effects/FxManager.h"
#include "fx/post/HDRHelper.h"
#include "fx/sound/soundManager.h"
#include "models/spawn/AsyncTextureBook.h"
#include "models/spawn/ObjectSpawn.h"
#include "net/HttpManager.h"
#include "platform/engine/base/Threads.h"
#include "platform/engine/content/Bundle.h"
#include "platform/host/MiniGameHost.h"
#include "shell/bridge/PlatformMsgHandler.h"
#include "shell/bridge/PlatformSDK.h"
#include "shell/device/Ferro3DHelper.h"
#include "ui/screens/FirstScreenCtrlProgress.h"
#include "ui/toolkit/UIDrawCall.h"
#include "ui/toolkit/UIHelper.h"
#include "ui/toolkit/UILabel.h"
#include "update/ResService.h"
#include "update/flow/UpdateControllerEx.h"
#include "update/screen/UILoadPanel.h"
#include "update/screen/UpdateRes.h"
#include "world/switch/TerrainHelper.h"

namespace ferro {
namespace {

void WireHost() {
    WebGL_Confing::getAppId = Ferro3DHelper::GetAppid;
    LuaLoader::GetHooks().getPakFiles = Ferro3DHelper::GetPakFiles;
    LuaLoader::GetHooks().exportResourceFile = Ferro3DHelper::ExportResourceFile2OtherPath;
    HttpManager::fetchThroughHost = PlatformMsgHandler::RequestThroughHost;
    ResCommon::instance().callPlatformFunc =
        std::bind_front(&PlatformSDK::CallPlatformFunc, &PlatformSDK::GetInstance());
}

void WireUpdate() {
    UpdateControllerEx::GetInstance().reloadClient = tClientProxy::Reload;
    UpdateRes::GetHooks().addShader = [](const Ref<Shader>& shader) { ShaderManager::GetInstance().AddShader(shader); };
    UpdateRes::GetHooks().loadTextureFromPng = SyncResLoader::LoadTextureFromPng;
    UpdateRes::GetHooks().playBGMusic = [](const Ref<AudioClip>& clip, bool loop, float volume) {
        soundManager::GetInstance().PlayBGMusicClip(clip, loop, volume);
    };
    PlatformSDK::restartUpdate = [] {
        // There is nothing to update, and the scripts that ask are not to be reloaded under their own feet.
        if (WebGL_Confing::IsWebglRuntime) return MainThread::Post(tClientProxy::Reload);
        // Records that an earlier run found held or unreadable are opened again, as a restart from the error state
        // does: else this run would stop before its first file, though the other process has let them go.
        if (ResService& service = ResService::GetInstance(); !service.CanRecord()) service.Reset();
        UILoadPanel::Instance()->OpenView();
        UILoadPanel::Instance()->Init();
        UpdateControllerEx::GetInstance().ToShowPanel();
    };
}

void WireModelTextures() {
    WebTexTool::Hooks& hooks = WebTexTool::GetHooks();
    hooks.findModelTexture = [](const std::string& name) {
        return ModelResourceManager::GetInstance().TryGetCacheTexture2D(name);
    };
    hooks.cacheModelTexture = [](const std::string& name, const Ref<Texture2D>& texture) {
        ModelResourceManager::GetInstance().SetResCache(texture, ModelResourceManager::ResCacheType::TextureType, name,
                                                        AsyncTextureBook::GetTextureUsedModelType(name));
    };
    hooks.deliverModelTexture = [](const TextureDecoderResponseInfo& info, const Ref<Texture2D>& texture) {
        ObjectSpawn::TrySetModelMaterialTexture(info.mainTxtPropertyName, info.Tex_name, texture, info.Mat);
        AsyncTextureBook::AsyncTextureBack(info.Mat->GetName() + info.Tex_name);
    };
}

void WireEffects() {
    AllShaderLoadManagerEx::getEffectShaderBundles = [] {
        FxManager::GetInstance().ReadEffectDependencyConfig();
        return FxManager::GetInstance().GetShaderDependencyConfig();
    };
    WebTexTool::Hooks& textures = WebTexTool::GetHooks();
    textures.findEffectTexture = std::bind_front(&FxManager::TryGetCacheTexture, &FxManager::GetInstance());
    textures.cacheEffectTexture = std::bind_front(&FxManager::AddTextureToCache, &FxManager::GetInstance());
    textures.effectDecoded = std::bind_front(&FxManager::DecodeCallBack, &FxManager::GetInstance());
}

void WireWebVariants() {
    WebGL_Confing::getFetchedFile = WebResLoader::GetResData;
    WebResLoader::showError = FirstScreenCtrlProgress::ShowError;
    WebResLoader::showProgress =
        std::bind_front(FirstScreenHelpers::SetFirstScreenCtrlProgress, FirstScreenCtrlProgress::Phase::Runtime);
    FxManager::isFirstScreenUp = [] { return static_cast<bool>(FirstScreenCtrlProgress::Instance); };
    FirstScreenCtrlProgress::onClosed = FxManager::OnFirstScreenClose;
    ResCommon::instance().showKeyboard = MiniGameHost::ShowKeyboard;
    ResCommon::instance().hideKeyboard = MiniGameHost::HideKeyboard;
}

}  // namespace

void WireLayers() {
    WireHost();
    WireUpdate();
    ShaderManager::updateSDFShader = UILabel::UpdateSDFShader;
    WireModelTextures();
    WireEffects();
    UIDrawCall::addSceneHudRender = HDRHelper::AddSceneHudRender;
    WireWebVariants();
    Paths::printLuaStack = UIHelper::PrintLuaStack;
    BatchManager::isLoadingScene = [] { return TerrainHelper::GetInstance().IsLoadingScene(); };
    Bundle::reportDamagedFile = [](const std::string& line) { BLog::LogError(line); };
}

}  // namespace ferro
