#pragma once

#include <string>
#include <vector>

#include "platform/engine/base/Math.h"

namespace ferro {

enum class FWMoveType { MOVE = 0, JUMP = 1, CONTINUESJUMP = 2, SPECIALJUMP = 3 };

/// One segment of a route, in cells.
struct FWMovement {
    Vector2 start_point;
    Vector2 end_point;
    FWMoveType type = FWMoveType::MOVE;
    int32_t way_config = 0;  ///< The scripts' own number; for the jump that ends a route, that jump's number.

    std::string ToString() const;
};

using Route = std::vector<FWMovement>;

}  // namespace ferro
