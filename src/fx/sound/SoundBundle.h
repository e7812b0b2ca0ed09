#pragma once

#include "assets/batch/WWWLoaderBatch.h"
#include "platform/engine/audio/AudioClip.h"

namespace ferro {

/// Loads "<folder>/<name>.ferro3d" in a batch that is called `purpose` and the path. A failure calls nothing; otherwise
/// `onLoaded` must release the batch. A bundle whose clip was found missing or damaged is not loaded again in this run,
/// and counts as a failure.
void LoadSoundBundle(std::string_view purpose, std::string_view folder, std::string_view name,
                     WWWLoaderBatch::BatchComplete onLoaded);

/// The clip of such a batch, which is called as the last part of `name`. None when it is missing or could not be
/// decoded.
Ref<AudioClip> LoadSoundClip(const WWWLoaderBatch& batch, std::string_view name);

/// For a clip whose decoding failed after it was handed out.
void MarkSoundBroken(std::string_view folder, std::string_view name);
/// The bundles found missing or damaged, in `Immortal<std::shared_ptr<BrokenSoundBundles>>()`. Where that is emptied,
/// each is tried again, as at the start of a run.
struct BrokenSoundBundles;

}  // namespace ferro
