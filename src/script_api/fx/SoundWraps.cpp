/*
 * Binds soundManager and its nested ClipData to Lua, with a way for scripts to construct either
 * one. soundManager uses the plain New entry, while ClipData goes through a local factory.
 */
#include "script_api/fx/SoundWraps.h"

#include "fx/sound/soundManager.h"
#include "platform/binding/Class.h"

namespace ferro {
namespace {

// Gives NewBy a function to call for ClipData. The brace list fills the result in the order clip,
// count, time, so it must stay in step with ClipData's definition. The clip arrives by value and
// is moved on, which avoids a second copy of the reference.
soundManager::ClipData NewClipData(Ref<AudioClip> clip, int refCount, float lastTime) {
    return {std::move(clip), refCount, lastTime};
}

}  // namespace

void soundManagerWrap::Register(LuaState& lua) {
    Class<soundManager>(lua, "soundManager")
        .Function<&soundManager::GetInstance>("GetInstance")
        .Function<&soundManager::SetBGMusicVolume>("SetBGMusicVolume")
        .Function<&soundManager::SetSoundVolume>("SetSoundVolume")
        .Function<&soundManager::SwitchSound>("SwitchSound")
        .Function<&soundManager::SwitchMusic>("SwitchMusic")
        .Function<&soundManager::PlaySound>("PlaySound")
        .Function<&soundManager::StopSound>("StopSound")
        .Function<&soundManager::PlayBGMusic>("PlayBGMusic")
        .Function<&soundManager::PauseBGMusic>("PauseBGMusic")
        .Function<&soundManager::StopBGMusic>("StopBGMusic")
        .Function<&soundManager::ResumeBGMusic>("ResumeBGMusic")
        .Function<&soundManager::IsSoundPlaying>("IsSoundPlaying")
        .Function<&soundManager::Play3DSound>("Play3DSound")
        .Function<&soundManager::CleanAll3DSound>("CleanAll3DSound")
        .New();
}

// Scripts see the short name ClipData, without the outer class.
void soundManager_ClipDataWrap::Register(LuaState& lua) {
    Class<soundManager::ClipData>(lua, "ClipData").NewBy<&NewClipData>();
}

}  // namespace ferro
