#include "net/HTTPParser.h"

#include <fmt/format.h>

#include "platform/engine/base/Json.h"

namespace ferro {
namespace {

std::string Between(std::string_view data, std::string_view startMarker, std::string_view endMarker) {
    const size_t marker = data.find(startMarker);
    const size_t start = marker + startMarker.size();
    const size_t end = data.find(endMarker);
    if (marker == data.npos || end == data.npos || end < start) {
        throw DataError(fmt::format("the reply has no section between {} and {}", startMarker, endMarker));
    }
    return std::string(data.substr(start, end - start));
}

}  // namespace

std::string HTTPParser::ParseBrisovaLua(std::string_view data) {
    return Between(data, "brisova_lua_start:", "brisova_lua_end");
}

std::string HTTPParser::ParseBrisovaJson(std::string_view data) {
    return Between(data, "brisova_json_start:", "brisova_json_end");
}

}  // namespace ferro
