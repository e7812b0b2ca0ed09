#include "support/ModelBundles.h"

#include <fmt/format.h>

#include "platform/engine/base/Json.h"
#include "platform/engine/base/Text.h"
#include "platform/engine/render/Image.h"

namespace ferro {
namespace {

constexpr const char* kSkeleton = R"({
    "asset": {"version": "2.0"},
    "nodes": [{"name": "Bip_Spine", "children": [1, 2]}, {"name": "Bip_Head", "translation": [0, 8, 0]},
              {"name": "Bip_Legs", "translation": [0, -8, 0]}, {"name": "wing"}, {"name": "pf"}]})";

constexpr const char* kStat = R"({"loop": true, "bones": {"Bip_Head": {"position": [[0, 0, 8, 0], [1, 0, 8, 0]]}}})";
constexpr const char* kRun = R"({"loop": true, "bones": {"Bip_Head": {"position": [[0, 16, 8, 0], [1, 16, 8, 0]]}}})";
constexpr const char* kAttack = R"({"bones": {"Bip_Head": {"position": [[0, 0, 8, 0], [1, 16, 8, 0]]}}})";

constexpr const char* kController = R"({"layers": [{"states": [
    {"name": "stat", "clip": "stat"}, {"name": "run", "clip": "run"}, {"name": "attack", "clip": "attack"}]}]})";
constexpr const char* kSplitController = R"({"layers": [{"states": [
    {"name": "stat", "slot": "stat_tmp"}, {"name": "run", "clip": "run"}, {"name": "attack", "slot": "attack_tmp"}]}]})";
constexpr const char* kAnimInfo = R"({
    "stat": "model/characters/hero_stat.ferro3d", "run": "", "attack": "model/characters/hero_attack.ferro3d"})";

/// A glTF file with its one buffer.
class SquareFile {
public:
    SquareFile(const std::vector<std::string>& bones, float centreY, float side) : mBones(bones) {
        const float half = side / 2, low = centreY - half, high = centreY + half;
        Add<float>({-half, low, 0, half, low, 0, half, high, 0, -half, high, 0}, 4, "VEC3");
        Add<float>({0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1}, 4, "VEC3");
        Add<float>({0, 1, 1, 1, 1, 0, 0, 0}, 4, "VEC2");
        Add<uint8_t>({0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2}, 12, "SCALAR");
        if (bones.empty()) return;

        Add(std::vector(16, static_cast<uint8_t>(bones.size() - 1)), 4, "VEC4");
        Add<float>({1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, 4, "VEC4");
        std::vector<float> bindPoses;
        for (size_t i = 1; i <= bones.size(); ++i) {
            const float y = i == bones.size() ? -centreY : 0;
            bindPoses.insert(bindPoses.end(), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, y, 0, 1});
        }
        Add(bindPoses, bones.size(), "MAT4");
        mCentreY = centreY;
    }

    TestFiles Files() const {
        const bool skinned = !mBones.empty();
        std::string nodes = fmt::format(R"({{"name": "Square", "mesh": 0 {}}})", skinned ? R"(, "skin": 0)" : "");
        Json joints = Json::Array();
        for (size_t i = 1; i <= mBones.size(); ++i) {
            nodes += fmt::format(R"(, {{"name": "{}", "translation": [0, {}, 0]}})", mBones[i - 1],
                                 i == mBones.size() ? mCentreY : 0);
            joints.Append(i);
        }
        const std::string skins =
            skinned ? fmt::format(R"("skins": [{{"joints": {}, "inverseBindMatrices": 6}}],)", joints.ToText()) : "";
        const std::string json = fmt::format(
            R"({{"asset": {{"version": "2.0"}}, "nodes": [{}], {} "materials": [{{"name": "Paint"}}],
                 "meshes": [{{"primitives": [{{"indices": 3, "material": 0,
                     "attributes": {{"POSITION": 0, "NORMAL": 1, "TEXCOORD_0": 2 {}}}}}]}}],
                 "accessors": {}, "bufferViews": {}, "buffers": [{{"uri": "square.bin", "byteLength": {}}}]}})",
            nodes, skins, skinned ? R"(, "JOINTS_0": 4, "WEIGHTS_0": 5)" : "", mAccessors.ToText(), mViews.ToText(),
            mBuffer.size());
        return {{"square.gltf", json}, {"square.bin", mBuffer}};
    }

private:
    template <class T>
    void Add(const std::vector<T>& values, size_t count, const char* type) {
        constexpr int kByte = 5121, kFloat = 5126;
        const size_t length = values.size() * sizeof(T);
        mAccessors.Append(Json::Members{{"bufferView", mViews.AsArray().size()},
                                        {"componentType", sizeof(T) == 1 ? kByte : kFloat},
                                        {"count", count},
                                        {"type", type}});
        mViews.Append(Json::Members{{"buffer", 0}, {"byteOffset", mBuffer.size()}, {"byteLength", length}});
        mBuffer.append(reinterpret_cast<const char*>(values.data()), length);
    }

    std::vector<std::string> mBones;
    float mCentreY = 0;
    std::string mBuffer;
    Json mAccessors, mViews;
};

