/*
 * Reads sprite names out of symbols and finds shaders through the engine, keeping no state.
 */
#include "assets/UILoader.h"

#include "platform/engine/base/Text.h"
#include "platform/engine/render/Shader.h"

namespace ferro {

void UILoader::GetSprite(std::string_view symbol, std::vector<std::string>& sprites, const voidDelegate& fun) {
    if (symbol.empty()) return;
    for (const std::string_view piece : Split(symbol, '|')) {
        // The first colon divides the piece, so "a:b:c" gives "b:c".
        if (const size_t colon = piece.find(':'); colon != piece.npos) sprites.emplace_back(piece.substr(colon + 1));
    }
    if (fun) fun();
}

Ref<Shader> UILoader::FindShader(std::string_view shaderName) {
    return Shader::Find(shaderName);
}

}  // namespace ferro
