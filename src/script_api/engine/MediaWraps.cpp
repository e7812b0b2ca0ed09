/*
 * Registers the audio and video classes with Lua. Engine functions are bound directly, with no
 * adapters in between, so their C++ signatures are what scripts have to match.
 */
#include "script_api/engine/MediaWraps.h"

#include "platform/binding/Class.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/render/Texture.h"
#include "platform/engine/video/VideoPlayer.h"

namespace ferro {

void AudioSourceWrap::Register(LuaState& lua) {
    Class<AudioSource, AudioBehaviour>(lua, "AudioSource").New();
}

void AudioClipWrap::Register(LuaState& lua) {
    // No New is registered for clips here, only constructors for the two callback types.
    Class<AudioClip>(lua, "AudioClip")
        .DelegateConstructor("SampleReaderCallback")
        .DelegateConstructor("SetPositionCallback");
}

void AudioBehaviourWrap::Register(LuaState& lua) {
    Class<AudioBehaviour, Behaviour>(lua, "AudioBehaviour").New();
}

void VideoPlayerWrap::Register(LuaState& lua) {
    // The texture, prepared state, frame count and frame rate can only be read. Looping is the one
    // property that a script can also assign.
    Class<VideoPlayer, Behaviour>(lua, "VideoPlayer")
        .Function<&VideoPlayer::Play>("Play")
        .Function<&VideoPlayer::Stop>("Stop")
        .New()
        .ReadOnly<&VideoPlayer::GetTexture>("texture")
        .ReadOnly<&VideoPlayer::IsPrepared>("isPrepared")
        .ReadOnly<&VideoPlayer::GetFrameCount>("frameCount")
        .ReadOnly<&VideoPlayer::GetFrameRate>("frameRate")
        .Variable<&VideoPlayer::IsLooping, &VideoPlayer::SetLooping>("isLooping")
        .DelegateConstructor("FrameReadyCallback")
        .DelegateConstructor("TimeCallback")
        .DelegateConstructor("EventCallback")
        .DelegateConstructor("ErrorCallback");
}

}  // namespace ferro
