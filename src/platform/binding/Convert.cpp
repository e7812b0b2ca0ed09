/*
 * Converts between Lua values and texts, bytes, math types, engine types and message values. A
 * math type goes through ConvertTable, which calls PushTable or ReadTable: the templates walk the
 * fields of Layout, while the overloads for Ray and Bounds use the scripts' own constructors and
 * getters where these exist. LogTypeError and CheckNumber also serve the conversions defined in
 * the header.
 */
#include "platform/binding/Convert.h"

#include <fmt/format.h>

#include "platform/binding/LuaArray.h"
#include "platform/binding/LuaState.h"
#include "platform/binding/ScriptMessage.h"

namespace ferro {
namespace {

// Raw, because a metamethod could raise an error where nothing protects the caller.
void PushField(lua_State* L, int table, const char* name) {
    // `table` must be an absolute index, since the pushed name shifts relative ones by one.
    lua_pushstring(L, name);
    lua_rawget(L, table);
}

bool HasField(lua_State* L, int index, const char* name) {
    if (!lua_istable(L, index)) return false;
    PushField(L, AbsoluteIndex(L, index), name);
    const bool present = !lua_isnil(L, -1);
    lua_pop(L, 1);
    return present;
}

template <class T>
struct NumberField {
    const char* name;
    float T::*member;
};

// `marker` is the field that tells this type from the others when a function has several forms.
template <class T>
struct Layout;

template <>
struct Layout<Vector2> {
    static constexpr const char *name = "Vector2", *marker = "x";
    static constexpr NumberField<Vector2> fields[] = {{"x", &Vector2::x}, {"y", &Vector2::y}};
};

template <>
struct Layout<Vector3> {
    static constexpr const char *name = "Vector3", *marker = "x";
    static constexpr NumberField<Vector3> fields[] = {{"x", &Vector3::x}, {"y", &Vector3::y}, {"z", &Vector3::z}};
};

template <>
struct Layout<Vector4> {
    static constexpr const char *name = "Vector4", *marker = "x";
    static constexpr NumberField<Vector4> fields[] = {
        {"x", &Vector4::x}, {"y", &Vector4::y}, {"z", &Vector4::z}, {"w", &Vector4::w}};
};

template <>
struct Layout<Quaternion> {
    // A quaternion's table also has the vectors' marker "x", so among forms of one count the
    // quaternion's must come before a vector's to be chosen.
    static constexpr const char *name = "Quaternion", *marker = "w";
    static constexpr NumberField<Quaternion> fields[] = {
        {"x", &Quaternion::x}, {"y", &Quaternion::y}, {"z", &Quaternion::z}, {"w", &Quaternion::w}};
};

template <>
struct Layout<Color> {
    static constexpr const char *name = "Color", *marker = "r";
    static constexpr NumberField<Color> fields[] = {
        {"r", &Color::r}, {"g", &Color::g}, {"b", &Color::b}, {"a", &Color::a}};
};

template <>
struct Layout<Ray> {
    // There are no `fields` here: the PushTable and ReadTable overloads for this type win over the
    // templates that would need them.
    static constexpr const char *name = "Ray", *marker = "direction";
};

template <>
struct Layout<Bounds> {
    static constexpr const char *name = "Bounds", *marker = "center";
};

template <class T>
void PushTable(lua_State* L, const T& value) {
    lua_createtable(L, 0, std::size(Layout<T>::fields));
    for (const auto& field : Layout<T>::fields) {
        lua_pushnumber(L, value.*field.member);
        lua_setfield(L, -2, field.name);
    }
}

void PushTable(lua_State* L, const Ray& ray) {
    PushTable(L, ray.origin);
    PushTable(L, ray.direction);
    MakeScriptRecord(L, "Ray.New", {"origin", "direction"});
}

void PushTable(lua_State* L, const Bounds& bounds) {
    PushTable(L, bounds.center);
    PushTable(L, bounds.GetSize());
    MakeScriptRecord(L, "Bounds.New", {"center", "size"});
}

template <class T>
void ReadTable(lua_State* L, int table, T& value) {
    for (const auto& field : Layout<T>::fields) {
        PushField(L, table, field.name);
        // A missing or non-numeric field keeps what the default constructor set, which is how a
        // missing alpha stays 1. A text such as "2" counts as a number.
        if (lua_isnumber(L, -1)) value.*field.member = static_cast<float>(lua_tonumber(L, -1));
        lua_pop(L, 1);
    }
}

// Through the scripts' own `getter` where they define one.
std::pair<Vector3, Vector3> ReadVectorPair(lua_State* L, int table, std::string_view getter, const char* first,
                                           const char* second) {
    const LuaStackGuard guard(L);
    // PushGlobal leaves a value behind even when it is no function, so both branches are read from
    // the top, at -2 and -1.
    if (LuaState::PushGlobal(L, getter) == LUA_TFUNCTION) {
        lua_pushvalue(L, table);
        if (!LuaState::CallProtected(L, 1, 2)) return {};
    } else {
        PushField(L, table, first);
        PushField(L, table, second);
    }
    return {Convert<Vector3>::Get(L, -2), Convert<Vector3>::Get(L, -1)};
}

void ReadTable(lua_State* L, int table, Ray& ray) {
    const auto [origin, direction] = ReadVectorPair(L, table, "Ray.Get", "origin", "direction");
    ray = {origin, Normalized(direction)};
}

void ReadTable(lua_State* L, int table, Bounds& bounds) {
    const auto [center, size] = ReadVectorPair(L, table, "Bounds.Get", "center", "size");
    // Scripts give the full size and Bounds takes half of it: a size of 4 is stored as 2.
    bounds = {center, size * 0.5f};
}

const ArrayOf<uint8_t>* FindByteArray(lua_State* L, int index) {
    return dynamic_cast<const ArrayOf<uint8_t>*>(ObjectTranslator::Find<LuaArray>(L, index));
}

}  // namespace

void ReserveStack(lua_State* L, int count) {
    constexpr int kWorkingRoom = 12;
    // For 3 values this asks for 15 slots, which leaves the conversions room for their
    // intermediate values.
    if (!lua_checkstack(L, count + kWorkingRoom)) throw std::runtime_error("the script stack is full");
}

void LogTypeError(lua_State* L, int index, std::string_view expected) {
    const ScriptHandle* handle = ScriptHandle::At(L, index);
    const std::string_view actual = handle ? handle->type->name.c_str() : luaL_typename(L, index);
    LuaState::LogScriptError(L, fmt::format("{} expected, got {}", expected, actual));
}

bool Convert<bool>::Get(lua_State* L, int index) {
    // Stricter than Lua's own truth test: nil and numbers are logged and read as false.
    if (Matches(L, index)) return lua_toboolean(L, index) != 0;
    LogTypeError(L, index, "boolean");
    return false;
}

double CheckNumber(lua_State* L, int index) {
    const double number = lua_tonumber(L, index);
    // lua_tonumber answers 0 for a failure too, so only a 0 needs the second look: "5" gives 5, 0
    // passes silently, and "abc" gives 0 with an error logged.
    if (number == 0 && !lua_isnumber(L, index)) LogTypeError(L, index, "number");
    return number;
}

std::string_view Convert<std::string_view>::Get(lua_State* L, int index) {
    size_t length = 0;
    // lua_tolstring turns a number on the stack into a string in place, which gives the view
    // something to point at. A key that lua_next is walking must therefore not be read this way.
    if (const char* text = lua_tolstring(L, index, &length)) return {text, length};
    if (!lua_isnoneornil(L, index)) LogTypeError(L, index, "string");
    return "";
}

ByteView Convert<ByteView>::Get(lua_State* L, int index) {
    const ArrayOf<uint8_t>* array = FindByteArray(L, index);
    return array ? ByteView(array->elements) : AsBytes(Convert<std::string_view>::Get(L, index));
}

bool Convert<ByteView>::Matches(lua_State* L, int index) {
    return Convert<std::string_view>::Matches(L, index) || FindByteArray(L, index);
}

template <class T>
void ConvertTable<T>::Push(lua_State* L, const T& value) {
    PushTable(L, value);
}

template <class T>
T ConvertTable<T>::Get(lua_State* L, int index) {
    T value;
    if (lua_istable(L, index)) {
        ReadTable(L, AbsoluteIndex(L, index), value);
    } else {
        LogTypeError(L, index, Layout<T>::name);
    }
    return value;
}

template <class T>
bool ConvertTable<T>::Matches(lua_State* L, int index) {
    return HasField(L, index, Layout<T>::marker);
}

// The member functions are defined only in this file, so a type added to ScriptTable needs its
// line here.
template struct ConvertTable<Vector2>;
template struct ConvertTable<Vector3>;
template struct ConvertTable<Vector4>;
template struct ConvertTable<Quaternion>;
template struct ConvertTable<Color>;
template struct ConvertTable<Ray>;
template struct ConvertTable<Bounds>;

void MakeScriptRecord(lua_State* L, std::string_view constructor, std::initializer_list<const char*> fields) {
    const auto count = static_cast<int>(fields.size());
    // With 5 values on the stack and 2 fields, the first field's value is at 4, and the result
    // ends up in that place.
    const int first = lua_gettop(L) - count + 1;
    ReserveStack(L);
    if (LuaState::PushGlobal(L, constructor) == LUA_TFUNCTION) {
        lua_insert(L, first);
        // The nil keeps the result at exactly one value when the scripts' constructor fails.
        if (!LuaState::CallProtected(L, count, 1)) lua_pushnil(L);
        return;
    }
    lua_pop(L, 1);
    lua_createtable(L, 0, count);
    lua_insert(L, first);
    // lua_setfield takes the topmost value, which belongs to the last field, so the names run
    // backwards.
    for (auto field = std::rbegin(fields); field != std::rend(fields); ++field) lua_setfield(L, first, *field);
}

const TypeInfo* Convert<const TypeInfo*>::Get(lua_State* L, int index) {
    // A registered class ends the search, even one without an engine type, which gives null.
    // TypeInfo::Find serves only names that are not registered.
    if (const ClassInfo* type = LuaState::Of(L).GetClasses().FindAt(L, index)) return type->engineType;
    return lua_type(L, index) == LUA_TSTRING ? TypeInfo::Find(lua_tostring(L, index)) : nullptr;
}

const TypeInfo& Convert<TypeInfo>::Get(lua_State* L, int index) {
    if (const TypeInfo* type = Convert<const TypeInfo*>::Get(L, index)) return *type;
    const bool isName = lua_type(L, index) == LUA_TSTRING;
    throw std::invalid_argument(
        fmt::format("Type expected, got {}", isName ? lua_tostring(L, index) : luaL_typename(L, index)));
}

MessageValue Convert<MessageValue>::Get(lua_State* L, int index) {
    switch (lua_type(L, index)) {
        case LUA_TBOOLEAN: return Convert<bool>::Get(L, index);
        case LUA_TNUMBER: return lua_tonumber(L, index);
        case LUA_TSTRING: return Convert<std::string>::Get(L, index);
        // A function or a table travels inside a ScriptMessage, so that the message carries it as
        // an engine object.
        case LUA_TFUNCTION:
        case LUA_TTABLE: return Handle<Object>(MakeAsset<ScriptMessage>(LuaValue(L, index)));
        case LUA_TNONE:
        case LUA_TNIL: return {};
        default: return Convert<Handle<Object>>::Get(L, index);
    }
}

}  // namespace ferro
