#pragma once

#include "assets/batch/WWWLoaderBatch.h"
#include "platform/engine/audio/AudioClip.h"

namespace ferro {

/// Loads "<folder>/<name>.ferro3d" in a batch that is called `purpose` and the path. A failure calls nothing; otherwise
/// `onLoaded` must release the batch.
void LoadSoundBundle(std::string_view purpose, std::string_view folder, std::string_view name,
                     WWWLoaderBatch::BatchComplete onLoaded);

/// The clip of such a batch, which is called as the last part of `name`.
Ref<AudioClip> LoadSoundClip(const WWWLoaderBatch& batch, std::string_view name);

}  // namespace ferro