TestFiles WholeAnimations() {
    return {{"hero.controller.json", kController},
            {"stat.clip.json", kStat},
            {"run.clip.json", kRun},
            {"attack.clip.json", kAttack}};
}

}  // namespace

ModelBundles::ModelBundles(std::string shader) : mShader(std::move(shader)) {
    AddModelBundle("hero_bone", {{"characterbase.gltf", kSkeleton},
                                 {"bundle.json", R"({"files": {"characterbase.gltf": {"skinnedRoot": true}}})"}});
    AddMesh("body", {"Bip_Spine"}, 0);
    AddMesh("head", {"Bip_Spine", "Bip_Head"}, 8);
    AddMesh("legs", {"Bip_Legs"}, -8);
    AddMesh("hat", {"Bip_Head"}, 8, 4);
    const std::pair<std::string, Color32> colors[] = {
        {"red", {255, 0, 0, 255}}, {"green", {0, 255, 0, 255}}, {"blue", {0, 0, 255, 255}}};
    for (const auto& [name, color] : colors) {
        AddTexture(name, color);
        AddMaterial(name, name + "_png");
    }
    AddAnimations();
    AddPrefab(kPrefab, "#0000FF", true);
    AddPrefab("model/prefab/circleshadow_prefab.ferro3d", "#404040", false);
}

std::string ModelBundles::AddModelBundle(std::string_view name, const TestFiles& files) {
    return AddBundle(fmt::format("model/characters/{}.ferro3d", name), files);
}

std::string ModelBundles::AddMesh(std::string_view name, const std::vector<std::string>& bones, float boneY,
                                  float side) {
    TestFiles files = SquareFile(bones, boneY, side).Files();
    files.emplace_back("meshHolder.asset.json", R"({"type": "MeshHolder", "MeshContent": "square"})");
    return AddModelBundle(name, files);
}

std::string ModelBundles::AddMaterial(std::string_view name, std::string_view texture) {
    return AddModelBundle(fmt::format("{}_mat", name),
                          {{fmt::format("{}.material.json", name), fmt::format(R"({{"shader": "{}"}})", mShader)},
                           {fmt::format("{}_info.txt", name), fmt::format(R"({{"_MainTex": "{}"}})", texture)}});
}

std::string ModelBundles::AddTexture(std::string_view name, Color32 color) {
    const Bytes picture = Image{1, 1, {color}}.EncodePng();
    return AddModelBundle(fmt::format("{}_png", name), {{fmt::format("{}.png", name), std::string(AsText(picture))}});
}

void ModelBundles::AddAnimations() {
    AddModelBundle("hero_anim", WholeAnimations());
    AddModelBundle("hero_split",
                   {{"hero.controller.json", kSplitController}, {"run.clip.json", kRun}, {"animinfo.txt", kAnimInfo}});
    AddModelBundle("hero_stat", {{"stat.clip.json", kStat}});
    AddModelBundle("hero_attack", {{"attack.clip.json", kAttack}});
}

void ModelBundles::AddPrefab(std::string_view resName, std::string_view color, bool animated) {
    TestFiles files = SquareFile({}, 0, 8).Files();
    if (animated) std::ranges::copy(WholeAnimations(), std::back_inserter(files));
    files.emplace_back("paint.material.json",
                       fmt::format(R"({{"shader": "{}", "colors": {{"_Color": "{}"}}}})", mShader, color));
    files.emplace_back(
        "bundle.json",
        fmt::format(
            R"({{"main": "square.gltf", "files": {{"square.gltf": {{"materials": {{"Paint": "paint.material.json"}} {}}}}}}})",
            animated ? R"(, "controller": "hero")" : ""));
    AddBundle(resName, files);
}

std::shared_ptr<VisualPropertyInfo> ModelBundles::Prefab() {
    const auto vpi = std::make_shared<VisualPropertyInfo>();
    vpi->setPrefabName(kPrefab);
    return vpi;
}

std::shared_ptr<VisualPropertyInfo> ModelBundles::NoSkin() {
    return Part("body", "body", "red_mat");
}

std::shared_ptr<VisualPropertyInfo> ModelBundles::SingleSkin(std::string animations) {
    const auto vpi = Part("body", "head", "green_mat");
    vpi->setBoneAndAnim("hero_bone", std::move(animations));
    return vpi;
}

std::shared_ptr<VisualPropertyInfo> ModelBundles::MultiSkin(std::string animations) {
    const auto vpi = Part("body", "body", "red_mat");
    vpi->addPartElement("head", "head", "green_mat");
    vpi->addPartElement("legs", "legs", "red_mat");
    vpi->setBoneAndAnim("hero_bone", std::move(animations));
    return vpi;
}

std::shared_ptr<VisualPropertyInfo> ModelBundles::Part(std::string_view part, std::string mesh, std::string material) {
    const auto vpi = std::make_shared<VisualPropertyInfo>();
    vpi->addPartElement(part, std::move(mesh), std::move(material));
    return vpi;
}

}  // namespace ferro
