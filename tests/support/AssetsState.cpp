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
    KeptValues::Keep("the pipeline's settings", PackagedFiles::builtInFolder, BatchManager::isLoadingScene,
                     AllShaderLoadManagerEx::getEffectShaderBundles, ShaderManager::StartLoadShaderTime,
                     ShaderManager::updateSDFShader, WebResLoader::showProgress, WebResLoader::showError,
                     WebTexTool::GetHooks());
}

// The engine's steps, which run later, close the library's bundle and stop its routine.
void PutBackPipeline() {
    ShaderManager::GetInstance() = ShaderManager();
    AllShaderLoadManagerEx::GetInstance() = AllShaderLoadManagerEx();
    ProcessState::Renew<std::shared_ptr<WebResLoader::Kept>>();
}

}  // namespace

void AddAssetsSteps() {
    static const bool added = [] {
        const ProcessState::InLayer layer(ProcessState::Layer::Assets);
        AddUpdateSteps();
        KeepSettings();
        ProcessState::AfterEachTest("the asset pipeline", PutBackPipeline);
        return true;
    }();
    (void)added;
}

}  // namespace ferro::test
