#pragma once

#include "world/map2d/PlacementList.h"

namespace ferro {

/// How a writer may lay out the same list.
struct PlacementStyle {
    bool inlineElements = false;  ///< Inside the array, rather than behind it by reference.
    bool typedArray = true;
    bool withMemberTypes = true;
    bool reversedMembers = false;
};

/// The content of a "component_info". A name that is repeated refers to its first string.
std::string WritePlacementList(const PlacementList& list, PlacementStyle style = {});

}  // namespace ferro
