/*
 * Builds a small family of character resources as bundles: square meshes, one-pixel textures,
 * materials, a skeleton, animations and prefabs. The constructor adds the common set, and the Add
 * methods let a test extend it. Prefab, NoSkin, SingleSkin and MultiSkin then describe looks that
 * refer to those bundles by name, so a bundle renamed in the constructor must be renamed there
 * too. OfferNewerPrefab goes further and publishes a second version of the prefab through a test
 * server.
 */
#include "support/ModelBundles.h"

#include <fmt/format.h>

#include "core/ClientInfo.h"
#include "core/Hashes.h"
#include "core/Paths.h"
#include "platform/engine/base/Json.h"
#include "platform/engine/base/Text.h"
#include "platform/engine/render/Image.h"
#include "support/HttpServer.h"
#include "update/ResService.h"
#include "writers/GltfWriter.h"

namespace ferro {
namespace {

// The head lies 8 above the spine and the legs 8 below. The constructor places the meshes' bones
// at the same heights, so the two must change together.
constexpr const char* kSkeleton = R"({
    "asset": {"version": "2.0"},
    "nodes": [{"name": "Bip_Spine", "children": [1, 2]}, {"name": "Bip_Head", "translation": [0, 8, 0]},
              {"name": "Bip_Legs", "translation": [0, -8, 0]}, {"name": "wing"}, {"name": "pf"}]})";

// Each key is a time and then a position. The head rests at x 0 in stat, stays at x 16 in run and
// travels from 0 to 16 in attack, so its x tells which clip plays. Only attack does not loop.
constexpr const char* kStat = R"({"loop": true, "bones": {"Bip_Head": {"position": [[0, 0, 8, 0], [1, 0, 8, 0]]}}})";
constexpr const char* kRun = R"({"loop": true, "bones": {"Bip_Head": {"position": [[0, 16, 8, 0], [1, 16, 8, 0]]}}})";
constexpr const char* kAttack = R"({"bones": {"Bip_Head": {"position": [[0, 0, 8, 0], [1, 16, 8, 0]]}}})";

constexpr const char* kController = R"({"layers": [{"states": [
    {"name": "stat", "clip": "stat"}, {"name": "run", "clip": "run"}, {"name": "attack", "clip": "attack"}]}]})";
// Here stat and attack name slots instead of clips. The table below gives the bundle for each of
// those two; run has an empty entry because its clip lies beside the controller.
constexpr const char* kSplitController = R"({"layers": [{"states": [
    {"name": "stat", "slot": "stat_tmp"}, {"name": "run", "clip": "run"}, {"name": "attack", "slot": "attack_tmp"}]}]})";
constexpr const char* kAnimInfo = R"({
    "stat": "model/characters/hero_stat.ferro3d", "run": "", "attack": "model/characters/hero_attack.ferro3d"})";

/// A square with two faces, in one sub-mesh or in one each. With bones it hangs from the last of them, which lies at
/// its centre.
TestFiles SquareFiles(const std::vector<std::string>& bones, float centreY, float side, bool facesApart = false) {
    const float half = side / 2;
    // The second six indices repeat the two triangles with the opposite winding, so the square can
    // be seen from both sides.
    RiggedMesh model{.name = "Square", .surfaces = {{"Paint", {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2}}}};
    if (facesApart) model.surfaces = {{"Paint", {0, 1, 2, 0, 2, 3}}, {"Back", {0, 2, 1, 0, 3, 2}}};
    // Addresses are compared, not names, so just the last element gets the height. For the head
    // mesh that puts Bip_Spine at 0 and Bip_Head at 8; the loop must therefore run by reference.
    for (const std::string& name : bones) model.bones.push_back({name, {0, &name == &bones.back() ? centreY : 0, 0}});
    // The hat, with centre 8 and side 4, spans y from 6 to 10, and x from 2 down to -2 as the
    // corner's x goes from 0 to 1.
    for (const Vector2& corner : {Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1)}) {
        model.vertices.push_back({{half - corner.x * side, centreY - half + corner.y * side, 0},
                                  -kForward,
                                  corner,
                                  static_cast<uint8_t>(bones.size() - 1)});
    }
    return {{"square.glb", WriteGltf(model)}};
}

