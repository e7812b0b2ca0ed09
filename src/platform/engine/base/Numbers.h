#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>

namespace ferro {

/// The one conversion from a real number to an integer. It cuts towards zero; NaN gives 0, and a value beyond the
/// type's range gives the nearer end of it.
template <std::integral T = int32_t>
constexpr T ToInteger(double value) {
    using Limits = std::numeric_limits<T>;
    if (value != value) return 0;
    if (value <= static_cast<double>(Limits::min())) return Limits::min();
    if (value >= static_cast<double>(Limits::max())) return Limits::max();
    return static_cast<T>(value);
}

/// Rounds half to even.
inline int32_t RoundToInt(double value) {
    return ToInteger(std::nearbyint(value));
}

inline int32_t FloorToInt(double value) {
    return ToInteger(std::floor(value));
}

inline int32_t CeilToInt(double value) {
    return ToInteger(std::ceil(value));
}

}  // namespace ferro
