#include "support/AssetsState.h"

#include "assets/batch/BatchManager.h"
#include "assets/loaders/WebTexTool.h"
#include "assets/shaders/AllShaderLoadManagerEx.h"
#include "assets/shaders/ShaderManager.h"
#include "assets/web/WebResLoader.h"
#include "platform/host/PackagedFiles.h"
#include "support/KeptValues.h"
#include "support/ProcessState.h"
#include "support/UpdateState.h"

namespace ferro::test {
namespace {

// Hooks of the pipeline, and the host's folder of built-in files, that tests of it set.
void KeepSettings() {
#define FERRO_KEEP(variable) KeptValues::Keep(#variable, variable);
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
