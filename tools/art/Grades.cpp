/*
 * Writes a colour table: for each of 32 steps of red, green and blue it stores the colour that the
 * recipe's saturation, contrast, black and white make of it.
 */
#include <glm/gtc/packing.hpp>

#include "art/Recipe.h"

namespace ferro {
namespace {

constexpr int kSteps = 32;
// The weights add up to 1, so greys keep their brightness at any saturation.
constexpr Vector3 kBrightness{0.3f, 0.59f, 0.11f};

}  // namespace

void MakeGrade(const std::string& name, const Json& recipe, const Folder& package) {
    const float saturation = recipe["saturation"].AsFloat(1), contrast = recipe["contrast"].AsFloat(0);
    const Vector3 black = AsColor(recipe["black"]).ToVector(), white = AsColor(recipe["white"]).ToVector();
    std::string table;
    for (int green = 0; green < kSteps; ++green) {
        for (int column = 0; column < kSteps * kSteps; ++column) {
            // Red runs fastest, then blue, then green: column 70 is red 6 and blue 2.
            Vector3 color = Vector3(column % kSteps, green, column / kSteps) / float{kSteps - 1};
            color = glm::mix(Vector3(glm::dot(color, kBrightness)), color, saturation);
            color = glm::mix(color, glm::smoothstep(0.f, 1.f, color), contrast);
            const uint64_t pixel = glm::packHalf4x16({glm::mix(black, white, color), 1});
            table.append(reinterpret_cast<const char*>(&pixel), sizeof pixel);
        }
    }
    package.Bundle("model/auxTexture/commonBytes/" + name).Write(name + ".bytes", table);
}

}  // namespace ferro
