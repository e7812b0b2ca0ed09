/*
 * Keeps one table of layer names for the process and turns names into numbers and masks.
 */
#include "platform/engine/base/Layers.h"

#include <algorithm>
#include <array>

#include "platform/engine/base/Immortal.h"

namespace ferro {
namespace {

struct LayerNames {
    std::array<std::string, Layers::kCount> names = {"Default"};
};

}  // namespace

LayerMask Layers::MaskOf(std::initializer_list<std::string_view> names) {
    LayerMask mask = 0;
    // An unknown name adds no bit, because Find gives -1 and its mask is 0. Names on layers 0 and
    // 3 give 1 | 8 = 9.
    for (const std::string_view name : names) mask |= MaskOf(Find(name));
    return mask;
}

void Layers::SetName(int layer, std::string name) {
    // Throws std::out_of_range for an invalid layer, whereas GetName returns an empty text.
    Immortal<LayerNames>().names.at(layer) = std::move(name);
}

std::string Layers::GetName(int layer) {
    return IsValid(layer) ? Immortal<LayerNames>().names[layer] : "";
}

int Layers::Find(std::string_view name) {
    const auto& names = Immortal<LayerNames>().names;
    const auto found = std::ranges::find(names, name);
    // Unnamed layers hold empty texts, so an empty name would otherwise match the first of them.
    return name.empty() || found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

}  // namespace ferro
