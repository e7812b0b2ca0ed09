/*
 * Runs a weather as a state machine driven by OnFrame. Open loads a bundle while the state is
 * still None; SetUp takes the meshes and moves to Load, Build makes the objects one frame later,
 * and Update then moves them until Release lets the groups drop out. DestroyAll leads back to None
 * from anywhere. Own camera and groups stand far from the map, and the camera copies the main
 * camera's horizontal moves.
 */
#include "world/weather/Weather.h"

#include "assets/batch/SingleBundle.h"
#include "assets/shaders/ShaderManager.h"
#include "platform/engine/base/Random.h"
#include "platform/engine/base/Time.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/scene/Describe.h"

namespace ferro {
namespace {

constexpr const char* kLayerName = "Water";
constexpr int kGroupCount = 3;
constexpr float kGroupSpacing = 15;
constexpr int kVariantCount = 10;

Vector3 Horizontal(Vector3 vector) {
    return {vector.x, 0, vector.z};
}

}  // namespace

FERRO_DESCRIBE(Weather) {}

// The kind is kept by reference, so it has to outlive the object; rain and snow pass constants
// that last as long as the program.
Weather::Weather(const Kind& kind) : m_wind(kind.windWeakening), mKind(kind), mSpeed(kind.speed) {}

void Weather::ForceClose(const Kind& kind) {
    const Handle<GameObject> object = GameObject::Find(kind.managerName);
    // DestroyAll is virtual, so what a derived class has added is torn down too.
    if (const Handle<Weather> weather = object ? object->GetComponent<Weather>() : nullptr) weather->DestroyAll();
}

void Weather::Open(std::string_view bundlePath) {
    if (m_state != RunState::None) return;
    m_wind.reset();
    // Reset here as well as in BuildGround, which does not run when the ground is closed.
    mHasLanded = false;

    const auto begin = [self = Handle(this)](Handle<WWWLoaderBatch> batch) {
        if (!WWWLoaderBatch::CheckBatchValid(batch)) return;
        // Of two loads under way, the later one finds the weather running.
        if (self && self->m_state == RunState::None) self->SetUp(SingleBundle::LoaderOf(batch));
        // Released only after SetUp, which reads its assets through the batch's loader.
        WWWLoaderBatch::Release(batch);
    };
    SingleBundle::Load(mKind.batchName, bundlePath, AssetPRI::DownloadPRI_Common, SingleBundle::Delivery::Queued,
                       begin);
}

void Weather::SetUp(const WWWLoader& loader) {
    const Handle<Camera> mainCamera = Camera::GetMain();
    if (!mainCamera) return DestroyAll();
    m_mainCam = mainCamera->GetTransform();
    // Taken now, so that the first Update measures the main camera's move from here and not from a
    // stale position.
    m_lastMainCamPos = m_mainCam->GetPosition();
    mFalling = LoadMeshes(loader, mKind.falling);
    mGround = LoadMeshes(loader, mKind.ground);
    OnLoaded(loader, *m_mainCam);
    // Set last: from the next frame on, OnFrame expects both cameras, and OnLoaded may be what
    // creates the second.
    m_state = RunState::Load;
}

Weather::Meshes Weather::LoadMeshes(const WWWLoader& loader, const Look& look) {
    Meshes meshes{.material = MakeAsset<Material>(ShaderManager::GetInstance().FindShader(look.shader))};
    meshes.material->SetMainTexture(loader.Load<Texture2D>(look.texture));
    for (int i = 0; i < kVariantCount; ++i)
        meshes.variants.push_back(loader.Load<Mesh>(fmt::format("{}{}", look.meshPrefix, i)));
    return meshes;
}

void Weather::CreateCamera(float fieldOfView, float nearClip, float farClip, float height, Vector3 angles) {
    if (mOwnCamera) return;
    const Handle<Camera> camera = GameObject::Create(mKind.cameraName)->AddComponent<Camera>();
    // Clearing only depth, with a depth of 1, lays this picture over what cameras of lower depth
    // have drawn. The mask matches the layer that AddMesh gives to each mesh.
    camera->clearMode = ClearMode::DepthOnly;
    camera->cullingMask = Layers::MaskOf({kLayerName});
    camera->depth = 1;
    camera->fieldOfView = fieldOfView;
    camera->nearClip = nearClip;
    camera->farClip = farClip;
    camera->allowHdr = camera->allowMultisampling = camera->occlusionCulling = false;
    mOwnCamera = camera->GetTransform();
    mOwnCamera->SetLocalPose({mKind.cameraX, height, 0}, FromEuler(angles), Vector3(1));
}

void Weather::SetFallingArg(int groupChildCount, float speed) {
    mGroupChildCount = groupChildCount;
    mSpeed = speed;
}

void Weather::SetGroundArg(bool open, int count) {
    mGroundOpen = open;
    mGroundCount = count;
}

float Weather::GetWindAngle() const {
    // A wind of 5 against a fall of 10 gives about 26.6 degrees. Testing for no wind first avoids
    // dividing zero by zero when the fall speed is zero too.
    return m_wind.GetSpeed() == 0 ? 0 : glm::degrees(std::atan(m_wind.GetSpeed() / mSpeed));
}

void Weather::OnFrame() {
    if (m_state == RunState::None) return;
    // The groups and the ground meshes are ordinary objects, which anyone may have destroyed.
    std::erase_if(groupList, [](Handle<Transform> group) { return !group; });
    std::erase_if(mGroundMeshes, [](const GroundMesh& mesh) { return !mesh.object; });

    // Placed before the camera check, so a closing weather can finish falling after a camera has
    // gone. If it was closed before Build, there are no groups and it ends at once.
    if (m_state == RunState::Release) return Release(Time::GetDeltaTime());
    if (!m_mainCam || !mOwnCamera) return DestroyAll();
    m_state == RunState::Load ? Build() : Update(Time::GetDeltaTime());
}

void Weather::Build() {
    for (int i = 0; i < kGroupCount; ++i) {
        Transform& group = GameObject::Create(mKind.falling.parentName, GetTransform())->GetTransform();
        group.SetLocalPosition(mOwnCamera->GetPosition() +
                               Vector3(0, static_cast<float>(i) * kGroupSpacing, mKind.groupOffset));
        // Numbers run across the groups: with two children each, they get 0 and 3, 1 and 4, 2 and
        // 5, so no two meshes look alike. From 10 on, AddMesh starts again at variant 0.
        for (int child = 0; child < mGroupChildCount; ++child)
            AddMesh(mKind.falling, mFalling, child * kGroupCount + i, group);
        groupList.emplace_back(group);
    }
    if (mGroundOpen) BuildGround();
    m_state = RunState::Update;
}

void Weather::BuildGround() {
    mGroundRoot = GameObject::Create(mKind.ground.parentName, GetTransform());
    // Hidden until the first group has reached the bottom; UpdateGroup then shows it.
    mGroundRoot->SetActive(false);
    mHasLanded = false;
    for (int i = 0; i < mGroundCount; ++i) {
        const Handle<GameObject> object = AddMesh(mKind.ground, mGround, i, mGroundRoot->GetTransform());
        object->GetTransform().SetLocalPosition(Horizontal(m_mainCam->GetPosition()) + kUp);
        // With a stagger of 0.7, four meshes start at 0, 0.7, 1.4 and 2.1 seconds and so do not
        // all jump together.
        mGroundMeshes.push_back({object, static_cast<float>(i) * mKind.groundStagger});
    }
}

Handle<GameObject> Weather::AddMesh(const Look& look, const Meshes& meshes, int number, Transform& parent) {
    const Handle<GameObject> object = GameObject::Create(look.objectName, parent);
    object->SetLayer(Layers::Find(kLayerName));
    MeshRenderer::AddTo(*object, meshes.variants.at(number % kVariantCount), meshes.material);
    return object;
}

void Weather::ChangeMesh(GameObject& object, const Meshes& meshes, int variantCount) {
    if (const Handle<MeshFilter> filter = object.GetComponent<MeshFilter>()) {
        filter->SetMesh(meshes.variants.at(RandomIndex(variantCount)));
    }
}

void Weather::Update(float deltaTime) {
    const Vector3 watched = m_mainCam->GetPosition();
    // Only the horizontal part is copied: a main camera going from (10, 5, 0) to (12, 9, 0) moves
    // this one by (2, 0, 0).
    mOwnCamera->SetPosition(mOwnCamera->GetPosition() + Horizontal(watched - std::exchange(m_lastMainCamPos, watched)));
    for (const Handle<Transform> group : groupList) UpdateGroup(*group, deltaTime);

    for (GroundMesh& mesh : mGroundMeshes) {
        // While the ground is closed, the countdowns stand still and go on from there when it
        // opens.
        if (!mGroundOpen || (mesh.countdown -= deltaTime) >= 0) continue;
        mesh.object->GetTransform().SetPosition(Horizontal(watched));
        ChangeMesh(*mesh.object, mGround, kVariantCount);
        mesh.countdown = mKind.groundInterval;
    }
    // Comes last, because a script run in here may call DestroyAll, which empties the lists walked
    // above.
    OnUpdated(deltaTime);
}

void Weather::UpdateGroup(Transform& group, float deltaTime) {
    const auto placeAt = [&](float height) {
        group.SetPosition(Horizontal(mOwnCamera->GetPosition()) + Vector3(0, height, mKind.groupOffset));
    };
    // Until the first landing, the groups are held over the camera in every frame and only their
    // height changes. After that, wind may carry them sideways until they start again.
    if (!mHasLanded) placeAt(group.GetPosition().y);
    Fall(group, GetTilt(), deltaTime);
    const float overshoot = mKind.hideHeight - group.GetPosition().y;
    if (overshoot <= 0) return;

    // The overshoot is carried over to keep the spacing. A rain group found at -15.5 goes to 29.5,
    // not 30.
    placeAt(mKind.startHeight - overshoot);
    for (const Transform* child : group.GetChildren()) ChangeMesh(child->GetGameObject(), mFalling, kVariantCount - 1);
    if (!std::exchange(mHasLanded, true) && mGroundRoot) mGroundRoot->SetActive(true);
}

void Weather::Fall(Transform& group, float tilt, float deltaTime) const {
    // Moves along the axes left by the previous frame's tilt; the new tilt is set afterwards.
    group.SetPosition(group.GetPosition() +
                      (group.GetRight() * m_wind.GetSpeed() - group.GetUp() * mSpeed) * deltaTime);
    group.SetEulerAngles({0, 0, tilt});
}

void Weather::OnUpdated(float deltaTime) {
    if (m_wind.settings.open && m_wind.Step(deltaTime)) m_playWindSound();
}

void Weather::Release(float deltaTime) {
    if (groupList.empty()) return DestroyAll();
    for (const Handle<Transform> group : groupList) {
        Fall(*group, GetWindAngle(), deltaTime);
        // The handle stays in the list, as erasing would disturb this loop. OnFrame drops dead
        // ones in a later frame, and the empty list then ends the weather.
        if (group->GetPosition().y < mKind.hideHeight) Destroy(group->GetGameObject());
    }
    for (GroundMesh& mesh : mGroundMeshes) {
        // A ground mesh is hidden at the moment it would have moved, so the ground clears step by
        // step.
        if (mGroundOpen && (mesh.countdown -= deltaTime) < 0) mesh.object->SetActive(false);
    }
    OnReleasing();
}

void Weather::DestroyAll() {
    // The camera joins the groups so that one loop destroys them all; an empty handle is skipped
    // there.
    groupList.push_back(std::exchange(mOwnCamera, {}));
    for (const Handle<Transform> transform : std::exchange(groupList, {})) {
        if (transform) Destroy(transform->GetGameObject());
    }
    Destroy(std::exchange(mGroundRoot, {}));
    // Forgetting them is enough, since they are children of the ground root.
    mGroundMeshes.clear();
    mFalling = mGround = {};
    m_playWindSound = {};
    // Lets Open work again.
    m_state = RunState::None;
}

}  // namespace ferro
