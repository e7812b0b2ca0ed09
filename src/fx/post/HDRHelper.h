#pragma once

#include "fx/post/BloomPyramid.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/scene/Fields.h"

namespace ferro {

/// The whole post-processing chain for the camera of its object: chromatic aberration, bloom, vignette, exposure and
/// the colour look-up. Settings show in the next picture. A step whose shader is missing is left out.
class HDRHelper final : public FerroBehaviour, public BloomSettings {
    FERRO_OBJECT(HDRHelper, FerroBehaviour);

public:
    enum class VignetteMode { Classic = 0, Masked = 1 };

    struct Vignette {
        Vector2 center{0.5f};
        Color color = Color::Black();
        VignetteMode mode = VignetteMode::Classic;
        float intensity = 0.2f;
        float smoothness = 0.6f;
        float roundness = 0.55f;
        float opacity = 1;  ///< Of the masked form.
        bool rounded = false;
        Ref<Texture> mask;

        static void Describe(FieldList<Vignette>& fields);
    };

    static constexpr const char* lutTexBytesPath = "model/auxTexture/commonBytes/lut_bytes.ferro3d";

    bool UseHDR = true;
    bool OpenAlpha = false;
    bool OpenBloom = true;
    bool OpenLut = true;
    bool OpenLinear = true;  ///< Expose and bloom in linear light.
    /// These two are switched off each time the component is enabled.
    bool OpenChromaticAberration = false;
    bool OpenVignette = false;
    bool openNanCheck = false;
    float postExposure = 0;  ///< In stops.
    float ca_intensity = 0;
    Color bloomColor = Color::White();
    /// Of the last pass. Its "_LutTex" arrives some frames after the component is first enabled.
    Ref<Material> lutMat;

    /// Has the main camera's chain draw the renderer after itself, in this frame. False when no such chain is running,
    /// and the renderer must then draw by itself.
    static bool AddSceneHudRender(Handle<Renderer> renderer);

    void SetVignetteParam(Vignette vignette) { mVignette = std::move(vignette); }
    /// Of the chain's textures.
    RenderTextureFormat GetFormat() const;

private:
    void OnEnable() override;
    void OnPreCull() override;
    void OnDisable() override;

    void AttachToCamera();
    void RecordChain();
    void SetChromaticAberration();
    bool RecordBloom(PropertyId source, const RenderTextureDescription& picture);
    void SetVignette();

    static inline Handle<HDRHelper> gMainChain;

    Handle<Camera> mCamera;
    std::shared_ptr<CommandBuffer> mCMB = std::make_shared<CommandBuffer>("HDRHelper");
    Ref<Material> mMatCopy;
    Ref<Material> bloomMat;
    Ref<Texture> ca_spectralLut;
    Vignette mVignette;
    std::vector<Handle<Renderer>> SceneHudRenderList;
};

}  // namespace ferro
