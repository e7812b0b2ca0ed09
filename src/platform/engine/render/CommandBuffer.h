#pragma once

#include <variant>

#include "platform/engine/render/Graphics.h"
#include "platform/engine/render/Renderer.h"

namespace ferro {

/// Stands for whatever the camera draws into.
struct CameraTarget {};

/// A texture in a command: the camera's target, a temporary one by the id it was taken under, or a given one.
using TextureSlot = std::variant<CameraTarget, PropertyId, Ref<Texture>>;

/// Drawing that is recorded now and done each time a camera it was added to has drawn the scene, with that camera's
/// matrices and with the materials' values as they are then. It begins at the camera's target.
/// A command whose mesh, material, renderer or texture is gone is skipped.
class CommandBuffer {
public:
    explicit CommandBuffer(std::string name = {}) : mName(std::move(name)) {}

    const std::string& GetName() const { return mName; }
    int GetCommandCount() const { return static_cast<int>(mCommands.size()); }
    /// Keeps the memory, so that recording anew every frame allocates nothing.
    void Clear() { mCommands.clear(); }

    /// What is not released goes back to the pool when the buffer ends.
    void GetTemporary(PropertyId id, const RenderTextureDescription& description,
                      FilterMode filter = FilterMode::Bilinear);
    void ReleaseTemporary(PropertyId id);

    void SetTarget(TextureSlot target);
    /// Clears depth and stencil of the current target, and with a colour the picture too.
    void ClearTarget(std::optional<Color> color);
    void SetGlobalTexture(PropertyId id, TextureSlot texture);

    /// As Graphics::Blit; `target` is the current target afterwards.
    void Blit(TextureSlot source, TextureSlot target, Ref<Material> material = {}, int pass = kAllPasses);
    void DrawMesh(Ref<Mesh> mesh, const Matrix4x4& localToWorld, Ref<Material> material, int subMesh = 0,
                  int pass = kAllPasses);
    /// Draws it also when it is disabled or out of sight, but not when its object is inactive.
    void DrawRenderer(Handle<Renderer> renderer, Ref<Material> material, int subMesh = 0, int pass = kAllPasses);

private:
    friend class CameraPass;
    class Run;

    struct TakeCommand {
        PropertyId id;
        RenderTextureDescription description;
        FilterMode filter;
    };
    struct ReleaseCommand {
        PropertyId id;
    };
    struct TargetCommand {
        TextureSlot target;
    };
    struct ClearCommand {
        std::optional<Color> color;
    };
    struct GlobalCommand {
        PropertyId id;
        TextureSlot texture;
    };
    struct BlitCommand {
        TextureSlot source, target;
        Ref<Material> material;
        int pass;
    };
    struct DrawCommand {
        Handle<Renderer> renderer;  ///< Or else the next two.
        Ref<Mesh> mesh;
        Matrix4x4 localToWorld;
        Ref<Material> material;
        int subMesh, pass;
    };
    using Command =
        std::variant<TakeCommand, ReleaseCommand, TargetCommand, ClearCommand, GlobalCommand, BlitCommand, DrawCommand>;

    void Execute(const Camera& camera, RenderTexture& cameraTarget) const;

    std::string mName;
    std::vector<Command> mCommands;
};

}  // namespace ferro
