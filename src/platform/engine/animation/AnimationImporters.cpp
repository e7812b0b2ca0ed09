// Clips and controllers that are written as JSON. Models and their clips come through GltfImporter.cpp.

#include <fmt/format.h>

#include "platform/engine/animation/AnimatorController.h"
#include "platform/engine/content/Importer.h"

namespace ferro {
namespace {

// Rotations in these files are Euler angles, so "rotation" maps to Angles and not to the
// quaternion keys of Rotation.
constexpr std::pair<std::string_view, BoneProperty> kProperties[] = {
    {"position", BoneProperty::Position}, {"rotation", BoneProperty::Angles}, {"scale", BoneProperty::Scale}};

// Written as !(value > 0) so that NaN fails as well. Clip cutting divides by the frame rate and
// the animator divides by the speed, so neither may be 0.
float ReadPositive(const Json& owner, std::string_view member, float absent) {
    const float value = owner[member].AsFloat(absent);
    if (!(value > 0) || std::isinf(value)) throw DataError(fmt::format("{} must be above 0", member));
    return value;
}

AssetMaker DecodeClip(SourceFile& file) {
    const Json json = file.ParseJson();
    ClipData clip{.loop = json["loop"].AsBool(false),
                  .frameRate = ReadPositive(json, "frameRate", ClipData::kUsualFrameRate)};
    for (const auto& [bone, curves] : json["bones"].AsObject()) {
        for (const auto& [property, keys] : curves.AsObject()) {
            const auto known = std::ranges::find(kProperties, property, [](const auto& entry) { return entry.first; });
            // An unknown property rejects the whole clip, so a misspelt name does not pass as a
            // bone that stands still.
            if (known == std::end(kProperties)) throw DataError(fmt::format("a bone has no '{}'", property));
            clip.curves.push_back({bone, known->second, KeyTrack::FromJson(keys, Vector3::length())});
        }
    }
    // The maker owns the decoded clip and copies it into the asset, so it depends on neither the
    // file nor the JSON.
    return [clip = std::move(clip)](ImportContext& context) { context.Add(MakeAsset<AnimationClip>(clip)); };
}

/// A state before its clip is looked up.
struct StateSource {
    std::string name;
    float speed;
    Json clip;
    std::string slot;

    ControllerState Make(ImportContext& context) const {
        // A slot takes precedence over a clip. Its state gets an empty clip that bears the slot's
        // name, which holds the place for an override.
        if (slot.empty()) return {name, context.Resolve<AnimationClip>(clip), speed};
        return {name, MakeAsset<AnimationClip>(ClipData{.name = slot}), speed};
    }
};

struct LayerSource {
    std::vector<StateSource> states;
    float weight;
};

LayerSource ReadLayer(const Json& json) {
    LayerSource layer{.weight = Clamp01(json["weight"].AsFloat(1))};
    for (const Json& state : json["states"].AsArray()) {
        const std::string& name = state["name"].AsString();
        // Animator::FindState stops at the first match in a layer, so a second state of that name
        // could never be reached. Different layers may use the same name.
        if (std::ranges::count(layer.states, name, &StateSource::name) != 0) {
            throw DataError(fmt::format("two states of a layer are named '{}'", name));
        }
        layer.states.push_back({name, ReadPositive(state, "speed", 1), state["clip"], state["slot"].AsString("")});
    }
    return layer;
}

AssetMaker DecodeController(SourceFile& file) {
    const Json json = file.ParseJson();
    std::vector<LayerSource> sources;
    for (const Json& layer : json["layers"].AsArray()) sources.push_back(ReadLayer(layer));
    if (sources.empty()) throw DataError("a controller needs a layer");

    // Clips are resolved only when the maker runs, because that takes the import context.
    return [sources = std::move(sources)](ImportContext& context) {
        std::vector<ControllerLayer> layers;
        for (const LayerSource& source : sources) {
            // The reference stays good for this pass only; the next emplace_back may move the
            // layers.
            ControllerLayer& layer = layers.emplace_back(ControllerLayer{.weight = source.weight});
            for (const StateSource& state : source.states) layer.states.push_back(state.Make(context));
        }
        context.Add(MakeAsset<AnimatorController>(std::move(layers)));
    };
}

AssetMaker DecodeOverrides(SourceFile& file) {
    const Json json = file.ParseJson();
    if (json["controller"].IsNull()) throw DataError("an override controller needs a controller");
    return [base = json["controller"], clips = json["clips"].AsObject()](ImportContext& context) {
        const Ref<AnimatorController> original = context.Resolve<AnimatorController>(base);
        // Decoding could only check that a controller is named. Whether it resolves shows here,
        // before it is dereferenced.
        if (!original) throw DataError("its controller is missing");
        const Ref<OverrideController> controller = MakeAsset<OverrideController>(*original);
        for (const auto& [slot, clip] : clips) {
            // A slot that the controller does not know fails the import, and since Add comes last,
            // no half-filled controller is added.
            if (!controller->SetOverride(slot, context.Resolve<AnimationClip>(clip))) {
                throw DataError(fmt::format("its controller has no clip '{}'", slot));
            }
        }
        context.Add(controller);
    };
}

// Constructing these objects ties each file ending to its asset type and decoder.
const Importer kClipImporter({".clip.json"}, AnimationClip::StaticType, DecodeClip);
const Importer kControllerImporter({".controller.json"}, AnimatorController::StaticType, DecodeController);
const Importer kOverrideImporter({".override.json"}, OverrideController::StaticType, DecodeOverrides);

}  // namespace
}  // namespace ferro
