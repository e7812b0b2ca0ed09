/*
 * Registers the fields of both shader asset types with the engine, under the names their members
 * have.
 */
#include "assets/shaders/ShaderEXConfig.h"

#include "platform/engine/scene/Describe.h"

namespace ferro {

FERRO_DESCRIBE(ShaderEXConfig) {
    type.Field<&ShaderEXConfig::shaderNames>("shaderNames").Field<&ShaderEXConfig::shaderPaths>("shaderPaths");
}

FERRO_DESCRIBE(ShaderHolder) {
    type.Field<&ShaderHolder::ShaderName>("ShaderName");
}

}  // namespace ferro
