#pragma once

#include "platform/engine/render/Graphics.h"
#include "platform/engine/render/RenderSettings.h"
#include "platform/engine/render/Renderer.h"

namespace ferro {

class Program;

/// What all draws of one camera share. It is laid out as the prelude's block "View".
struct View {
    Matrix4x4 worldToCamera;
    Matrix4x4 projection;
    Matrix4x4 worldToClip;
    Vector4 cameraPosition;
    Vector4 targetSize;
    Vector4 ambientLight;
    Vector4 fogColor;
    Vector4 fog;
    std::array<Vector4, QualitySettings::kMaxPixelLights> lightPositions;
    std::array<Vector4, QualitySettings::kMaxPixelLights> lightColors;
    float time = 0;
    int32_t lightCount = 0;
    std::array<int32_t, 2> padding{};

    static View Of(const Camera& camera);
};

/// One sub-mesh with one material. Nothing in it may be dead.
struct DrawCall {
    const Geometry* geometry = nullptr;
    int subMesh = 0;
    const Material* material = nullptr;
    Shader* shader = nullptr;
    const ShaderSource::Level* level = nullptr;
    const PropertyBlock* block = nullptr;
    Texture* lightmap = nullptr;
    Vector4 lightmapTiling;

    /// With the material's own shader, which must exist, and what `renderer` adds to it.
    static DrawCall Of(const Geometry& geometry, int subMesh, const Material& material,
                       const Renderer* renderer = nullptr);
};

/// Makes draws into one target, and skips the set-up that a draw shares with the one before it. Nothing else may use
/// the device or change a material while it lives. For the engine's own use.
class Drawer {
public:
    enum class Mode { Scene, Blit };

    Drawer(RenderTexture& target, View view, Mode mode = Mode::Scene);

    /// Depth and stencil, and with a colour the picture too.
    static void ClearBoundTarget(std::optional<Color> color);

    void Draw(const DrawCall& call, int pass = kAllPasses);

private:
    /// What decides the program, its values and the device's settings.
    struct Setup {
        const ShaderSource::Pass* pass = nullptr;
        const Material* material = nullptr;
        const PropertyBlock* block = nullptr;
        bool lightmapped = false;
        bool skinned = false;

        bool operator==(const Setup&) const = default;
    };

    void DrawPass(const DrawCall& call, const ShaderSource::Pass& pass);
    void Apply(const Setup& setup, Shader& shader);
    void SetMirrored(bool mirrored);

    bool mReady;
    Mode mMode;
    Setup mSetup;
    Program* mProgram = nullptr;
    const Mesh* mMesh = nullptr;
    std::optional<bool> mMirrored;
};

}  // namespace ferro
