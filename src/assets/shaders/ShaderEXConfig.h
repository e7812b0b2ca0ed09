#pragma once

#include <vector>

#include "platform/engine/scene/Asset.h"

namespace ferro {

/// The index of the shader library's bundle: the shader `shaderNames[i]` is its asset `shaderPaths[i]`.
class ShaderEXConfig final : public Asset {
    FERRO_OBJECT(ShaderEXConfig, Asset);

public:
    std::vector<std::string> shaderNames;
    std::vector<std::string> shaderPaths;
};

/// Lets a bundle name a shader without holding it.
class ShaderHolder final : public Asset {
    FERRO_OBJECT(ShaderHolder, Asset);

public:
    std::string ShaderName;
};

}  // namespace ferro
