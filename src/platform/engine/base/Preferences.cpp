/*
 * Keeps small values in one JSON object, held in memory and mirrored to a file. The public calls
 * all go through TheStore, which builds the Store and so reads the file at the first use. Later
 * reads are answered from memory, while a call that really changes something rewrites the whole
 * file before it returns.
 */
#include "platform/engine/base/Preferences.h"

#include <optional>

#include "platform/engine/base/Application.h"
#include "platform/engine/base/EngineLog.h"
#include "platform/engine/base/Files.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/base/Json.h"

namespace ferro {
namespace {

class Store {
public:
    Store() {
        // The empty mFile later tells Save to write nothing.
        if (Application::Options.writablePath.empty()) return;
        mFile = Application::Options.writablePath + "/preferences.json";
        // A missing file, or one that does not parse to an object, leaves mValues null, so each
        // getter gives its default.
        if (const std::optional<Bytes> bytes = ReadFile(mFile)) {
            Guarded(mFile, [&] { mValues = Json::Parse(AsText(*bytes)).AsObject(); });
        }
    }

    const Json& Get(std::string_view key) const { return mValues[key]; }

    void Set(std::string_view key, Json value) {
        // Setting the value that is already there costs no write.
        if (Get(key) == value) return;
        mValues.Set(key, std::move(value));
        Save();
    }

    void Remove(std::string_view key) {
        // Works on a copy of the members; when none has the key, the store and the file stay
        // untouched.
        Json::Members kept = mValues.AsObject();
        if (std::erase_if(kept, [&](const auto& member) { return member.first == key; }) == 0) return;
        mValues = std::move(kept);
        Save();
    }

private:
    void Save() const {
        // A failed write does not reach the caller, and the new value still holds in memory.
        if (!mFile.empty()) Guarded("preferences", [&] { ReplaceFile(mFile, AsBytes(mValues.ToText(2))); });
    }

    std::string mFile;
    Json mValues;
};

}  // namespace

// Gives the header a type it can name while Store itself stays private to this unit.
struct Preferences::Kept : Store {};

namespace {

// Read at its first use, once the writable area is known.
Store& TheStore() {
    return Renewed<Preferences::Kept>();
}

}  // namespace

bool Preferences::Has(std::string_view key) {
    return !TheStore().Get(key).IsNull();
}

std::string Preferences::GetString(std::string_view key, std::string_view absent) {
    const Json& value = TheStore().Get(key);
    return value.IsString() ? value.AsString() : std::string(absent);
}

int Preferences::GetInt(std::string_view key, int absent) {
    const Json& value = TheStore().Get(key);
    // The same test as in GetFloat, so a number stored by either setter is found by both getters.
    return value.IsNumber() ? value.AsInt() : absent;
}

float Preferences::GetFloat(std::string_view key, float absent) {
    const Json& value = TheStore().Get(key);
    return value.IsNumber() ? value.AsFloat() : absent;
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    TheStore().Set(key, value);
}

void Preferences::SetInt(std::string_view key, int value) {
    TheStore().Set(key, value);
}

void Preferences::SetFloat(std::string_view key, float value) {
    TheStore().Set(key, value);
}

void Preferences::Remove(std::string_view key) {
    TheStore().Remove(key);
}

}  // namespace ferro
