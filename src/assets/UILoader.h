#pragma once

#include "assets/ResCommon.h"

namespace ferro {

/// What stands behind the locator's defaults while there is no resource manager. It knows no atlases, fonts or icons.
class UILoader {
public:
    /// Appends the sprite names of a symbol such as "faces:smile|faces:wink" and calls `fun`, unless the symbol is
    /// empty. A piece without ":" is passed over.
    static void GetSprite(std::string_view symbol, std::vector<std::string>& sprites, const voidDelegate& fun);
    /// The engine's own look-up.
    static Ref<Shader> FindShader(std::string_view shaderName);
};

}  // namespace ferro
