/*
 * Turns the settings of each kind of transition into shader properties on the host's material.
 * Init runs once at the start, picks the shader and writes the fixed values; onScreenObscured runs
 * for each step and writes what moves. The mask and wind kinds also carry a scene effect, fetched
 * from the host in Init and hidden at progress 1; without one they drive the material alone.
 */
#include "fx/transitions/Transitions.h"

#include "assets/loaders/SyncResLoader.h"
#include "assets/shaders/ShaderManager.h"
#include "platform/engine/animation/ClipPlayer.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/render/Texture2D.h"

namespace ferro {
namespace {

const PropertyId kProgressId = "_Progress";

Material& UseShader(Morvane& host, std::string_view shader,
                    std::initializer_list<std::pair<PropertyId, float>> values) {
    Material& material = host.GetMaterial();
    material.SetShader(ShaderManager::GetInstance().FindShader(shader));
    // A transition that replaces a running one gets the same material, which would otherwise begin
    // at the old one's progress.
    material.SetFloat(kProgressId, 0);
    for (const auto& [property, value] : values) material.SetFloat(property, value);
    return material;
}

}  // namespace

void MaskTransition::Init(Morvane& host) {
    Material& material = UseShader(host, shader_name,
                                   {{"_ColorFactorA", colorFactor},
                                    {"_Brightness", brightness},
                                    {"_TransparentStartPoint", transparentStartPoint}});
    material.SetMainColor(Color::White());
    material.SetTexture(ShaderManager::MaskTexId, SyncResLoader::LoadTexture(mask_name));
    material.SetColor("_DissolveColorA", colorA);
    material.SetColor("_DissolveColorB", colorB);
    effect = host.GetEffect(effect_name);
}

void MaskTransition::onScreenObscured(Morvane& host, float progress) const {
    host.GetMaterial().SetFloat(kProgressId, progress);
    const Handle<GameObject> object = effect ? effect->GetGameobject() : nullptr;
    if (!object) return;
    // Hidden rather than destroyed, so that GetEffect can hand it out again.
    if (progress >= 1) effect->SetHideObject(true);
    const Handle<ClipPlayer> player = object->GetComponent<ClipPlayer>();
    // The clip is posed at a time instead of being played, so it stalls or jumps with the
    // progress: 0.25 of a 2 second clip shows its pose at 0.5 seconds.
    if (const Ref<AnimationClip> animclip = player ? player->GetDefaultClip() : nullptr)
        animclip->SampleAnimation(*object, animclip->GetLength() * progress);
}

void RippleTransition::Init(Morvane& host) const {
    UseShader(host, shader_name, {{"_Speed", speed}, {"_Amplitude", amplitude}});
}

void RippleTransition::onScreenObscured(Morvane& host, float progress) const {
    host.GetMaterial().SetFloat(kProgressId, progress);
}

void WaterWaveTransition::Init(Morvane& host) {
    UseShader(host, shader_name,
              {{"_distanceFactor", distanceFactor},
               {"_timeFactor", timeFactor},
               {"_totalFactor", totalFactor},
               {"_waveWidth", waveWidth},
               {"_curWaveDis", 0}});
    const float aspect = static_cast<float>(Screen::GetWidth()) / static_cast<float>(Screen::GetHeight());
    // Half the diagonal of a screen of height 1, plus the ring's width, so that the whole ring has
    // passed the corners at progress 1. For 16:9 and a width of 0.3 that is hypot(0.889, 0.5) +
    // 0.3 = 1.32.
    maxDis = waveWidth + std::hypot(0.5f * aspect, 0.5f);
}

void WaterWaveTransition::onScreenObscured(Morvane& host, float progress) const {
    host.GetMaterial().SetFloat("_curWaveDis", maxDis * progress);
}

void WindTransition::Init(Morvane& host) {
    scene_effect = host.GetEffect(effect_name);
    UseShader(
        host, shader_name,
        {{"_Size", size}, {"_WindVerticalSegments", height}, {"_XOrY", static_cast<float>(verticalOrHorizontal)}});
}

void WindTransition::onScreenObscured(Morvane& host, float progress) {
    host.GetMaterial().SetFloat(kProgressId, progress);
    const Handle<GameObject> object = scene_effect ? scene_effect->GetGameobject() : nullptr;
    if (!object) return;
    if (progress >= 1) return scene_effect->SetHideObject(true);

    // The first step ignores the progress and replaces the position that GetEffect gave, with 0 on
    // the other axes. Later steps change one axis: from -10 to 10, progress 0.25 gives -10 + 20 *
    // 0.25 = -5.
    const bool isFirst = !std::exchange(isReset, true);
    Vector3 position = isFirst ? Vector3() : object->GetTransform().GetLocalPosition();
    position[verticalOrHorizontal == 1 ? 1 : 0] = isFirst ? begin : begin + (end - begin) * progress;
    object->GetTransform().SetLocalPosition(position);
}

}  // namespace ferro
