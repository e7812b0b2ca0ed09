#include "support/BundlePackage.h"

#include "assets/batch/BatchManager.h"
#include "core/Hashes.h"
#include "core/Paths.h"
#include "platform/engine/scene/FrameLoop.h"
#include "update/ResService.h"

namespace ferro {

BundlePackage::BundlePackage() {
    package.Write("pack/rawpack/local_res.json", "{}");
    package.Write("version/version.txt", "1");
    package.Write("version/level.txt", "0");
    ResService::GetInstance().BOpenDatabaseWithSyncOff = true;
    ResService::GetInstance().Reset();
    mTick = FrameLoop::At(Phase::Particles).Subscribe([] { BatchManager::instance().OnLateUpdate(); });
}

BundlePackage::~BundlePackage() {
    ResService::GetInstance().OnDestroy();
}

std::string BundlePackage::AddBundle(std::string_view resName, const TestFiles& files) {
    const std::string path = Paths::GetAssetPath(resName);
    AddFile(path, MakeBundle(files, resName));
    return path;
}

void BundlePackage::AddFile(std::string_view path, std::string_view content) {
    ResService::GetInstance().UpdateResData(Paths::NormalizePath(path), 1, Hashes::MD5Buffer(AsBytes(content)),
                                            AsBytes(content));
}

}  // namespace ferro
