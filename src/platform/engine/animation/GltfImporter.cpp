// A glTF file gives a template of its nodes, then its meshes, then its clips.

#include <fmt/format.h>

#include <map>
#include <set>

#include "platform/engine/animation/Animator.h"
#include "platform/engine/animation/ClipPlayer.h"
#include "platform/engine/animation/GltfModel.h"
#include "platform/engine/content/Importer.h"
#include "platform/engine/render/Image.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/SkinnedMeshRenderer.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/scene/Template.h"

namespace ferro {
namespace {

constexpr int kNone = GltfModel::kNone;
constexpr std::string_view kSurfaceShader = "Engine/Opaque";
/// Of all the pictures that one model shows: as many as a picture of 4096x4096 holds.
constexpr int64_t kMostPixels = int64_t{1} << 24;

/// What bundle.json says about the file.
struct ModelOptions {
    enum class Player { None, Animator, ClipPlayer };

    bool makeTemplate = true;
    bool skinnedRoot = false;
    Player player = Player::None;
    Json controller;
    Json materials;
};

// By default a template is made unless the file holds clips and no mesh parts, so a file of pure
// animation yields just its clips. Naming a controller makes Animator the default player; without
// one the default is no player.
ModelOptions ReadOptions(const Json& json, const GltfModel& model) {
    ModelOptions options{.makeTemplate = json["template"].AsBool(!model.parts.empty() || model.clips.empty()),
                         .skinnedRoot = json["skinnedRoot"].AsBool(false),
                         .controller = json["controller"],
                         .materials = json["materials"].AsObject()};
    const std::string player = json["player"].AsString(options.controller.IsNull() ? "" : "Animator");
    if (player == "Animator") {
        options.player = ModelOptions::Player::Animator;
    } else if (player == "ClipPlayer") {
        options.player = ModelOptions::Player::ClipPlayer;
    } else if (!player.empty()) {
        throw DataError(fmt::format("the player is Animator or ClipPlayer, not '{}'", player));
    }
    return options;
}

// The loop option is either one flag for all clips or a list of the clips that loop. With a list,
// the first pass sets each flag to false and the second turns on the named ones.
void SetUpClips(std::vector<ClipData>& clips, const SourceFile& file) {
    const Json& loop = file.options["loop"];
    const float frameRate = file.options["frameRate"].AsFloat(ClipData::kUsualFrameRate);
    // isnormal refuses zero, NaN and infinity; negative numbers need the second test.
    if (!std::isnormal(frameRate) || frameRate < 0) throw DataError("frameRate must be above 0");
    for (ClipData& clip : clips) {
        // Done before the list of loops is searched, so a nameless clip can be listed under the
        // file's name.
        if (clip.name.empty()) clip.name = file.name;
        clip.frameRate = frameRate;
        clip.loop = loop.IsBool() && loop.AsBool();
    }
    if (loop.IsBool()) return;
    for (const Json& name : loop.AsArray()) {
        const auto found = std::ranges::find(clips, name.AsString(), &ClipData::name);
        // An unknown name fails the import instead of being skipped.
        if (found == clips.end()) throw DataError(fmt::format("there is no clip '{}' to loop", name.AsString()));
        found->loop = true;
    }
}

using Pictures = std::map<int, Image>;

/// The pictures that the template's meshes show. A surface whose material the options replace shows none.
std::set<int> ShownPictures(const GltfModel& model, const ModelOptions& options) {
    std::set<int> shown;
    // Only the template's renderers use materials, so without a template no picture needs
    // decoding.
    if (!options.makeTemplate) return shown;
    for (const GltfModel::Node& node : model.nodes) {
        // Going by nodes rather than by parts leaves out a mesh that no node shows.
        if (node.part == kNone) continue;
        for (const int index : model.parts[node.part].surfaces) {
            if (index == kNone) continue;
            const GltfModel::Surface& surface = model.surfaces[index];
            // A set counts a picture once, however many surfaces share it. The test for a
            // replacement has to agree with GetMaterial, which looks up the same option.
            if (surface.picture != kNone && options.materials[surface.name].IsNull()) shown.insert(surface.picture);
        }
    }
    return shown;
}

// Their headers are read first, since a small file may stand for a very large picture.
Pictures DecodeShownPictures(const GltfModel& model, const ModelOptions& options) {
    const std::set<int> shown = ShownPictures(model, options);
    int64_t pixels = 0;
    for (const int picture : shown) {
        const auto [width, height] = Image::Measure(model.pictures[picture]);
        // Widened before multiplying: 65536 x 65536 would not fit in an int. The limit holds for
        // the sum, so four pictures of 2048x2048 reach it exactly and a fifth exceeds it.
        pixels += int64_t{width} * height;
    }
    if (pixels > kMostPixels) {
        throw DataError(
            fmt::format("its pictures hold {} pixels, more than the {} that a model may", pixels, kMostPixels));
    }
    Pictures decoded;
    // Decoding starts only after the total has passed, and keeps the model's picture numbers as
    // keys.
    for (const int picture : shown) decoded.emplace(picture, Image::Decode(model.pictures[picture]));
    return decoded;
}

// Makes the assets of one model for one import. It holds references to its inputs, so these must
// outlive it. Its lists run parallel to the model's, which lets the model's indices serve for
// both.
class ModelBuilder {
public:
    ModelBuilder(const GltfModel& model, const Pictures& pictures, const ModelOptions& options, ImportContext& context)
        : mModel(model), mPictures(pictures), mOptions(options), mContext(context) {}

