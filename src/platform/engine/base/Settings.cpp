/*
 * Holds the settings in one shared SettingsState and reads typed values out of it. Get walks down
 * from the root name by name, and each step gives a Value that points into the content and carries
 * its path. The typed reads run inside Checked, which turns a failure into a complaint with source
 * and path, keeps the first one and asks the program to quit. Since a Value only points, none may
 * be used after Load or Replace has swapped the content.
 */
#include "platform/engine/base/Settings.h"

#include <fmt/format.h>

#include <cmath>
#include <mutex>

#include "platform/engine/base/Application.h"
#include "platform/engine/base/Files.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/base/Text.h"

namespace ferro {
namespace {

/// As for a bad option.
constexpr int kBadSettingsStatus = 2;

// The mutex guards only `complaint`, because readers on several threads may fail at once.
// `content` and `source` are read without it, so nobody may be reading while Replace runs.
struct SettingsState {
    Json content;
    std::string source = "the settings";
    std::mutex mutex;
    std::optional<std::string> complaint;
};

/// From here on, a whole double no longer fits an int64_t.
constexpr double kWholeLimit = 0x1p63;

std::optional<int64_t> WholeOf(double real) {
    // A fraction or NaN fails the first test. Infinity passes that one and is stopped by the
    // second, which must come before the cast, as casting a number that does not fit is undefined.
    // So 3.0 gives 3, and 2.5 gives nothing.
    if (std::trunc(real) != real || !(std::abs(real) < kWholeLimit)) return std::nullopt;
    return static_cast<int64_t>(real);
}

int64_t ReadWhole(const Json& value, int64_t least, int64_t most) {
    // A stored integer is read directly to keep all its 64 bits; a double is exact only up to
    // 2^53. Others go through WholeOf, so 5.0 is accepted as 5.
    const std::optional<int64_t> number = value.IsInteger() ? value.AsInt64() : WholeOf(value.AsDouble());
    if (!number || *number < least || *number > most) {
        throw DataError(fmt::format("expected a whole number from {} to {}", least, most));
    }
    return *number;
}

double ReadReal(const Json& value, double least, double most) {
    const double number = value.AsDouble();
    // NaN fails both comparisons and so is refused too.
    if (number >= least && number <= most) return number;
    // An endless side is left out of the message.
    if (std::isinf(least)) throw DataError(fmt::format("expected a number of at most {}", most));
    if (std::isinf(most)) throw DataError(fmt::format("expected a number of at least {}", least));
    throw DataError(fmt::format("expected a number from {} to {}", least, most));
}

}  // namespace

// Runs `read` on the value and hands on its result. The decltype(auto) keeps a reference a
// reference, which AsString() without a default needs to return the stored text itself.
template <class Read>
decltype(auto) Settings::Value::Checked(Read read) const {
    try {
        return read(*mValue);
    } catch (const DataError& failure) {
        SettingsState& state = Immortal<SettingsState>();
        std::string complaint = fmt::format("{}: {}: {}", state.source, mPath, failure.what());
        {
            // The lock ends before Quit is called, so GetComplaint, which takes the same mutex,
            // can be used from there on.
            const std::scoped_lock lock(state.mutex);
            if (!state.complaint) state.complaint = complaint;
        }
        Application::Quit(kBadSettingsStatus);
        // Quit only asks for the end; the throw is what keeps the reader from going on with a bad
        // value.
        throw DataError(complaint);
    }
}

Settings::Value Settings::Value::operator[](std::string_view name) const {
    // Called only for its throw; the size is dropped. Null passes, so a path through an absent
    // parent ends in null and the reader's default.
    Checked([](const Json& value) { return value.AsObject().size(); });
    return {(*mValue)[name], mPath.empty() ? std::string(name) : fmt::format("{}.{}", mPath, name)};
}

bool Settings::Value::AsBool(bool absent) const {
    return Checked([&](const Json& value) { return value.AsBool(absent); });
}

double Settings::Value::AsDouble(double absent, double least, double most) const {
    // The default is returned as given, without a check against the range.
    return Checked([&](const Json& value) { return value.IsNull() ? absent : ReadReal(value, least, most); });
}

float Settings::Value::AsFloat(float absent, float least, float most) const {
    // The default limits are the largest floats, so a double too big for a float is refused before
    // this cast.
    return static_cast<float>(AsDouble(absent, least, most));
}

int32_t Settings::Value::AsInt(int32_t absent, int32_t least, int32_t most) const {
    // Cannot lose digits: the limits and the default are all 32-bit.
    return static_cast<int32_t>(AsInt64(absent, least, most));
}

int64_t Settings::Value::AsInt64(int64_t absent, int64_t least, int64_t most) const {
    return Checked([&](const Json& value) { return value.IsNull() ? absent : ReadWhole(value, least, most); });
}

std::string Settings::Value::AsString(std::string_view absent) const {
    return Checked([&](const Json& value) { return value.AsString(absent); });
}

const std::string& Settings::Value::AsString() const {
    return Checked([](const Json& value) -> const std::string& { return value.AsString(); });
}

std::vector<std::string> Settings::Value::AsStrings(std::vector<std::string> absent) const {
    return Checked([&](const Json& value) {
        // Only null gives the default; an empty list stays empty.
        if (value.IsNull()) return std::move(absent);
        std::vector<std::string> texts;
        for (const Json& item : value.AsArray()) {
            if (!item.IsString()) throw DataError("expected a list of texts");
            texts.push_back(item.AsString());
        }
        return texts;
    });
}

void Settings::Load(const std::filesystem::path& file) {
    const std::optional<Bytes> bytes = ReadFile(file);
    if (!bytes) throw DataError(fmt::format("cannot read {}", file.string()));
    // Stays null when parsing fails, and the object check below then refuses it.
    Json content;
    try {
        content = Json::Parse(AsText(*bytes));
    } catch (const DataError&) {
        // The parser's message quotes the text, which may be a key.
    }
    // A null would read as empty, and every setting as its default.
    if (!content.IsObject()) throw DataError(fmt::format("{} is not a well-formed JSON object", file.string()));
    // Reached only with good content, so a failed load leaves the earlier settings in place.
    Replace(std::move(content), file.string());
}

void Settings::Replace(Json content, std::string source) {
    SettingsState& state = Immortal<SettingsState>();
    state.content = std::move(content);
    state.source = std::move(source);
    // A complaint names a setting of the content that it was about.
    const std::scoped_lock lock(state.mutex);
    state.complaint.reset();
}

Settings::Value Settings::Get(std::string_view path) {
    Value value(Immortal<SettingsState>().content, "");
    // For "host.channel" this looks up "host", then "channel" in it. If "host" is a text, the
    // second step throws.
    for (const std::string_view name : Split(path, '.')) value = value[name];
    return value;
}

std::optional<std::string> Settings::GetComplaint() {
    SettingsState& state = Immortal<SettingsState>();
    const std::scoped_lock lock(state.mutex);
    return state.complaint;
}

}  // namespace ferro
