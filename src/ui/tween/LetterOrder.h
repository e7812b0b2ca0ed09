#pragma once

#include <algorithm>
#include <numeric>
#include <vector>

#include "platform/engine/base/Random.h"

namespace ferro {

enum class AnimationLetterOrder { Forward = 0, Reverse = 1, Random = 2 };

/// The numbers of `count` letters, in the order in which they play.
inline std::vector<int> MakeLetterOrder(int count, AnimationLetterOrder order) {
    std::vector<int> letters(count);
    std::iota(letters.begin(), letters.end(), 0);
    if (order == AnimationLetterOrder::Reverse) std::ranges::reverse(letters);
    if (order == AnimationLetterOrder::Random) {
        for (int k = count - 1; k > 0; --k) std::swap(letters[k], letters[RandomIndex(k + 1)]);
    }
    return letters;
}

}  // namespace ferro
