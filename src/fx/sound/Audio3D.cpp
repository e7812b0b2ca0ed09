/*
 * Loads a clip in Init and, once its bundle is in, adds an audio source to the object. OnFrame
 * starts that source when the clip has been decoded. The interval decides whether the source loops
 * by itself or is started again by OnFrame after a pause.
 */
#include "fx/sound/Audio3D.h"

#include "fx/sound/SoundBundle.h"
#include "platform/engine/base/Time.h"
#include "platform/engine/scene/Describe.h"
#include "platform/engine/scene/GameObject.h"

namespace ferro {

FERRO_DESCRIBE(Audio3D) {}

void Audio3D::Init(std::string clipName, float maxDistance, float minDistance, float interval) {
    this->interval = interval;
    if (clipName.empty()) return;
    // The component may be destroyed while the bundle loads, hence the handle. The batch is
    // released in either case.
    LoadSoundBundle("LoadAudioClip:", "sound", clipName, [=, self = Handle(this)](Handle<WWWLoaderBatch> batch) {
        if (const Ref<AudioClip> clip = self ? LoadSoundClip(*batch, clipName) : nullptr) {
            self->OnClipAssetLoaded(clip, maxDistance, minDistance);
        }
        WWWLoaderBatch::Release(batch);
    });
}

void Audio3D::OnClipAssetLoaded(Ref<AudioClip> clip, float maxDistance, float minDistance) {
    // Asked for while the batch is still held, since Init releases it as soon as this returns.
    clip->LoadAudioData();
    audioSource = GetGameObject().AddComponent<AudioSource>();
    audioSource->SetClip(std::move(clip));
    audioSource->SetSpatialBlend(1);
    audioSource->SetMaxDistance(maxDistance);
    audioSource->SetMinDistance(minDistance);
    audioSource->SetLoop(interval == 0);
}

void Audio3D::OnFrame() {
    if (!audioSource || !audioSource->GetClip()) return;
    const AudioClip& clip = *audioSource->GetClip();
    // A clip of 2 seconds with an interval of 3 is due again at the first frame past 5 seconds. A
    // looping source goes on playing, so it does not become due a second time.
    const bool isDue = !isPlayed || (trackedTime > clip.GetLength() + interval && !audioSource->IsPlaying());
    if (isDue && clip.GetLoadState() == AudioLoadState::Loaded) {
        audioSource->Play();
        isPlayed = true;
        trackedTime = 0;
    }
    trackedTime += Time::GetDeltaTime();
}

}  // namespace ferro
