/*
 * Reads and writes the volume of an audio source, which is looked up at each call. With no source
 * the value reads as 0.
 */
#include "ui/tween/TweenVolume.h"

#include "core/BLog.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/scene/Describe.h"

namespace ferro {

FERRO_DESCRIBE(TweenVolume) {
    DescribeEnds(type);
}

float TweenVolume::GetValue() const {
    const Handle<AudioSource> source = GetGameObject().GetComponentInChildren<AudioSource>();
    return source ? source->GetVolume() : 0;
}

void TweenVolume::SetValue(float volume) {
    if (const Handle<AudioSource> source = GetGameObject().GetComponentInChildren<AudioSource>())
        return source->SetVolume(volume);
    BLog::Log("TweenVolume needs an AudioSource to work with");
    // Stops the tween, which would otherwise log the same message at every step.
    SetEnabled(false);
}

}  // namespace ferro
