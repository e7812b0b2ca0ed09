#pragma once

#include "platform/engine/base/Layers.h"
#include "platform/engine/render/RenderTexture.h"
#include "platform/engine/render/Shader.h"
#include "platform/engine/scene/Behaviour.h"

namespace ferro {

class CommandBuffer;

enum class ClearMode { SolidColor = 2, DepthOnly = 3, Nothing = 4 };

/// What a camera is set to, apart from its pose, its target and its effects.
struct CameraSettings {
    ClearMode clearMode = ClearMode::SolidColor;
    Color backgroundColor = Color::Black();
    LayerMask cullingMask = kEveryLayer;
    float depth = 0;  ///< Cameras draw in the order of this.

    bool orthographic = false;
    float orthographicSize = 5;  ///< Half the height.
    float fieldOfView = 60;      ///< Vertical.
    float nearClip = 0.3f;
    float farClip = 1000;
    /// For each layer, how far away it is still drawn; 0 for as far as the far plane.
    std::array<float, Layers::kCount> layerCullDistances{};

    /// Whether the command buffers get a picture that keeps values above 1.
    bool allowHdr = true;
    /// Whether QualitySettings::AntiAliasing counts when it draws to the screen.
    bool allowMultisampling = true;
    /// Kept for the scripts. Scenes carry no occlusion data, so nothing is culled by it.
    bool occlusionCulling = true;
};

/// Draws the scene once a frame while it is enabled, to the screen or into a texture: OnPreCull of the components
/// beside it, OnWillRender on each object it sees, the renderers, OnPostRender, and last its command buffers.
///
/// Camera space looks along -z and clip space runs from -1 to 1, which is the device's own convention.
/// Screen points are pixels and viewport points run from 0 to 1, both from the bottom left; their z is the distance
/// in front of the camera.
class Camera final : public Behaviour, public CameraSettings {
    FERRO_OBJECT(Camera, Behaviour);

public:
    static constexpr const char* kMainTag = "MainCamera";

    /// The first enabled camera with the tag above.
    static Handle<Camera> GetMain();
    /// The camera that is rendering; the innermost, if one renders inside another's callback.
    static Handle<Camera> GetCurrent();
    /// The enabled cameras of active objects, in the order of enabling.
    static const std::vector<Handle<Camera>>& GetAll();

    /// Draws now, enabled or not, also from inside another camera's callback. Ignored while this one is rendering.
    void Render();
    /// Takes the other's settings, target, matrices, aspect and world pose, but not its effects.
    void CopyFrom(const Camera& other);

    /// Empty for the screen. A camera whose target has been destroyed draws nothing.
    const Ref<RenderTexture>& GetTargetTexture() const { return mTarget; }
    void SetTargetTexture(Ref<RenderTexture> target) { mTarget = std::move(target); }
    int GetPixelWidth() const;
    int GetPixelHeight() const;

    /// These three follow the target, the transform and the settings until a value is set; none undoes that.
    float GetAspect() const;
    Matrix4x4 GetWorldToCamera() const;
    Matrix4x4 GetProjection() const;
    void SetAspect(std::optional<float> aspect) { mAspect = aspect; }
    void SetWorldToCamera(std::optional<Matrix4x4> matrix) { mWorldToCamera = matrix; }
    void SetProjection(std::optional<Matrix4x4> matrix) { mProjection = matrix; }

    Vector3 WorldToViewportPoint(Vector3 point) const;
    Vector3 WorldToScreenPoint(Vector3 point) const { return ViewportToScreenPoint(WorldToViewportPoint(point)); }
    Vector3 ViewportToWorldPoint(Vector3 point) const;
    Vector3 ScreenToWorldPoint(Vector3 point) const { return ViewportToWorldPoint(ScreenToViewportPoint(point)); }
    Vector3 ScreenToViewportPoint(Vector3 point) const { return point / GetPixelScale(); }
    Vector3 ViewportToScreenPoint(Vector3 point) const { return point * GetPixelScale(); }
    /// From the near plane. The point's z is ignored.
    Ray ScreenPointToRay(Vector3 point) const;

    /// Draws everything with `shader` in place of the materials' own; an empty one ends that. With a tag it draws only
    /// what has that tag, with the level of `shader` whose tag has the same value.
    void SetReplacementShader(Ref<Shader> shader, std::string tag = {});

    /// The buffers run after the scene has been drawn, in the order of adding.
    void AddCommandBuffer(std::shared_ptr<CommandBuffer> buffer);
    void RemoveCommandBuffer(const std::shared_ptr<CommandBuffer>& buffer) { std::erase(mCommandBuffers, buffer); }
    void RemoveAllCommandBuffers() { mCommandBuffers.clear(); }
    int GetCommandBufferCount() const { return static_cast<int>(mCommandBuffers.size()); }

private:
    friend class CameraPass;

    void OnEnable() override;
    void OnDisable() override;

    Vector3 GetPixelScale() const { return Vector3(GetPixelWidth(), GetPixelHeight(), 1); }
    /// Two points behind a viewport point, in camera space: one on the near plane and one further away.
    std::pair<Vector3, Vector3> Unproject(Vector3 point) const;

    Ref<RenderTexture> mTarget;
    std::optional<float> mAspect;
    std::optional<Matrix4x4> mWorldToCamera;
    std::optional<Matrix4x4> mProjection;
    Ref<Shader> mReplacementShader;
    std::string mReplacementTag;
    std::vector<std::shared_ptr<CommandBuffer>> mCommandBuffers;
};

}  // namespace ferro
