/*
 * Builds flat quads for a map, each with its own material, and fills them with pictures that
 * arrive later from bundles. Create enters object and material in MatDic under the object's name,
 * and the setters for alpha and speed find the material there. The picture loaders and the timed
 * fade bypass that table and work on the object's renderers directly. Loads and waits outlast the
 * call that began them, so their continuations test the object's handle again before using it.
 */
#include "world/map2d/MapBackgrounds.h"

#include "assets/FerroInterfaceAdapter.h"
#include "assets/batch/SingleBundle.h"
#include "assets/shaders/ShaderManager.h"
#include "core/BLog.h"
#include "core/ClientRoot.h"
#include "platform/engine/render/Texture2D.h"
#include "world/switch/TerrainHelper.h"

namespace ferro {
namespace {

constexpr const char* kScrollingShader = "B/Scene/ScrollingUVs";

// What sets a still picture apart from a scrolling one while it loads: the log messages and the
// wrap mode. The two instances live as long as the program, which is why LoadImage may capture one
// by reference in a callback that runs after it has returned.
struct ImageKind {
    const char* objectGone;
    const char* noRenderer;
    bool repeats;
};

constexpr ImageKind kStillImage = {
    "LoadBackgroundComplete: The background gameObject is null ! backgroundName = {0}, currentSceneId = {1}",
    "LoadBackgroundComplete: The background gameObject can't find meshRenderer component !", false};

constexpr ImageKind kScrollingImage = {
    "LoadDynamicBackgroundComplete: background gameobjct is null. backgroundName = {0}, currentSceneId= {1}",
    "LoadDynamicBackgroundComplete: The background can't find meshRenderer, backgroundName = {0}", true};

void ShowImage(const ImageKind& kind, Handle<GameObject> object, const std::string& id, const Ref<Bundle>& bundle) {
    if (!object) return BLog::LogWarning(kind.objectGone, id, TerrainHelper::GetInstance().GetNowSceneID());
    const Handle<MeshRenderer> renderer = object->GetComponent<MeshRenderer>();
    if (!renderer || !renderer->GetSharedMaterial()) return BLog::LogError(kind.noRenderer, id);

    const Ref<Texture> texture = FerroInterfaceAdapter::Load<Texture>(bundle, id);
    // With Repeat, texture coordinates outside 0 to 1 show the picture again instead of stretching
    // its edge.
    if (texture && kind.repeats) texture->SetWrap(TextureWrap::Repeat);
    renderer->GetSharedMaterial()->SetMainTexture(texture);
}

// An empty id loads nothing and leaves the present picture. The id 1001 leads to
// 2dmap/Background/1001_bg.ferro3d, and the same id names the texture inside that bundle.
void LoadImage(const ImageKind& kind, Handle<GameObject> object, const std::string& id) {
    if (id.empty()) return;
    SingleBundle::Load("SceneBackgroundLoad" + id, fmt::format("2dmap/Background/{0}_bg.ferro3d", id),
                       AssetPRI::DownloadPRI_High, SingleBundle::Delivery::Queued, [&kind, object, id](auto batch) {
                           ShowImage(kind, object, id, SingleBundle::LoaderOf(batch).assetBundle());
                           WWWLoaderBatch::Release(batch);
                       });
}

// Without a texture the ground stays an empty object, with neither mesh nor material. The y of
// `size` becomes the extent along z.
void ShowMinimap(GameObject& ground, Vector2 size, const Ref<Texture2D>& texture) {
    if (!texture) return;
    const auto material = MakeAsset<Material>(ShaderManager::GetInstance().SceneSpriteAlphaShaderOrder6());
    material->SetName(texture->GetName());
    material->SetMainTexture(texture);
    MeshRenderer::AddTo(ground, MapBackgrounds::CreateMesh("minimap_mesh", size.x, size.y), material);
}

// Lowers alpha by 0.05 a frame until it is about 0.05, which takes some 19 frames from 1. The
// materials fade one after another, so two of them take twice as long.
Routine ShowThenFade(Handle<GameObject> object, float seconds) {
    constexpr float kFadeStep = 0.05f;
    const PropertyId alpha = "_Alpha";
    co_await Seconds(seconds);
    // The object may have been destroyed during the wait.
    if (!object) co_return;

    std::vector<Ref<Material>> faded;
    for (const Handle<MeshRenderer> renderer : object->GetComponents<MeshRenderer>()) {
        if (renderer->GetOwnMaterial()->HasProperty(alpha)) faded.push_back(renderer->GetOwnMaterial());
    }
    for (const Ref<Material>& material : faded) {
        // Object and material are tested anew each round, because either may go away between two
        // frames.
        while (object && material && material->GetFloat(alpha) > kFadeStep) {
            material->SetFloat(alpha, material->GetFloat(alpha) - kFadeStep);
            co_await NextFrame();
        }
    }
    if (!object) co_return;
    object->SetActive(false);
    // Alpha returns to 1 only once the object is hidden, so the full picture does not flash up,
    // and the next showing starts opaque.
    for (const Ref<Material>& material : faded) {
        if (material) material->SetFloat(alpha, 1);
    }
}

}  // namespace

// The texture corners double as the shape: each is shifted by half and scaled, so with width 10
// and height 4 the corner (1, 0) lands at x = 5, z = -2. Seen from above, with x to the right and
// z up the page, both triangles run clockwise, which makes the quad face up; another index order
// could turn it over.
Ref<Mesh> MapBackgrounds::CreateMesh(std::string name, float width, float height) {
    constexpr float kLift = 0.01f;
    MeshData quad{.uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, .subMeshes = {{0, 2, 1, 0, 3, 2}}};
    for (const Vector2& corner : quad.uv)
        quad.positions.emplace_back((corner.x - 0.5f) * width, kLift, (corner.y - 0.5f) * height);
    const Ref<Mesh> mesh = MakeAsset<Mesh>(std::move(quad));
    mesh->SetName(std::move(name));
    return mesh;
}

Handle<GameObject> MapBackgrounds::Create(std::string name, Ref<Mesh> mesh, std::string_view shader) {
    // A scene change destroys backgrounds without a word to us.
    std::erase_if(MatDic, [](const auto& entry) { return !entry.second.object; });
    // Comes after the sweep, so the name of a destroyed background is free again, and before the
    // object is created, so a refusal leaves nothing behind in the scene.
    if (MatDic.contains(name)) throw std::invalid_argument(fmt::format("there is a background '{}' already", name));

    const Background background{GameObject::Create(name),
                                MakeAsset<Material>(ShaderManager::GetInstance().FindShader(shader))};
    MeshRenderer::AddTo(*background.object, std::move(mesh), background.material);
    MatDic.emplace(std::move(name), background);
    return background.object;
}

Handle<GameObject> MapBackgrounds::CreateBackgroundObj(std::string name, bool isDynamicScene) {
    return Create(std::move(name), sharedBackgroundMesh, isDynamicScene ? kScrollingShader : "B/Scene/SpriteOrder3");
}

// Makes a new mesh on each call, 35.5 wide, where the still backgrounds and masks share one of
// 35.5625.
Handle<GameObject> MapBackgrounds::CreateDynamicBackgroundObj(std::string name) {
    return Create(std::move(name), CreateMesh("background", 35.5f, kScreenQuadSize.y), kScrollingShader);
}

Handle<GameObject> MapBackgrounds::CreateMapMask(std::string name) {
    return Create(std::move(name), sharedBackgroundMesh, "B/Scene/SpriteOrder7");
}

void MapBackgrounds::RemoveBackgroundObj(GameObject& object) {
    Destroy(object);
    MatDic.erase(object.GetName());
}

// An entry outlives its destroyed object until the next Create sweeps it out. Until then the name
// is still accepted, and the entry's Ref keeps the material alive.
void MapBackgrounds::SetIfDeclared(std::string_view name, PropertyId property, float value) {
    const auto found = MatDic.find(name);
    if (found == MatDic.end()) throw std::invalid_argument(fmt::format("there is no background '{}'", name));
    Material& material = *found->second.material;
    if (material.HasProperty(property)) material.SetFloat(property, value);
}

void MapBackgrounds::SetBackgroundAlpha(std::string_view name, float value) {
    SetIfDeclared(name, "_alpha", value);
}

// The two axes are independent: a shader that declares only one of them gets that one.
void MapBackgrounds::SetBackgroundSpeed(std::string_view name, float xSpeed, float ySpeed) {
    SetIfDeclared(name, "_xSpeed", xSpeed);
    SetIfDeclared(name, "_ySpeed", ySpeed);
}

void MapBackgrounds::SetBackgroundImage(Handle<GameObject> object, std::string backgroundID) {
    LoadImage(kStillImage, object, backgroundID);
}

void MapBackgrounds::SetDynamicBackgroundImage(Handle<GameObject> object, std::string backgroundID) {
    LoadImage(kScrollingImage, object, backgroundID);
}

Handle<GameObject> MapBackgrounds::CreateMinimapGroundNoDecode(float width, float height, std::string_view assetsPath,
                                                               std::string mapName, LuaFunction completeCallback) {
    const Handle<GameObject> ground = GameObject::Create("minimapground");
    // A scene change leaves the ground standing, so whoever receives the handle has to remove it.
    ground->KeepAcrossScenes();
    SingleBundle::Load("MinimapGroundLoad", assetsPath, AssetPRI::DownloadPRI_Common, SingleBundle::Delivery::Queued,
                       [=](auto batch) mutable {
                           // Taken out of the closure first, so the script function is let go when
                           // this call ends, even if the batch turns out invalid.
                           const LuaFunction callback = std::exchange(completeCallback, {});
                           if (!WWWLoaderBatch::CheckBatchValid(batch)) return;
                           const WWWLoader& loader = SingleBundle::LoaderOf(batch);
                           if (ground && !mapName.empty())
                               ShowMinimap(*ground, {width, height}, loader.Load<Texture2D>(mapName));
                           WWWLoaderBatch::Release(batch);
                           // Runs even if the ground is gone or no map name was given, and after
                           // the batch has been released.
                           callback();
                       });
    return ground;
}

void MapBackgrounds::ObjShowForSeconds(Handle<GameObject> object, float seconds) {
    if (!object) return;
    object->SetActive(true);
    ClientRoot::StartCoroutineFunc(ShowThenFade(object, seconds));
}

}  // namespace ferro
