#pragma once

#include "platform/binding/LuaValue.h"

namespace ferro {

/// One table of the configuration scripts, read field by field.
///
/// A getter answers none for an absent field. It also does, with a warning, when the table is missing or the value
/// cannot be converted. Booleans count as 1 and 0, and texts are parsed.
class ConfigSection {
public:
    /// `path` is dotted, such as "PlatformTable.common".
    explicit ConfigSection(std::string path);

    explicit operator bool() const { return static_cast<bool>(mTable); }
    const LuaTable& GetTable() const { return mTable; }
    /// The table is there, and the field is not.
    bool Lacks(std::string_view field) const { return mTable && !mTable[field]; }

    std::optional<double> GetNumber(std::string_view field) const;
    /// Rounded half to even.
    std::optional<int> GetInt(std::string_view field) const;
    /// Only 1 is true.
    std::optional<bool> GetSwitch(std::string_view field) const;
    std::optional<std::string> GetText(std::string_view field) const;

    static std::nullopt_t Complain(std::string_view problem, std::string_view field);

private:
    LuaValue Get(std::string_view field) const;

    std::string mPath;
    LuaTable mTable;
};

}  // namespace ferro
