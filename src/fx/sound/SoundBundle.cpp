#include "fx/sound/SoundBundle.h"

#include <unordered_set>

#include "assets/batch/SingleBundle.h"
#include "core/Paths.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/base/Text.h"

namespace ferro {

/// The paths of bundles whose clip is missing or could not be decoded. Such a bundle is not opened again: it would
/// fail the same way, and the sound library keeps some memory each time it refuses a damaged file.
struct BrokenSoundBundles : std::unordered_set<std::string, TextHash, std::equal_to<>> {};

namespace {

BrokenSoundBundles& BrokenSounds() {
    return Renewed<BrokenSoundBundles>();
}

std::string GetResName(std::string_view folder, std::string_view name) {
    return fmt::format("{0}/{1}.ferro3d", folder, name);
}

}  // namespace

void LoadSoundBundle(std::string_view purpose, std::string_view folder, std::string_view name,
                     WWWLoaderBatch::BatchComplete onLoaded) {
    const std::string resName = GetResName(folder, name);
    const std::string path = Paths::GetAssetPath(resName);
    if (BrokenSounds().contains(path)) return;
    SingleBundle::Load(std::string(purpose) + path, resName, AssetPRI::DownloadPRI_Common,
                       SingleBundle::Delivery::Queued, [onLoaded = std::move(onLoaded)](Handle<WWWLoaderBatch> batch) {
                           if (WWWLoaderBatch::CheckBatchValid(batch)) onLoaded(batch);
                       });
}

Ref<AudioClip> LoadSoundClip(const WWWLoaderBatch& batch, std::string_view name) {
    const WWWLoader& loader = *batch.dependentLoaderQueue().front();
    const Ref<AudioClip> clip = loader.Load<AudioClip>(name.substr(name.rfind('/') + 1));
    if (!clip || clip->GetLoadState() == AudioLoadState::Failed) {
        BrokenSounds().insert(loader.url());
        return nullptr;
    }
    return clip;
}

void MarkSoundBroken(std::string_view folder, std::string_view name) {
    BrokenSounds().insert(Paths::GetAssetPath(GetResName(folder, name)));
}

}  // namespace ferro
