#include "platform/engine/base/Preferences.h"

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
        if (Application::Options.writablePath.empty()) return;
        mFile = Application::Options.writablePath + "/preferences.json";
        if (const std::optional<Bytes> bytes = ReadFile(mFile)) {
            Guarded(mFile, [&] { mValues = Json::Parse(AsText(*bytes)).AsObject(); });
        }
    }

    const Json& Get(std::string_view key) const { return mValues[key]; }

    void Set(std::string_view key, Json value) {
        if (Get(key) == value) return;
        mValues.Set(key, std::move(value));
        if (!mFile.empty()) Guarded("preferences", [&] { ReplaceFile(mFile, AsBytes(mValues.ToText(2))); });
    }

private:
    std::string mFile;
    Json mValues;
};

}  // namespace

bool Preferences::Has(std::string_view key) {
    return !Immortal<Store>().Get(key).IsNull();
}

std::string Preferences::GetString(std::string_view key, std::string_view absent) {
    const Json& value = Immortal<Store>().Get(key);
    return value.IsString() ? value.AsString() : std::string(absent);
}

int Preferences::GetInt(std::string_view key, int absent) {
    const Json& value = Immortal<Store>().Get(key);
    return value.IsNumber() ? value.AsInt() : absent;
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    Immortal<Store>().Set(key, value);
}

void Preferences::SetInt(std::string_view key, int value) {
    Immortal<Store>().Set(key, value);
}

}  // namespace ferro
