#include "assets/batch/SingleBundle.h"

#include "assets/batch/BatchManager.h"
#include "core/Paths.h"

namespace ferro {

void SingleBundle::Load(std::string batchName, std::string_view resName, AssetPRI priority, Delivery delivery,
                        WWWLoaderBatch::BatchComplete onComplete) {
    BatchManager& manager = BatchManager::instance();
    const Handle<WWWLoaderBatch> batch =
        manager.CreateBatchLoader(std::move(onComplete), {}, delivery == Delivery::Immediate);
    batch->SetBatchName(std::move(batchName));
    manager.AddDependentLoaderToBatch(batch, Paths::GetAssetPath(resName), priority);
    batch->CmpInsertElementToBatch();
}

}  // namespace ferro
