#pragma once

#include <string>
#include <string_view>

#include "platform/engine/base/Json.h"

namespace ferro {

/// JSON as the game stores it. It may be used from any thread.
struct JsonHelper {
    /// Laid out for people to read.
    static std::string ToJson(const Json& value);
    /// The text may be a cipher buffer or begin with a byte-order mark. Throws DataError when it is malformed.
    static Json ToObject(std::string_view text);
    /// True also for a member whose value is null.
    static bool JsonDataContainsKey(const Json& value, std::string_view key);
};

}  // namespace ferro
