/*
 * Copies or filters one texture into another and clears targets, without a camera. Blit draws a
 * quad through a Drawer in Blit mode, passing the source in a property block; the quad, the copy
 * material and that block are made once and shared.
 */
#include "platform/engine/render/Graphics.h"

#include "platform/engine/base/Immortal.h"
#include "platform/engine/render/Drawer.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/render/ShaderFiles.h"

namespace ferro {
namespace {

struct BlitKit {
    BlitKit() {
        // In clip space, so that a shader may as well pass the positions on as transform them.
        for (Vector3& position : quad->Edit().positions) position *= 2;
    }

    Ref<Mesh> quad = Mesh::CreateQuad();
    Ref<Material> copy = MakeAsset<Material>(Shader::FromText(ShaderFiles::FindShader("Engine/Copy").value()));
    PropertyBlock source;
};

/// Null for one that has been destroyed.
RenderTexture* TargetOrScreen(const Ref<RenderTexture>& target) {
    // Compared with an empty reference rather than tested for null, so that a destroyed target
    // does not turn into the screen.
    return target == Ref<RenderTexture>() ? &Screen::GetTarget() : target.Get();
}

}  // namespace

void Graphics::Blit(const Ref<Texture>& source, const Ref<RenderTexture>& target, const Ref<Material>& material,
                    int pass) {
    RenderTexture* canvas = TargetOrScreen(target);
    if (!canvas) return;
    // OpenGL leaves reading from the texture being drawn into undefined, so the picture goes
    // through a temporary copy. Both inner calls have differing textures, which ends the
    // recursion.
    if (source.Get() == canvas) {
        const Ref<RenderTexture> copy =
            RenderTexture::GetTemporary({canvas->GetWidth(), canvas->GetHeight(), 0, canvas->GetDescription().format});
        Blit(source, copy);
        Blit(copy, target, material, pass);
        RenderTexture::ReleaseTemporary(copy);
        return;
    }
    BlitKit& kit = Immortal<BlitKit>();
    const Material* used = material == Ref<Material>() ? kit.copy.Get() : material.Get();
    if (!used || !used->GetShader()) return;

    const Geometry geometry{kit.quad.Get()};
    DrawCall call = DrawCall::Of(geometry, 0, *used);
    kit.source.SetTexture(kMainTextureId, source);
    call.block = &kit.source;
    // A pass number refers to the caller's material and means nothing for the built-in copy.
    Drawer(*canvas, {}, Drawer::Mode::Blit).Draw(call, material ? pass : kAllPasses);
    kit.source.Clear();
}

void Graphics::Clear(const Ref<RenderTexture>& target, std::optional<Color> color) {
    // ClearBoundTarget clears whatever is bound, so after a failed bind it would wipe another
    // target.
    if (RenderTexture* canvas = TargetOrScreen(target); canvas && canvas->BindAsTarget()) {
        Drawer::ClearBoundTarget(color);
    }
}

}  // namespace ferro
