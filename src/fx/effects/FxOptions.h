#pragma once

#include <cstdint>

namespace ferro {

/// How an effect's template and objects are kept.
enum class FxWeight : int32_t {
    DontDestroyOnLoad = 0,  ///< The template never expires, and only the strongest clear removes it.
    DestroyOnLoad = 1,
    UI = 2,  ///< Not subject to the particle budget, and not pooled.
};

/// Which parts of an effect are left out, by the endings of their names.
enum class FxHideStrategy : int32_t {
    HideHighLevel = 0,    ///< "_gj"
    HideMiddleLevel = 1,  ///< "_gj" and "_zj"
    NotHide = 2,
    NotPlay = 3,  ///< The same as NotHide.
};

}  // namespace ferro
