#pragma once

#include "platform/engine/render/Camera.h"
#include "platform/engine/render/CommandBuffer.h"
#include "platform/engine/scene/GameObject.h"

namespace ferro {

/// The one light of the models that are previewed in the UI, and the shadow map that it draws of them. It shines along
/// its object's forward axis, and publishes itself as global shader values in each frame.
class ModelLight final : public FerroBehaviour {
    FERRO_OBJECT(ModelLight, FerroBehaviour);

public:
    Color color = Color::White();
    float Intensity = 1;
    bool shadow = true;
    Vector3 offset{0, 2, 0};  ///< From the followed transform to the point that the light looks at.

    static ModelLight& instance();

    /// Also makes the shadow map.
    void Enable();
    void Disable();

    /// The side of the shadow map.
    int GetMapLevel() const { return m_mapLevel; }
    void SetMapLevel(int level);
    void SetCameraOrthographicSize(float size) { m_shadowMapCamera->orthographicSize = size; }
    void SetForward(Vector3 forward) { GetTransform().SetForward(forward); }

    /// The skinned renderers that are active below the object now cast shadows.
    void AddGameObject(Handle<GameObject> object);
    void RemoveGameObjectFromShadow(Handle<GameObject> object);
    void Clear();
    /// Follows it, and adds its object.
    void SetMainRoleTsf(Transform& role);

private:
    static constexpr float shadowHeight = 3;  ///< How far the light stands from the point it looks at.

    void OnCreate() override;
    void OnFrame() override;

    void ApplyShadowSwitch();
    void CreateRenderTexture();
    void PlaceLight();
    void ResetCommandBuffer();

    Handle<Camera> m_shadowMapCamera;
    Handle<Transform> mainRoleTrans;
    std::shared_ptr<CommandBuffer> m_commandBuffer = std::make_shared<CommandBuffer>();
    Ref<Shader> m_ShadowShader;
    std::vector<Handle<GameObject>> objList;
    int m_mapLevel = 1024;
    bool lastShadow = true;
};

}  // namespace ferro
