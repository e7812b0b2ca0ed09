#pragma once

#include <string>
#include <string_view>

namespace ferro {

/// Cuts the marked sections out of a configuration reply. Both throw DataError when a marker is missing or the end
/// marker stands before the start.
struct HTTPParser {
    static std::string ParseBrisovaLua(std::string_view data);
    static std::string ParseBrisovaJson(std::string_view data);
};

}  // namespace ferro
