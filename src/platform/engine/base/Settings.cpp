#include "platform/engine/base/Settings.h"

#include <fmt/format.h>

#include <mutex>

#include "platform/engine/base/Application.h"
#include "platform/engine/base/Files.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/base/Text.h"

namespace ferro {
namespace {

/// As for a bad option.
constexpr int kBadSettingsStatus = 2;

struct SettingsState {
    Json content;
    std::string source = "the settings";
    std::mutex mutex;
    std::optional<std::string> complaint;
};

}  // namespace

template <class Read>
decltype(auto) Settings::Value::Checked(Read read) const {
    try {
        return read(*mValue);
    } catch (const DataError& failure) {
        SettingsState& state = Immortal<SettingsState>();
        std::string complaint = fmt::format("{}: {}: {}", state.source, mPath, failure.what());
        {
            const std::scoped_lock lock(state.mutex);
            if (!state.complaint) state.complaint = complaint;
        }
        Application::Quit(kBadSettingsStatus);
        throw DataError(complaint);
    }
}

Settings::Value Settings::Value::operator[](std::string_view name) const {
    Checked([](const Json& value) { return value.AsObject().size(); });
    return {(*mValue)[name], mPath.empty() ? std::string(name) : fmt::format("{}.{}", mPath, name)};
}

bool Settings::Value::AsBool(bool absent) const {
    return Checked([&](const Json& value) { return value.AsBool(absent); });
}

double Settings::Value::AsDouble(double absent) const {
    return Checked([&](const Json& value) { return value.AsDouble(absent); });
}

float Settings::Value::AsFloat(float absent) const {
    return Checked([&](const Json& value) { return value.AsFloat(absent); });
}

int32_t Settings::Value::AsInt(int32_t absent) const {
    return Checked([&](const Json& value) { return value.AsInt(absent); });
}

int64_t Settings::Value::AsInt64(int64_t absent) const {
    return Checked([&](const Json& value) { return value.AsInt64(absent); });
}

std::string Settings::Value::AsString(std::string_view absent) const {
    return Checked([&](const Json& value) { return value.AsString(absent); });
}

const std::string& Settings::Value::AsString() const {
    return Checked([](const Json& value) -> const std::string& { return value.AsString(); });
}

void Settings::Load(const std::filesystem::path& file) {
    const std::optional<Bytes> bytes = ReadFile(file);
    if (!bytes) throw DataError(fmt::format("cannot read {}", file.string()));
    try {
        Replace(Json::Parse(AsText(*bytes)).AsObject(), file.string());
    } catch (const DataError&) {
        // The parser's message quotes the text, which may be a key.
        throw DataError(fmt::format("{} is not a well-formed JSON object", file.string()));
    }
}

void Settings::Replace(Json content, std::string source) {
    SettingsState& state = Immortal<SettingsState>();
    state.content = std::move(content);
    state.source = std::move(source);
}

Settings::Value Settings::Get(std::string_view path) {
    Value value(Immortal<SettingsState>().content, "");
    for (const std::string_view name : Split(path, '.')) value = value[name];
    return value;
}

std::optional<std::string> Settings::GetComplaint() {
    SettingsState& state = Immortal<SettingsState>();
    const std::scoped_lock lock(state.mutex);
    return state.complaint;
}

}  // namespace ferro
