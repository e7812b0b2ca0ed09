/*
 * Publishes the loaders for textures, objects, animations and skeletons, along with the shader
 * manager, to Lua. Each Register names C++ functions as template arguments and gives the script
 * name as a string. A misspelt function therefore fails to compile, while a misspelt string shows
 * only when a script looks for the name.
 */
#include "script_api/assets/LoaderWraps.h"

#include "assets/loaders/AsyncResLoader.h"
#include "assets/loaders/SpineLoader.h"
#include "assets/loaders/SyncResLoader.h"
#include "assets/shaders/ShaderManager.h"
#include "platform/binding/Class.h"
#include "platform/engine/animation/Animator.h"

namespace ferro {

void ShaderManagerWrap::Register(LuaState& lua) {
    Class<ShaderManager>(lua, "ShaderManager")
        .Function<&ShaderManager::GetInstance>("GetInstance")
        .Function<&ShaderManager::FindShader>("FindShader")
        .Function<&ShaderManager::SetGlobalShaderLOD>("SetGlobalShaderLOD")
        .New();
}

void SyncResLoaderWrap::Register(LuaState& lua) {
    Class<SyncResLoader>(lua, "SyncResLoader")
        .Function<&SyncResLoader::LoadTextureFromRes>("LoadTextureFromRes")
        .Function<&SyncResLoader::LoadTextureFromPng>("LoadTextureFromPng")
        .New();
}

void AsyncResLoaderWrap::Register(LuaState& lua) {
    using ObjectLoad = void (*)(std::string_view, LuaFunction);
    using RawTextureLoad = void (*)(std::string_view, int, int, TextureFormat, LuaFunction);
    // LoadGameObjectFromBundle and LoadTextureFromBytes are cast because an overloaded name cannot
    // be a template argument by itself; the cast picks one signature. Scripts get only that
    // overload, with a LuaFunction as its last parameter.
    Class<AsyncResLoader>(lua, "AsyncResLoader")
        .Function<static_cast<ObjectLoad>(&AsyncResLoader::LoadGameObjectFromBundle)>("LoadGameObjectFromBundle")
        .Function<&AsyncResLoader::LoadTextureFromBundle>("LoadTextureFromBundle")
        .Function<static_cast<RawTextureLoad>(&AsyncResLoader::LoadTextureFromBytes)>("LoadTextureFromBytes")
        .Function<&AsyncResLoader::LoadAnimatorFromBundle>("LoadAnimatorFromBundle")
        .Function<&AsyncResLoader::LoadAnimationClipFromBundle>("LoadAnimationClipFromBundle")
        .Function<&AsyncResLoader::LoadTextureFromPng>("LoadTextureFromPng")
        .New();
}

void SpineLoaderWrap::Register(LuaState& lua) {
    Class<SpineLoader>(lua, "SpineLoader")
        .Function<&SpineLoader::LoadManifest>("LoadManifest")
        .Function<&SpineLoader::LoadSpine>("LoadSpine")
        .New();
}

}  // namespace ferro
