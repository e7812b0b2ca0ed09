#pragma once

#include <cmath>
#include <glm/glm.hpp>

namespace ferro {

/// Each component to the nearest whole number, half to even. GLM's own function is undefined for huge ones and NaN.
template <glm::length_t Length>
glm::vec<Length, float> RoundEven(glm::vec<Length, float> vector) {
    for (glm::length_t i = 0; i < Length; ++i) vector[i] = std::nearbyint(vector[i]);
    return vector;
}

}  // namespace ferro
