#pragma once

#include "platform/engine/render/Material.h"
#include "platform/engine/render/RenderTexture.h"

namespace ferro {

/// In place of a pass number: every pass that the material has not switched off.
inline constexpr int kAllPasses = -1;

/// Drawing that needs no camera. An empty target is the screen.
class Graphics {
public:
    /// Swaps the front and the back of triangles, for drawing through a mirror.
    static inline bool InvertCulling = false;

    /// Covers `target` with `source`, which the material's shader gets as "_MainTex"; without a material it is copied.
    /// Neither culling nor depth count. The two may be the same texture.
    static void Blit(const Ref<Texture>& source, const Ref<RenderTexture>& target, const Ref<Material>& material = {},
                     int pass = kAllPasses);

    /// Clears depth and stencil, and with a colour the picture too.
    static void Clear(const Ref<RenderTexture>& target, std::optional<Color> color);
};

}  // namespace ferro
