/*
 * Turns a route segment into text such as "[1,2 ... 3,4 ... MOVE]", with the plain number for a
 * type that has no name.
 */
#include "world/nav/FWMovement.h"

#include <fmt/format.h>

#include <array>

namespace ferro {

std::string FWMovement::ToString() const {
    constexpr std::array kTypeNames = {"MOVE", "JUMP", "CONTINUESJUMP", "SPECIALJUMP"};
    // A negative type becomes a huge size_t, so one comparison covers both ends.
    const auto number = static_cast<size_t>(type);
    return fmt::format("[{0},{1} ... {2},{3} ... {4}]", start_point.x, start_point.y, end_point.x, end_point.y,
                       number < kTypeNames.size() ? kTypeNames[number] : std::to_string(static_cast<int>(type)));
}

}  // namespace ferro
