#include "core/ConfigSection.h"

#include "core/BLog.h"
#include "core/LuaScriptMgr.h"
#include "platform/engine/base/Text.h"

namespace ferro {

ConfigSection::ConfigSection(std::string path) : mPath(std::move(path)), mTable(LuaScriptMgr::GetLuaTable(mPath)) {}

std::optional<double> ConfigSection::GetNumber(std::string_view field) const {
    const LuaValue value = Get(field);
    switch (value.GetType()) {
        case LUA_TNIL: return std::nullopt;
        case LUA_TNUMBER: return value.ToNumber();
        case LUA_TBOOLEAN: return value.ToBoolean() ? 1 : 0;
        default: break;
    }
    if (const std::optional<double> parsed = ParseDouble(value.ToString())) return parsed;
    return Complain("the value is not a number", field);
}

std::optional<int> ConfigSection::GetInt(std::string_view field) const {
    const std::optional<double> number = GetNumber(field);
    if (!number) return std::nullopt;
    const int rounded = RoundToInt(*number);
    if (rounded != std::nearbyint(*number)) return Complain("the value is out of range", field);
    return rounded;
}

std::optional<bool> ConfigSection::GetSwitch(std::string_view field) const {
    const std::optional<int> number = GetInt(field);
    return number ? std::optional(*number == 1) : std::nullopt;
}

std::optional<std::string> ConfigSection::GetText(std::string_view field) const {
    const LuaValue value = Get(field);
    switch (value.GetType()) {
        case LUA_TNIL: return std::nullopt;
        case LUA_TNUMBER: return fmt::format("{}", value.ToNumber());
        case LUA_TBOOLEAN: return BLog::Format("{0}", value.ToBoolean());
        case LUA_TSTRING: return value.ToString();
        default: return Complain("the value is not a text", field);
    }
}

std::nullopt_t ConfigSection::Complain(std::string_view problem, std::string_view field) {
    BLog::LogWarningOrError("Read Config Error, error = {0}, table = {1}", problem, field);
    return std::nullopt;
}

LuaValue ConfigSection::Get(std::string_view field) const {
    if (!mTable) Complain("there is no table " + mPath, field);
    return mTable[field];
}

}  // namespace ferro
