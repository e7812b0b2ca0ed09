#pragma once

#include <string>

#include "platform/engine/base/Bytes.h"
#include "platform/engine/base/Math.h"

namespace ferro {

/// Where one decoration of a map stands, in world space.
struct PrefabTransformInfoProto {
    std::string name;  ///< Of its bundle, and of the object that is placed.
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;

    bool operator==(const PrefabTransformInfoProto&) const = default;
};

using PlacementList = std::vector<PrefabTransformInfoProto>;

/// Reads a map's "component_info": nothing at all, or an MS-NRBF stream whose root is an array of placements.
/// Throws DataError for anything else.
PlacementList ReadPlacementList(ByteView stream);

}  // namespace ferro
