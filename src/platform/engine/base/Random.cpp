/*
 * Draws evenly spread numbers from one shared std::mt19937, so draws by either function move the
 * same sequence on.
 */
#include "platform/engine/base/Random.h"

#include <random>

#include "platform/engine/base/Immortal.h"

namespace ferro {

int RandomIndex(int count) {
    // A count of 0 would ask for the range 0 to -1, which the distribution forbids.
    return count > 0 ? std::uniform_int_distribution(0, count - 1)(Immortal<std::mt19937>()) : 0;
}

float RandomBetween(float from, float to) {
    return from + (to - from) * std::uniform_real_distribution<float>()(Immortal<std::mt19937>());
}

}  // namespace ferro
