#include "core/JsonHelper.h"

#include <algorithm>

#include "core/DataEncrypt.h"
#include "core/TextEncrypt.h"

namespace ferro {

std::string JsonHelper::ToJson(const Json& value) {
    constexpr int kIndent = 4;
    return value.ToText(kIndent);
}

Json JsonHelper::ToObject(std::string_view text) {
    if (!TextEncrypt::Enabled) return Json::Parse(text);
    Bytes bytes = ToBytes(text);
    DataEncrypt::LoadEncryptBufferFromMemory(bytes);
    return Json::Parse(AsText(bytes));
}

bool JsonHelper::JsonDataContainsKey(const Json& value, std::string_view key) {
    return value.IsObject() &&
           std::ranges::any_of(value.AsObject(), [&](const auto& member) { return member.first == key; });
}

}  // namespace ferro
