#include "core/cookies/CookieText.h"

#include <algorithm>
#include <cmath>
#include <lua.hpp>
#include <unordered_set>

#include "core/BLog.h"
#include "core/cookies/CookieFile.h"
#include "platform/engine/base/Text.h"

namespace ferro {
namespace {

/// What lua_next puts above a table: its key and value.
constexpr int kPlacesPerTable = 2;

std::string StringLiteral(std::string_view text) {
    std::string literal = "\"";
    for (const char letter : text) {
        switch (letter) {
            case '\\': literal += "\\\\"; break;
            case '"': literal += "\\\""; break;
            case '\n': literal += "\\n"; break;
            case '\r': literal += "\\r"; break;
            default:
                if (static_cast<unsigned char>(letter) < ' ') {
                    literal += fmt::format("\\{:03}", static_cast<int>(letter));
                } else {
                    literal += letter;
                }
        }
    }
    return literal + '"';
}

std::string NumberLiteral(double number) {
    if (std::isnan(number)) return "0/0";
    if (std::isinf(number)) return number > 0 ? "1/0" : "-1/0";
    // The compiler keeps one constant for "0" and "-0", whichever it meets first.
    if (number == 0 && std::signbit(number)) return "-1/(1/0)";
    return fmt::format("{}", number);
}

std::optional<std::string> Literal(lua_State* L, int index) {
    switch (lua_type(L, index)) {
        case LUA_TSTRING: return StringLiteral({lua_tostring(L, index), lua_objlen(L, index)});
        case LUA_TNUMBER: return NumberLiteral(lua_tonumber(L, index));
        case LUA_TBOOLEAN: return lua_toboolean(L, index) ? "true" : "false";
        default: return std::nullopt;
    }
}

/// Works on the top of the stack, which it leaves to its user to restore.
class TextWriter {
public:
    explicit TextWriter(lua_State* state) : L(state) {}

    std::optional<std::string> Write(std::string_view path) {
        std::string prefix = Define::COOKIE_VAR;
        Declare(prefix);
        lua_pushstring(L, Define::COOKIE_VAR);
        lua_rawget(L, LUA_GLOBALSINDEX);
        for (const std::string_view part : Split(path, '.')) {
            if (!lua_istable(L, -1)) return std::nullopt;
            lua_pushlstring(L, part.data(), part.size());
            lua_rawget(L, -2);
            lua_remove(L, -2);
            Declare(prefix += "[" + StringLiteral(part) + "]");
        }
        if (!lua_istable(L, -1)) {
            BLog::Log("Need Table Here!");
            return std::nullopt;
        }
        const auto depth = static_cast<int>(std::ranges::count(path, '.'));
        return WriteEntries(prefix, depth) ? std::optional(std::move(mText)) : std::nullopt;
    }

private:
    void Declare(const std::string& table) { mText += table + " = " + table + " or {}\n"; }

    /// `depth` counts the tables between the one on top and the first below `Cookies`.
    bool WriteEntries(const std::string& prefix, int depth) {
        // Each table takes only the key and the value of its entry on the stack, so that a table nested as deeply as a
        // load takes fits in the stack that a load has too.
        if (depth > Define::kDeepestNesting || !lua_checkstack(L, kPlacesPerTable)) {
            BLog::LogError("Table nests deeper than {0} tables, which no load takes; nothing is saved",
                           Define::kDeepestNesting);
            return false;
        }
        const void* const table = lua_topointer(L, -1);
        if (!mEnclosing.insert(table).second) {
            BLog::LogError("Table Has Cycle!");
            return false;
        }
        for (lua_pushnil(L); lua_next(L, -2); lua_pop(L, 1)) {
            const std::optional<std::string> key = Literal(L, -2);
            if (!key) {
                BLog::LuaLog(BLog::kWarn, " push cookie filed;  Need Basic Type Here!");
                return false;
            }
            const std::string place = prefix + "[" + *key + "]";
            if (lua_istable(L, -1)) {
                Declare(place);
                if (!WriteEntries(place, depth + 1)) return false;
            } else if (const std::optional<std::string> value = Literal(L, -1)) {
                mText += place + " = " + *value + "\n";
            } else {
                BLog::Log("This Type Cannot Write to Cookies!Need[Table, Number, String]!");
            }
        }
        mEnclosing.erase(table);
        return true;
    }

    lua_State* L;
    std::string mText;
    std::unordered_set<const void*> mEnclosing;
};

}  // namespace

std::optional<std::string> WriteCookieText(lua_State* L, std::string_view path) {
    const int top = lua_gettop(L);
    std::optional<std::string> text = TextWriter(L).Write(path);
    lua_settop(L, top);
    return text;
}

}  // namespace ferro
