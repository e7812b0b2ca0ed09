/*
 * Registers cameras, renderers, materials, shaders, textures and the related global settings with
 * Lua. Where an engine signature differs from what scripts pass, a small adapter drops an unused
 * argument, fills an optional or picks a setter at compile time. Everything else is bound straight
 * to the engine function or field. Shader functions write to global state, while those of Material
 * act on the one material they are called on.
 */
#include "script_api/engine/RenderWraps.h"

#include "platform/binding/Class.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/RenderSettings.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/render/SystemInfo.h"

namespace ferro {
namespace {

// A camera has one eye, whichever a script asks for.
template <auto Conversion>
auto ForAnyEye(Camera& self, Vector3 point, std::optional<int>) {
    // The eye number is accepted and dropped, so WorldToScreenPoint(p) and WorldToScreenPoint(p,
    // 1) give the same result. The conversion is a template argument, which gives each of them its
    // own plain function to bind.
    return (self.*Conversion)(point);
}

// The camera setters take an optional, but a property assignment from a script carries a plain
// value. This bridges the two, so a script can set a value through it but cannot pass the empty
// state.
template <class T, void (Camera::*Set)(std::optional<T>)>
void Fix(Camera& self, const T& value) {
    (self.*Set)(value);
}

// The flag is fixed at compile time, giving one function for EnableKeyword and another for
// DisableKeyword with the same single argument.
template <bool Enabled>
void SetKeyword(PropertyId keyword) {
    Shader::SetGlobalKeyword(keyword, Enabled);
}

// The work is done by the implicit conversion from the name to a PropertyId in the return
// statement. The result is the type that SetGlobal and SetTexture take.
PropertyId PropertyToId(std::string_view name) {
    return name;
}

// Writes to the property block shared by all shaders. Set selects the typed setter, and T has to
// match that setter's value parameter exactly or the binding does not compile.
template <class T, void (PropertyBlock::*Set)(PropertyId, T)>
void SetGlobal(PropertyId id, T value) {
    (Shader::Globals().*Set)(id, value);
}

// Colour is the only element of a texture that can be sampled.
void SetTexture(Material& self, PropertyId id, Ref<Texture> texture, std::optional<int>) {
    // The texture was taken by value, so moving it on avoids one more copy of the Ref. The element
    // number is ignored.
    self.SetTexture(id, std::move(texture));
}

// A renderer needs an object to sit on, so each call creates a new game object called "Renderer"
// and adds a MeshRenderer to it. The script receives that component as a plain Renderer, and the
// object stays reachable through it.
Handle<Renderer> NewRenderer() {
    return GameObject::Create("Renderer")->AddComponent<MeshRenderer>();
}

}  // namespace

void Texture2DWrap::Register(LuaState& lua) {
    Class<Texture2D, Texture>(lua, "Texture2D").New();
}

// The wrap is called TextureBase, but scripts see the class as "Texture".
void TextureBaseWrap::Register(LuaState& lua) {
    Class<Texture>(lua, "Texture")
        .Variable<&Texture::GetWidth, &Texture::SetWidth>("width")
        .Variable<&Texture::GetHeight, &Texture::SetHeight>("height");
}

void SystemInfoWrap::Register(LuaState& lua) {
    // The device facts are all read-only; the two Supports functions answer questions about a
    // given format.
    Class<SystemInfo>(lua, "SystemInfo")
        .Function<&SystemInfo::SupportsRenderTextureFormat>("SupportsRenderTextureFormat")
        .Function<&SystemInfo::SupportsTextureFormat>("SupportsTextureFormat")
        .New()
        .ReadOnly<&SystemInfo::GetOperatingSystem>("operatingSystem")
        .ReadOnly<&SystemInfo::GetProcessorType>("processorType")
        .ReadOnly<&SystemInfo::GetMemorySize>("systemMemorySize")
        .ReadOnly<&SystemInfo::GetDeviceUniqueId>("deviceUniqueIdentifier")
        .ReadOnly<&SystemInfo::GetDeviceModel>("deviceModel")
        .ReadOnly<&SystemInfo::GetGraphicsMemorySize>("graphicsMemorySize")
        .ReadOnly<&SystemInfo::GetGraphicsDeviceName>("graphicsDeviceName")
        .ReadOnly<&SystemInfo::GetGraphicsDeviceVersion>("graphicsDeviceVersion");
}

void RenderTextureWrap::Register(LuaState& lua) {
    Class<RenderTexture, Texture>(lua, "RenderTexture").New();
}

void RenderSettingsWrap::Register(LuaState& lua) {
    // Each setting is bound by a single accessor that serves both reading and writing, so there is
    // no separate setter in which a value could be checked.
    Class<RenderSettings, StaticLibrary>(lua, "RenderSettings")
        .EngineEquality()
        .Variable<&RenderSettings::Fog>("fog")
        .Variable<&RenderSettings::FogStart>("fogStartDistance")
        .Variable<&RenderSettings::FogEnd>("fogEndDistance")
        .Variable<&RenderSettings::FogColor>("fogColor")
        .Variable<&RenderSettings::FogDensity>("fogDensity")
        .Variable<&RenderSettings::AmbientLight>("ambientLight")
        .Variable<&RenderSettings::HaloStrength>("haloStrength")
        .Variable<&RenderSettings::FlareStrength>("flareStrength")
        .Variable<&RenderSettings::FlareFadeSpeed>("flareFadeSpeed");
}

void QualitySettingsWrap::Register(LuaState& lua) {
    // Bound in the same way as RenderSettings, with one accessor for each setting.
    Class<QualitySettings, StaticLibrary>(lua, "QualitySettings")
        .EngineEquality()
        .Variable<&QualitySettings::Anisotropy>("anisotropicFiltering")
        .Variable<&QualitySettings::VerticalSyncCount>("vSyncCount")
        .Variable<&QualitySettings::AntiAliasing>("antiAliasing");
}

void LightWrap::Register(LuaState& lua) {
    Class<Light, Behaviour>(lua, "Light").New();
}

void CameraWrap::Register(LuaState& lua) {
    // The aspect and the two matrices are the only properties assigned through Fix, because their
    // setters take an optional. Most of the others name one member for both directions, and main
    // can only be read.
    Class<Camera, Behaviour>(lua, "Camera")
        .Function<&ForAnyEye<&Camera::WorldToScreenPoint>>("WorldToScreenPoint")
        .Function<&ForAnyEye<&Camera::WorldToViewportPoint>>("WorldToViewportPoint")
        .Function<&ForAnyEye<&Camera::ViewportToWorldPoint>>("ViewportToWorldPoint")
        .Function<&ForAnyEye<&Camera::ScreenToWorldPoint>>("ScreenToWorldPoint")
        .Function<&ForAnyEye<&Camera::ScreenPointToRay>>("ScreenPointToRay")
        .DelegateConstructor("CameraCallback")
        .New()
        .Variable<&Camera::nearClip>("nearClipPlane")
        .Variable<&Camera::farClip>("farClipPlane")
        .Variable<&Camera::fieldOfView>("fieldOfView")
        .Variable<&Camera::allowHdr>("allowHDR")
        .Variable<&Camera::allowMultisampling>("allowMSAA")
        .Variable<&Camera::orthographicSize>("orthographicSize")
        .Variable<&Camera::orthographic>("orthographic")
        .Variable<&Camera::GetAspect, &Fix<float, &Camera::SetAspect>>("aspect")
        .Variable<&Camera::cullingMask>("cullingMask")
        .Variable<&Camera::occlusionCulling>("useOcclusionCulling")
        .Variable<&Camera::backgroundColor>("backgroundColor")
        .Variable<&Camera::clearMode>("clearFlags")
        .Variable<&Camera::GetWorldToCamera, &Fix<Matrix4x4, &Camera::SetWorldToCamera>>("worldToCameraMatrix")
        .Variable<&Camera::GetProjection, &Fix<Matrix4x4, &Camera::SetProjection>>("projectionMatrix")
        .ReadOnly<&Camera::GetMain>("main");
}

void ScreenWrap::Register(LuaState& lua) {
    // The size and the resolution can be read but not assigned.
    Class<Screen, StaticLibrary>(lua, "Screen")
        .ReadOnly<&Screen::GetWidth>("width")
        .ReadOnly<&Screen::GetHeight>("height")
        .ReadOnly<&Screen::GetDpi>("dpi");
}

void ShaderWrap::Register(LuaState& lua) {
    // The three SetGlobal bindings spell out the value type next to the setter, since neither can
    // be deduced when only the function's address is taken.
    Class<Shader>(lua, "Shader")
        .Function<&SetKeyword<true>>("EnableKeyword")
        .Function<&SetKeyword<false>>("DisableKeyword")
        .Function<&PropertyToId>("PropertyToID")
        .Function<&SetGlobal<float, &PropertyBlock::SetFloat>>("SetGlobalFloat")
        .Function<&SetGlobal<Vector4, &PropertyBlock::SetVector>>("SetGlobalVector")
        .Function<&SetGlobal<Color, &PropertyBlock::SetColor>>("SetGlobalColor")
        .Variable<&Shader::GlobalMaximumDetail>("globalMaximumLOD");
}

void MaterialWrap::Register(LuaState& lua) {
    // Only SetTexture needs an adapter, for the extra element number that scripts may pass.
    Class<Material>(lua, "Material")
        .Function<&Material::HasProperty>("HasProperty")
        .Function<&Material::SetFloat>("SetFloat")
        .Function<&Material::SetColor>("SetColor")
        .Function<&Material::SetVector>("SetVector")
        .Function<&SetTexture>("SetTexture")
        .Function<&Material::GetFloat>("GetFloat")
        .Function<&Material::GetColor>("GetColor")
        .Function<&Material::SetTextureOffset>("SetTextureOffset")
        .Function<&Material::SetTextureScale>("SetTextureScale")
        .New()
        .Variable<&Material::GetShader, &Material::SetShader>("shader");
}

void RendererWrap::Register(LuaState& lua) {
    // The two properties differ only in reading: material goes through GetOwnMaterial and
    // sharedMaterial through GetSharedMaterial. Assigning either of them calls SetSharedMaterial,
    // so a change to that setter affects both.
    Class<Renderer, Component>(lua, "Renderer")
        .NewBy<&NewRenderer>()
        .Variable<&Renderer::GetOwnMaterial, &Renderer::SetSharedMaterial>("material")
        .Variable<&Renderer::GetSharedMaterial, &Renderer::SetSharedMaterial>("sharedMaterial");
}

void MeshRendererWrap::Register(LuaState& lua) {
    Class<MeshRenderer, Renderer>(lua, "MeshRenderer").New();
}

}  // namespace ferro
