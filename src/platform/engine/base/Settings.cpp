#include "platform/engine/base/Settings.h"

#include <fmt/format.h>

#include "platform/engine/base/Files.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/base/Text.h"

namespace ferro {
namespace {

struct SettingsState {
    Json content;
};

}  // namespace

void Settings::Load(const std::filesystem::path& file) {
    const std::optional<Bytes> bytes = ReadFile(file);
    if (!bytes) throw DataError(fmt::format("cannot read {}", file.string()));
    try {
        Replace(Json::Parse(AsText(*bytes)).AsObject());
    } catch (const DataError&) {
        // The parser's message quotes the text, which may be a key.
        throw DataError(fmt::format("{} is not a well-formed JSON object", file.string()));
    }
}

void Settings::Replace(Json content) {
    Immortal<SettingsState>().content = std::move(content);
}

const Json& Settings::Get(std::string_view path) {
    const Json* value = &Immortal<SettingsState>().content;
    for (const std::string_view name : Split(path, '.')) value = &(*value)[name];
    return *value;
}

}  // namespace ferro
