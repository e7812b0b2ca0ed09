#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace ferro {

/// A set of layers: bit n stands for layer n.
using LayerMask = int32_t;
inline constexpr LayerMask kEveryLayer = -1;

/// The names of the layers that scene objects lie on. Layer 0 is "Default"; the game names the others.
class Layers {
public:
    static constexpr int kCount = 32;

    static constexpr bool IsValid(int layer) { return layer >= 0 && layer < kCount; }
    /// Empty for a number that is no layer, such as Find's -1.
    static constexpr LayerMask MaskOf(int layer) { return IsValid(layer) ? static_cast<LayerMask>(1u << layer) : 0; }
    static constexpr bool Contains(LayerMask mask, int layer) { return (mask & MaskOf(layer)) != 0; }
    static LayerMask MaskOf(std::initializer_list<std::string_view> names);

    static void SetName(int layer, std::string name);
    static std::string GetName(int layer);
    /// -1 when no layer has that name.
    static int Find(std::string_view name);
};

}  // namespace ferro
