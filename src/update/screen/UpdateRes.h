#pragma once

#include <functional>
#include <string>

#include "platform/engine/scene/Asset.h"

namespace ferro {

class AudioClip;
class Bundle;
class Shader;
class Texture2D;
class Transform;

/// What the update screen needs before the game's own resources are there: the package's platform bundle, and a few
/// services for the screen's script. Main thread only.
class UpdateRes {
public:
    /// How this reaches the shader library, the sound manager and the loaders, which lie above it.
    struct Hooks {
        std::function<void(const Ref<Shader>&)> addShader;
        std::function<void(const Ref<AudioClip>&, bool loop, float volume)> playBGMusic;
        std::function<Ref<Texture2D>(const std::string& name)> loadTextureFromPng;
    };
    static Hooks& GetHooks();

    /// Takes the player's answer to the question about mobile data.
    static inline std::function<void(bool)> confirmCallback;

    /// Opens the platform bundle and hands the screen's three shaders to the shader library.
    static void LoadRes();
    /// What was loaded from the bundle stays.
    static void UnloadRes();

    /// Answers the question that is on the screen. Only the first answer counts.
    static void Confirm(bool agreed);
    /// Plays a clip of the platform bundle, as long as that is open.
    static void PlayBGMusic(const std::string& name, bool loop, float volume);
    static Ref<Texture2D> LoadTextureFromPng(const std::string& name);
    /// In pixels.
    static void ScreenSize(int& x, int& y);
    static void SetTransformLocalScale(Transform& transform, float x, float y, float z);
    static void SetTransformLocalPos(Transform& transform, float x, float y, float z);

private:
    static Ref<Bundle>& updateBundle();
};

}  // namespace ferro
