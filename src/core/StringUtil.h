#pragma once

#include <string_view>

namespace ferro {

/// Exact comparisons, free of any language's rules.
struct StringUtil {
    static bool CustomStartsWith(std::string_view value, std::string_view start) { return value.starts_with(start); }
    static bool CustomEndsWith(std::string_view value, std::string_view end) { return value.ends_with(end); }
};

}  // namespace ferro
