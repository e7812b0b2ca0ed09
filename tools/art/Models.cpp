/*
 * Turns a model recipe into bundles of meshes, clips, materials and textures. A recipe with parts
 * becomes a wardrobe whose pieces lie in separate bundles; otherwise every entry of its models
 * gets one bundle that holds the whole model. Both ways use one Sculptor for all meshes that share
 * a texture, and ask it for that texture only after the last mesh, because sculpting is what
 * gathers the colours.
 */
#include <fmt/format.h>

#include "art/Sculptor.h"

namespace ferro {
namespace {

constexpr const char* kPaintMaterial = R"({"shader": "B/Model/Scene/Toon",
    "colors": {"_OutlineColor": "#2B2140"}, "floats": {"_OutlineWidth": 0.04}})";
constexpr const char* kGlowMaterial = R"({"shader": "Engine/Opaque", "colors": {"_Color": [1.7, 1.7, 1.7, 1]}})";

/// The clips, and the controller "moves" with a state for each.
void WriteClips(const Folder& bundle, const Json& clips) {
    Json::Array states;
    for (const auto& [name, clip] : clips.AsObject()) {
        bundle.WriteJson(name + ".clip.json", clip);
        // State and clip share one name, so the key "run" gives run.clip.json and a state "run"
        // that plays it.
        states.emplace_back(Json::Members{{"name", name}, {"clip", name}});
    }
    bundle.WriteJson("moves.controller.json",
                     Json::Members{{"layers", Json::Array{Json::Members{{"states", states}}}}});
}

/// One bundle with all that the model needs.
void WriteWholeModel(const Folder& bundle, const std::string& name, const Json& recipe) {
    Sculptor sculptor;
    const RiggedMesh model = sculptor.Sculpt("shape", recipe["bones"], recipe["solids"]);
    const std::string file = name + ".glb";
    bundle.Write(file, WriteGltf(model));
    bundle.WritePng("colors", sculptor.GetTexture());

    Json materials;
    // A surface exists only if some solid uses it, so a model without glowing solids gets no glow
    // material.
    for (const RiggedMesh::Surface& surface : model.surfaces) {
        Json material = recipe["material"];
        // A material in the recipe serves both surfaces; the two defaults apply only without one.
        if (material.IsNull())
            material = Json::Parse(surface.material == Sculptor::kGlow ? kGlowMaterial : kPaintMaterial);
        material.Set("textures", Json::Members{{"_MainTex", "colors"}});
        bundle.WriteJson(surface.material + ".material.json", material);
        materials.Set(surface.material, surface.material + ".material.json");
    }
    Json options = Json::Members{{"materials", materials}};
    if (!recipe["clips"].IsNull()) {
        WriteClips(bundle, recipe["clips"]);
        options.Set("controller", "moves");
    }
    bundle.WriteJson("bundle.json", Json::Members{{"main", file}, {"files", Json::Members{{file, options}}}});
}

/// A skeleton, its clips, one material and the parts that it can wear, each in a bundle of its own.
void WriteWardrobe(const std::string& name, const Json& recipe, const Folder& package) {
    const auto bundle = [&](const std::string& asset) {
        return package.Bundle(recipe["folder"].AsString() + "/" + asset);
    };
    // Shared by all parts: a colour keeps its strip from one part to the next, so a single texture
    // fits them all.
    Sculptor sculptor;
    const Folder skeleton = bundle(name + "_bone");
    skeleton.Write("characterbase.glb", WriteGltf(sculptor.Sculpt(name, recipe["bones"], {})));
    skeleton.Write("bundle.json", R"({"files": {"characterbase.glb": {"skinnedRoot": true}}})");
    WriteClips(bundle(name + "_anim"), recipe["clips"]);

    for (const auto& [part, solids] : recipe["parts"].AsObject()) {
        // The same bones in the same order as in the skeleton give the same bone indices in each
        // part.
        bundle(part).Write(part + ".glb", WriteGltf(sculptor.Sculpt(part + "_mesh", recipe["bones"], solids)));
        bundle(part).WriteJson("meshHolder.asset.json", Json::Members{{"type", "MeshHolder"}, {"MeshContent", part}});
    }
    bundle(name + "_png").WritePng(name, sculptor.GetTexture());
    bundle(name + "_mat").Write(name + ".material.json", kPaintMaterial);
    bundle(name + "_mat").WriteJson(name + "_info.txt", Json::Members{{"_MainTex", name + "_png"}});
}

}  // namespace

void MakeModels(const std::string& name, const Json& recipe, const Folder& package) {
    // The recipe's own name counts only for a wardrobe, where "hero" leads to hero_bone,
    // hero_anim, hero_png and hero_mat.
    if (!recipe["parts"].IsNull()) return WriteWardrobe(name, recipe, package);
    for (const auto& [modelName, model] : recipe["models"].AsObject()) {
        WriteWholeModel(package.Bundle(fmt::format("{}/{}", recipe["folder"].AsString(), modelName)), modelName, model);
    }
}

}  // namespace ferro
