#include "support/AssetsState.h"

#include "assets/batch/BatchManager.h"
#include "assets/loaders/WebTexTool.h"
#include "assets/shaders/AllShaderLoadManagerEx.h"
#include "assets/shaders/ShaderManager.h"
#include "assets/web/WebResLoader.h"
#include "core/ClientRoot.h"
#include "core/CommonConst.h"
#include "core/WebGL_Confing.h"
#include "platform/host/PackagedFiles.h"
#include "support/KeptValues.h"
#include "support/ProcessState.h"
#include "support/UpdateState.h"

namespace ferro::test {
namespace {

// Settings of the core and hooks of the pipeline that tests of it set; harmless where the core's own steps put them
// back too.
void KeepSettings() {
#define FERRO_KEEP(variable) KeptValues::Keep(#variable, variable);
    FERRO_KEEP(CommonConst::MaxConcurrentWWWCnt)
    FERRO_KEEP(CommonConst::MaxHighPriConcurrentWWWCnt)
    FERRO_KEEP(CommonConst::MaxOneFrameCompleteWWWCount)
    FERRO_KEEP(CommonConst::BundleDelayUnLoadFrame)
    FERRO_KEEP(ClientRoot::GlobalNowTime)
    FERRO_KEEP(WebGL_Confing::IsWebglRuntime)
    FERRO_KEEP(WebGL_Confing::IsWxRuntime)
    FERRO_KEEP(WebGL_Confing::IsWxPCRuntime)
    FERRO_KEEP(WebGL_Confing::IsQQRuntime)
    FERRO_KEEP(WebGL_Confing::IsDyRuntime)
    FERRO_KEEP(WebGL_Confing::IsLocalTest)
    FERRO_KEEP(WebGL_Confing::ResEnableWebMode)
    FERRO_KEEP(WebGL_Confing::LuaPakList)
    FERRO_KEEP(WebGL_Confing::getAppId)
    FERRO_KEEP(WebGL_Confing::getFetchedFile)
    FERRO_KEEP(PackagedFiles::builtInFolder)
    FERRO_KEEP(BatchManager::isLoadingScene)
    FERRO_KEEP(AllShaderLoadManagerEx::getEffectShaderBundles)
    FERRO_KEEP(ShaderManager::StartLoadShaderTime)
    FERRO_KEEP(ShaderManager::updateSDFShader)
    FERRO_KEEP(WebResLoader::showProgress)
    FERRO_KEEP(WebResLoader::showError)
    FERRO_KEEP(WebTexTool::GetHooks())
#undef FERRO_KEEP
}

void PutBackPipeline() {
    ShaderManager::GetInstance().StartAfresh();
    AllShaderLoadManagerEx::GetInstance() = AllShaderLoadManagerEx();
    WebResLoader::StartAfresh();
}

}  // namespace

void AddAssetsSteps() {
    static const bool added = [] {
        AddUpdateSteps();
        KeepSettings();
        ProcessState::AfterEachTest("the asset pipeline", PutBackPipeline);
        return true;
    }();
    (void)added;
}

}  // namespace ferro::test
