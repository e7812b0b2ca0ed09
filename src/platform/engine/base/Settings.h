#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/base/Json.h"

namespace ferro {

/// The content of `settings.json`: keys, seeds and what the desktop host answers. It is filled before the game starts
/// and only read afterwards, from any thread. Whoever reads a setting supplies its default.
class Settings {
public:
    /// A setting, which knows where it stands. One of another kind than its reader expects is a fault that the program
    /// does not go on with: the read throws DataError, naming the file and the setting, and asks the program to end
    /// with status 2 (see GetComplaint).
    class Value {
    public:
        /// A member; null when it is absent. Throws as above when this is neither null nor an object.
        Value operator[](std::string_view name) const;

        bool IsNull() const { return mValue->IsNull(); }
        bool IsString() const { return mValue->IsString(); }

        /// A number outside the range that its reader gives is refused as above, and so is a whole number with a
        /// fraction; the complaint names the range, not the number, which may be a key.
        bool AsBool(bool absent) const;
        double AsDouble(double absent, double least = -kEndless, double most = kEndless) const;
        float AsFloat(float absent, float least = -kLargestFloat, float most = kLargestFloat) const;
        int32_t AsInt(int32_t absent, int32_t least = INT32_MIN, int32_t most = INT32_MAX) const;
        int64_t AsInt64(int64_t absent, int64_t least = INT64_MIN, int64_t most = INT64_MAX) const;
        std::string AsString(std::string_view absent) const;
        const std::string& AsString() const;
        /// A list whose every item is a text.
        std::vector<std::string> AsStrings(std::vector<std::string> absent) const;

        /// The value itself, for readers that check its kind themselves.
        operator const Json&() const { return *mValue; }

    private:
        static constexpr double kEndless = std::numeric_limits<double>::infinity();
        static constexpr float kLargestFloat = std::numeric_limits<float>::max();
        friend class Settings;
        Value(const Json& value, std::string path) : mValue(&value), mPath(std::move(path)) {}

        template <class Read>
        decltype(auto) Checked(Read read) const;

        const Json* mValue;
        std::string mPath;
    };

    /// Throws DataError, naming the file, when it cannot be read or holds no JSON object.
    static void Load(const std::filesystem::path& file);
    /// `source` names the content in complaints. The complaint about the content before, if any, is forgotten.
    static void Replace(Json content, std::string source = "the settings");

    /// The value at a dotted path such as "host.channel"; null when it is absent.
    static Value Get(std::string_view path);

    /// The first setting that was read as another kind, as one line that names the file and the setting.
    static std::optional<std::string> GetComplaint();
};

}  // namespace ferro
