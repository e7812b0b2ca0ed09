#pragma once

#include "platform/engine/audio/AudioSource.h"

namespace ferro {

/// Plays one clip from where its object stands: in a loop, or again and again with a pause.
class Audio3D final : public FerroBehaviour {
    FERRO_OBJECT(Audio3D, FerroBehaviour);

public:
    /// Loads the clip from "sound/", whatever the configured sound path is. An `interval` of 0 loops.
    void Init(std::string clipName, float maxDistance, float minDistance, float interval);

private:
    void OnClipAssetLoaded(Ref<AudioClip> clip, float maxDistance, float minDistance);
    void OnFrame() override;

    Handle<AudioSource> audioSource;
    float interval = 0;
    float trackedTime = 0;  ///< Since the last start.
    bool isPlayed = false;
};

}  // namespace ferro
