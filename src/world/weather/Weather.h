#pragma once

#include "platform/binding/LuaValue.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/scene/GameObject.h"
#include "world/weather/Wind.h"

namespace ferro {

class WWWLoader;

/// What rain and snow share. A few groups of large meshes fall past a camera of their own, far from the map, and start
/// again at the top; a few more lie on the ground under the main camera. It all ends when either camera is gone.
class Weather : public FerroBehaviour {
    FERRO_OBJECT(Weather, FerroBehaviour);

public:
    enum class RunState { None = 0, Load = 2, Update = 3, Release = 4 };

    /// One of the two sets of meshes, as the bundle and the scene name it.
    struct Look {
        const char* objectName;
        const char* parentName;
        const char* meshPrefix;
        const char* texture;
        const char* shader;
    };

    /// All in which the kinds differ by a name or a number.
    struct Kind {
        const char* managerName;
        const char* batchName;
        const char* cameraName;
        Look falling;
        Look ground;
        float cameraX;
        float groupOffset;  ///< In front of the camera.
        float speed;
        float startHeight;
        float hideHeight;
        float groundStagger;   ///< Between the first moves of two ground meshes.
        float groundInterval;  ///< Between two moves of one.
        float windWeakening;
    };

    RunState GetState() const { return m_state; }
    void SetState(RunState state) { m_state = state; }

    /// Called when a gust begins. It is dropped when the weather ends.
    void RegisterWindSoundFunc(LuaFunction function) { m_playWindSound = std::move(function); }

protected:
    explicit Weather(const Kind& kind);

    /// The one `T`, on its own object, which survives scene changes.
    template <class T>
    static T& FindOrCreate(const Kind& kind) {
        Handle<GameObject> object = GameObject::Find(kind.managerName);
        if (!object) object = GameObject::Create(kind.managerName);
        object->KeepAcrossScenes();
        return *object->GetOrAddComponent<T>();
    }

    static void ForceClose(const Kind& kind);

    /// Loads the bundle and begins when it is in. Does nothing unless the state is None.
    void Open(std::string_view bundlePath);
    /// Does nothing when there is one.
    void CreateCamera(float fieldOfView, float nearClip, float farClip, float height, Vector3 angles);
    void SetFallingArg(int groupChildCount, float speed);
    void SetGroundArg(bool open, int count);
    /// In degrees, for the wind as it is now.
    float GetWindAngle() const;

    /// Ends it inside this call.
    virtual void DestroyAll();
    /// The bundle is in, and there is a main camera.
    virtual void OnLoaded(const WWWLoader&, Transform& /*mainCamera*/) {}
    virtual float GetTilt() const { return GetWindAngle(); }
    /// The rest of a frame, after the meshes have moved; a script may run inside.
    virtual void OnUpdated(float deltaTime);
    virtual void OnReleasing() {}

    Wind m_wind;

private:
    struct Meshes {
        std::vector<Ref<Mesh>> variants;
        Ref<Material> material;
    };

    struct GroundMesh {
        Handle<GameObject> object;
        float countdown;
    };

    void OnFrame() override;

    void SetUp(const WWWLoader& loader);
    void Build();
    void BuildGround();
    void Update(float deltaTime);
    void UpdateGroup(Transform& group, float deltaTime);
    void Release(float deltaTime);
    void Fall(Transform& group, float tilt, float deltaTime) const;

    static Meshes LoadMeshes(const WWWLoader& loader, const Look& look);
    static Handle<GameObject> AddMesh(const Look& look, const Meshes& meshes, int number, Transform& parent);
    static void ChangeMesh(GameObject& object, const Meshes& meshes, int variantCount);

    const Kind& mKind;
    RunState m_state = RunState::None;
    Handle<Transform> m_mainCam;
    Handle<Transform> mOwnCamera;
    Vector3 m_lastMainCamPos;
    LuaFunction m_playWindSound;

    Meshes mFalling;
    std::vector<Handle<Transform>> groupList;
    int mGroupChildCount = 2;
    float mSpeed;

    Meshes mGround;
    std::vector<GroundMesh> mGroundMeshes;
    Handle<GameObject> mGroundRoot;
    bool mGroundOpen = true;
    int mGroundCount = 4;
    bool mHasLanded = false;  ///< Since the first group started again at the top.
};

}  // namespace ferro
