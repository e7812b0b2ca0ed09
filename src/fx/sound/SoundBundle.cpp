#include "fx/sound/SoundBundle.h"

#include "assets/batch/SingleBundle.h"
#include "core/Paths.h"

namespace ferro {

void LoadSoundBundle(std::string_view purpose, std::string_view folder, std::string_view name,
                     WWWLoaderBatch::BatchComplete onLoaded) {
    const std::string resName = fmt::format("{0}/{1}.ferro3d", folder, name);
    SingleBundle::Load(std::string(purpose) + Paths::GetAssetPath(resName), resName, AssetPRI::DownloadPRI_Common,
                       SingleBundle::Delivery::Queued, [onLoaded = std::move(onLoaded)](Handle<WWWLoaderBatch> batch) {
                           if (WWWLoaderBatch::CheckBatchValid(batch)) onLoaded(batch);
                       });
}

Ref<AudioClip> LoadSoundClip(const WWWLoaderBatch& batch, std::string_view name) {
    return batch.dependentLoaderQueue().front()->Load<AudioClip>(name.substr(name.rfind('/') + 1));
}

}  // namespace ferro