    // Meshes and clips are made before the template because its renderers and player refer to
    // them, though they are added to the context after it.
    void Build(const std::string& name) {
        for (const GltfModel::Part& part : mModel.parts) {
            mMeshes.emplace_back(MakeAsset<Mesh>(part.mesh))->SetName(part.name);
        }
        for (const ClipData& clip : mModel.clips) mClips.push_back(MakeAsset<AnimationClip>(clip));

        if (mOptions.makeTemplate) mContext.Add(MakeTemplate(name));
        for (const Ref<Mesh>& mesh : mMeshes) mContext.Add(mesh);
        for (const Ref<AnimationClip>& clip : mClips) mContext.Add(clip);
    }

private:
    // Builds the hierarchy first and attaches components after it.
    Ref<Template> MakeTemplate(const std::string& name) {
        const Ref<Template> result = MakeAsset<Template>(name);
        for (const GltfModel::Node& node : mModel.nodes) {
            // Relies on a parent standing before its children in the node list, since mObjects
            // holds just the nodes visited so far.
            GameObject& object =
                result->AddObject(node.name, node.parent == kNone ? result->GetRoot() : *mObjects[node.parent]);
            object.GetTransform().SetLocalPose(node.position, node.rotation, node.scale);
            mObjects.push_back(&object);
        }
        // A second pass, because a part's bones may be nodes that come later: a skin on node 2 can
        // use node 5 as a bone.
        for (size_t i = 0; i < mModel.nodes.size(); ++i) {
            if (mModel.nodes[i].part != kNone) AddRenderer(*mObjects[i], mModel.nodes[i].part);
        }
        // This renderer gets neither mesh nor bones here.
        if (mOptions.skinnedRoot) result->GetRoot().AddComponent<SkinnedMeshRenderer>();
        if (mOptions.player == ModelOptions::Player::Animator) AddAnimator(result->GetRoot());
        if (mOptions.player == ModelOptions::Player::ClipPlayer) AddClipPlayer(result->GetRoot());
        return result;
    }

    // A part without bones gets a plain MeshRenderer. One with bones gets a SkinnedMeshRenderer
    // whose bones are the transforms of the template's own objects.
    void AddRenderer(GameObject& object, int partIndex) {
        const GltfModel::Part& part = mModel.parts[partIndex];
        std::vector<Ref<Material>> materials;
        // One material per surface entry, duplicates and kNone included, so that their order stays
        // that of the part's surfaces.
        for (const int surface : part.surfaces) materials.push_back(GetMaterial(surface));
        if (part.bones.empty()) {
            MeshRenderer::AddTo(object, mMeshes[partIndex], nullptr)->SetSharedMaterials(std::move(materials));
            return;
        }
        std::vector<Handle<Transform>> bones;
        // A missing bone keeps its place as an empty handle; dropping it would shift the bones
        // after it away from the numbers in the vertex weights.
        for (const int node : part.bones) bones.emplace_back(node == kNone ? nullptr : &mObjects[node]->GetTransform());
        const Handle<SkinnedMeshRenderer> renderer = object.AddComponent<SkinnedMeshRenderer>();
        renderer->SetMesh(mMeshes[partIndex]);
        renderer->SetBones(std::move(bones));
        renderer->SetSharedMaterials(std::move(materials));
    }

