#include "fx/sound/SoundBundle.h"

#include "assets/batch/BatchManager.h"
#include "core/Paths.h"

namespace ferro {

void LoadSoundBundle(std::string_view purpose, std::string_view folder, std::string_view name,
                     WWWLoaderBatch::BatchComplete onLoaded) {
    const std::string path = Paths::GetAssetPath(fmt::format("{0}/{1}.ferro3d", folder, name));
    BatchManager& manager = BatchManager::instance();
    const Handle<WWWLoaderBatch> batch = manager.CreateBatchLoader([onLoaded = std::move(onLoaded)](auto loaded) {
        if (WWWLoaderBatch::CheckBatchValid(loaded)) onLoaded(loaded);
    });
    batch->SetBatchName(std::string(purpose) + path);
    manager.AddDependentLoaderToBatch(batch, path, AssetPRI::DownloadPRI_Common);
    batch->CmpInsertElementToBatch();
}

Ref<AudioClip> LoadSoundClip(const WWWLoaderBatch& batch, std::string_view name) {
    return batch.dependentLoaderQueue().front()->Load<AudioClip>(name.substr(name.rfind('/') + 1));
}

}  // namespace ferro