TestFiles WholeAnimations() {
    return {{"hero.controller.json", kController},
            {"stat.clip.json", kStat},
            {"run.clip.json", kRun},
            {"attack.clip.json", kAttack}};
}

}  // namespace

// The shader name is stored first because the materials and prefabs added below write it into
// their JSON.
ModelBundles::ModelBundles(std::string shader) : mShader(std::move(shader)) {
    AddModelBundle("hero_bone", {{"characterbase.gltf", kSkeleton},
                                 {"bundle.json", R"({"files": {"characterbase.gltf": {"skinnedRoot": true}}})"}});
    AddMesh("body", {"Bip_Spine"}, 0);
    // The bone listed last carries the mesh, so the order matters: the vertices belong to
    // Bip_Head, at index 1.
    AddMesh("head", {"Bip_Spine", "Bip_Head"}, 8);
    AddMesh("legs", {"Bip_Legs"}, -8);
    AddMesh("hat", {"Bip_Head"}, 8, 4);
    const std::pair<std::string, Color32> colors[] = {
        {"red", {255, 0, 0, 255}}, {"green", {0, 255, 0, 255}}, {"blue", {0, 0, 255, 255}}};
    // Red, for example, gives the bundles red_png and red_mat, and the material finds its texture
    // by the short name red_png.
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

std::string ModelBundles::AddMesh(std::string_view name, const std::vector<std::string>& bones, float boneY, float side,
                                  bool facesApart) {
    TestFiles files = SquareFiles(bones, boneY, side, facesApart);
    // The holder refers to square.glb by its name without the extension, so it depends on the file
    // name that SquareFiles chooses.
    files.emplace_back("meshHolder.asset.json", R"({"type": "MeshHolder", "MeshContent": "square"})");
    return AddModelBundle(name, files);
}

// The texture is not named in the material itself but in a text file beside it. Doubled braces in
// the format strings come out as single ones.
std::string ModelBundles::AddMaterial(std::string_view name, std::string_view texture) {
    return AddModelBundle(fmt::format("{}_mat", name),
                          {{fmt::format("{}.material.json", name), fmt::format(R"({{"shader": "{}"}})", mShader)},
                           {fmt::format("{}_info.txt", name), fmt::format(R"({{"_MainTex": "{}"}})", texture)}});
}

std::string ModelBundles::AddTexture(std::string_view name, Color32 color) {
    const Bytes picture = Image{1, 1, {color}}.EncodePng();
    return AddModelBundle(fmt::format("{}_png", name), {{fmt::format("{}.png", name), std::string(AsText(picture))}});
}

// The same three clips are offered in two ways: all together in hero_anim, or with only run in
// hero_split and the other two in bundles of their own.
void ModelBundles::AddAnimations() {
    AddModelBundle("hero_anim", WholeAnimations());
    AddModelBundle("hero_split",
                   {{"hero.controller.json", kSplitController}, {"run.clip.json", kRun}, {"animinfo.txt", kAnimInfo}});
    AddModelBundle("hero_stat", {{"stat.clip.json", kStat}});
    AddModelBundle("hero_attack", {{"attack.clip.json", kAttack}});
}

// Unlike the model bundles, a prefab is given its full resource path. Its square has no bones and
// a side of 8, centred on the origin.
void ModelBundles::AddPrefab(std::string_view resName, std::string_view color, bool animated) {
    TestFiles files = SquareFiles({}, 0, 8);
    if (animated) std::ranges::copy(WholeAnimations(), std::back_inserter(files));
    files.emplace_back("paint.material.json",
                       fmt::format(R"({{"shader": "{}", "colors": {{"_Color": "{}"}}}})", mShader, color));
    // The optional controller text brings its own leading comma, so the JSON stays valid without
    // it.
    files.emplace_back(
        "bundle.json",
        fmt::format(
            R"({{"main": "square.glb", "files": {{"square.glb": {{"materials": {{"Paint": "paint.material.json"}} {}}}}}}})",
            animated ? R"(, "controller": "hero")" : ""));
    AddBundle(resName, files);
}

// Makes a prefab with one animator at its root and two children that share a mesh and a material.
// With a side of 8 and centres at -8 and 8, the squares cover x from -12 to -4 and from 4 to 12,
// which leaves a gap between them.
std::shared_ptr<VisualPropertyInfo> ModelBundles::AddPair() {
    constexpr const char* kResName = "model/prefab/pair.ferro3d";
    constexpr const char* kSquare =
        R"({"type": "MeshFilter", "mesh": "Square"}, {"type": "MeshRenderer", "materials": ["paint"]})";
    TestFiles files = SquareFiles({}, 0, 8);
    std::ranges::copy(WholeAnimations(), std::back_inserter(files));
    files.emplace_back("pair.template.json",
                       fmt::format(R"({{"components": [{{"type": "Animator", "controller": "hero"}}],
        "children": [{{"name": "Left", "position": [-8, 0, 0], "components": [{0}]}},
                     {{"name": "Right", "position": [8, 0, 0], "components": [{0}]}}]}})",
                                   kSquare));
    files.emplace_back("paint.material.json",
                       fmt::format(R"({{"shader": "{}", "colors": {{"_Color": "#0000FF"}}}})", mShader));
    // The template is the main file, and the mesh file is marked as no template of its own.
    files.emplace_back("bundle.json",
                       R"({"main": "pair.template.json", "files": {"square.glb": {"template": false}}})");
    AddBundle(kResName, files);
    const auto vpi = std::make_shared<VisualPropertyInfo>();
    vpi->setPrefabName(kResName);
    return vpi;
}

// Both resource roots are pointed at the server first. The new bundle holds a child named Lid
// instead of the square, so the versions can be told apart.
void ModelBundles::OfferNewerPrefab(HttpServer& server) {
    ClientInfo::resRoot = ClientInfo::resRootBak = server.Url("/res");
    const std::string path = Paths::GetAssetPath(kPrefab);
    const std::string newer = MakeBundle({{"chest.template.json", R"({"children": [{"name": "Lid"}]})"}});
    server.Serve("/res/" + path, {newer});
    Json list;
    // Size and hash are taken from the very bytes that are served, so the list entry and the
    // download agree.
    list.Set(path, Json::Members{{"size", newer.size()}, {"version", 2}, {"md5", Hashes::MD5Buffer(AsBytes(newer))}});
    writable.Write(ResService::GetRemoteListPath(), list.ToText());
    ResService& service = ResService::GetInstance();
    // The list has to be written before this reload, and the reload comes before the service
    // starts.
    service.ReloadRemoteVersionJson();
    service.Start();
}

std::shared_ptr<VisualPropertyInfo> ModelBundles::Prefab() {
    const auto vpi = std::make_shared<VisualPropertyInfo>();
    vpi->setPrefabName(kPrefab);
    return vpi;
}

// No skeleton or animation is set here, which is what sets this look apart from the two below.
std::shared_ptr<VisualPropertyInfo> ModelBundles::NoSkin() {
    return Part("body", "body", "red_mat");
}

// The part is called body but wears the head mesh, whose vertices follow Bip_Head, the bone that
// the clips move.
std::shared_ptr<VisualPropertyInfo> ModelBundles::SingleSkin(std::string animations) {
    const auto vpi = Part("body", "head", "green_mat");
    vpi->setBoneAndAnim("hero_bone", std::move(animations));
    return vpi;
}

// The three parts hang from different bones, spine, head and legs, of the one skeleton in
// hero_bone.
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