    // Gives each surface one material, shared by the parts that use it. A material from the
    // options comes first; otherwise one is built from the surface's colour and picture.
    Ref<Material> GetMaterial(int index) {
        // The reference writes the result straight into the cache. kNone is a key like the others,
        // so parts without a surface share one material too.
        Ref<Material>& material = mMaterials[index];
        if (material) return material;
        const GltfModel::Surface surface = index == kNone ? GltfModel::Surface() : mModel.surfaces[index];
        material = mContext.Resolve<Material>(mOptions.materials[surface.name]);
        if (material) return material;

        material = MakeAsset<Material>(Shader::Find(kSurfaceShader));
        material->SetName(surface.name);
        material->SetMainColor(surface.color);
        // Should the options name a material and Resolve give none, the picture is absent here, as
        // ShownPictures skipped it, and the material is built without a texture.
        if (const auto picture = mPictures.find(surface.picture); picture != mPictures.end()) {
            // Cached by picture, apart from the materials, so two surfaces with the same picture
            // share one texture.
            Ref<Texture2D>& texture = mTextures[surface.picture];
            if (!texture) texture = MakeAsset<Texture2D>(picture->second, Mipmaps::Yes);
            material->SetMainTexture(texture);
        }
        return material;
    }

    // Uses the controller from the options, or else builds one with a single layer and one state
    // per clip, named after it. The first clip is then where the layer starts.
    void AddAnimator(GameObject& root) const {
        Ref<AnimatorController> controller = mContext.Resolve<AnimatorController>(mOptions.controller);
        if (mOptions.controller.IsNull()) {
            ControllerLayer layer;
            for (const Ref<AnimationClip>& clip : mClips) layer.states.push_back({clip->GetName(), clip});
            controller = MakeAsset<AnimatorController>(std::vector{layer});
        }
        root.AddComponent<Animator>()->SetController(controller);
    }

    void AddClipPlayer(GameObject& root) const {
        const Handle<ClipPlayer> player = root.AddComponent<ClipPlayer>();
        // Clips are keyed by name, so a later one replaces an earlier one of the same name.
        for (const Ref<AnimationClip>& clip : mClips) player->AddClip(clip, clip->GetName());
        // The player starts its default clip when enabled, so the file's first clip plays by
        // itself.
        if (!mClips.empty()) player->SetDefaultClip(mClips.front());
    }

    const GltfModel& mModel;
    const Pictures& mPictures;
    const ModelOptions& mOptions;
    ImportContext& mContext;
    // One for each node, at the node's index.
    std::vector<GameObject*> mObjects;
    std::vector<Ref<Mesh>> mMeshes;
    std::vector<Ref<AnimationClip>> mClips;
    // By surface index, with kNone for parts that have no surface.
    std::map<int, Ref<Material>> mMaterials;
    std::map<int, Ref<Texture2D>> mTextures;
};

// Works in two stages: all parsing, checking and picture decoding happens here, and the returned
// maker only creates assets once it has a context. The maker owns its data and doesn't change it,
// as its captures are const within the call.
AssetMaker DecodeModel(SourceFile& file) {
    GltfModel model = GltfModel::Decode(file);
    SetUpClips(model.clips, file);
    ModelOptions options = ReadOptions(file.options, model);
    Pictures pictures = DecodeShownPictures(model, options);
    // The encoded pictures are of no use once decoded. Dropping them before the model moves into
    // the maker keeps their memory from living as long as the maker does.
    model.pictures.clear();
    model.pictureSource.reset();
    return [name = file.name, model = std::move(model), pictures = std::move(pictures), options = std::move(options)](
               ImportContext& context) { ModelBuilder(model, pictures, options, context).Build(name); };
}

// The text and the binary form of glTF share one decoder.
const Importer kImporter({".gltf", ".glb"}, Asset::StaticType, DecodeModel, Importer::Yield::NamedAssets);

}  // namespace
}  // namespace ferro
