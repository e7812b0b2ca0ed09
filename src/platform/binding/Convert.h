#pragma once

#include <array>
#include <atomic>
#include <optional>
#include <span>

#include "platform/binding/ObjectTranslator.h"
#include "platform/engine/base/Bytes.h"
#include "platform/engine/base/Math.h"
#include "platform/engine/base/Numbers.h"
#include "platform/engine/render/PropertyId.h"

// C++ values as Lua values. No conversion raises a Lua error: a value of the wrong type is logged and reads as zero,
// false, empty or missing.
namespace ferro {

/// How a `T` crosses. A specialisation has some of:
///
///     static void Push(lua_State* L, const T& value);
///     static T Get(lua_State* L, int index);
///     static bool Matches(lua_State* L, int index);    // whether Get would take it; this chooses among overloads
///
/// A class without one is an object, and goes through ObjectTranslator.
template <class T>
struct Convert {
    static constexpr bool kIsObject = true;

    /// Throws MissingObject rather than answer nothing.
    static T& Get(lua_State* L, int index) {
        T* object = ObjectTranslator::Fetch<T>(L, index);
        if (!object) ThrowMissingObject();
        return *object;
    }
    static bool Matches(lua_State* L, int index) {
        return !lua_isnoneornil(L, index) && ObjectTranslator::Accepts(L, index, ClassInfo::Of<T>());
    }
    /// What can be copied is boxed as a value; anything else is passed as itself.
    static void Push(lua_State* L, const T& object) {
        if constexpr (std::is_copy_constructible_v<T>) {
            ObjectTranslator::PushCopy(L, object);
        } else {
            ObjectTranslator::Push(L, const_cast<T*>(&object));
        }
    }
};

template <class T>
concept BoundObject = Convert<std::remove_cvref_t<T>>::kIsObject;

template <class T>
void Push(lua_State* L, const T& value) {
    Convert<std::decay_t<const T>>::Push(L, value);
}

/// Logs "{expected} expected, got {actual}" as an error of the script that is running on `L`.
void LogTypeError(lua_State* L, int index, std::string_view expected);

/// A place on the stack, as a parameter that is left unconverted.
struct StackSlot {
    lua_State* L;
    int index;
};

template <>
struct Convert<StackSlot> {
    static StackSlot Get(lua_State* L, int index) { return {L, index}; }
    static bool Matches(lua_State*, int) { return true; }
};

template <>
struct Convert<std::nullptr_t> {
    static void Push(lua_State* L, std::nullptr_t) { lua_pushnil(L); }
};

template <>
struct Convert<bool> {
    static void Push(lua_State* L, bool value) { lua_pushboolean(L, value); }
    static bool Get(lua_State* L, int index);
    static bool Matches(lua_State* L, int index) { return lua_isboolean(L, index); }
};

/// A number, or a text that reads as one.
double CheckNumber(lua_State* L, int index);
/// Also takes an `int64` and a text of digits without losing precision; none for any other value.
std::optional<int64_t> ToExactInt64(lua_State* L, int index);

template <class T>
requires std::is_arithmetic_v<T>
struct Convert<T> {
    static constexpr bool kIs64Bit = std::is_integral_v<T> && sizeof(T) == sizeof(int64_t);

    static void Push(lua_State* L, T value) { lua_pushnumber(L, static_cast<lua_Number>(value)); }
    static T Get(lua_State* L, int index) {
        if constexpr (kIs64Bit) {
            if (const std::optional<int64_t> exact = ToExactInt64(L, index)) return static_cast<T>(*exact);
        }
        if constexpr (std::is_integral_v<T>) return ToInteger<T>(CheckNumber(L, index));
        return static_cast<T>(CheckNumber(L, index));
    }
    static bool Matches(lua_State* L, int index) {
        return lua_type(L, index) == LUA_TNUMBER || (kIs64Bit && lua_isuserdata(L, index) && ToExactInt64(L, index));
    }
};

/// A script can pass any number, so whoever takes an enumeration must bear one that has no name.
template <class T>
requires std::is_enum_v<T>
struct Convert<T> {
    using Number = std::underlying_type_t<T>;
    static void Push(lua_State* L, T value) { ferro::Push(L, static_cast<Number>(value)); }
    static T Get(lua_State* L, int index) { return static_cast<T>(Convert<Number>::Get(L, index)); }
    static bool Matches(lua_State* L, int index) { return Convert<Number>::Matches(L, index); }
};

/// A number gives its text and nil the empty one. The view lasts as long as the value stays on the stack.
template <>
struct Convert<std::string_view> {
    static void Push(lua_State* L, std::string_view text) {
        lua_pushlstring(L, text.empty() ? "" : text.data(), text.size());
    }
    static std::string_view Get(lua_State* L, int index);
    static bool Matches(lua_State* L, int index) { return lua_type(L, index) == LUA_TSTRING || lua_isnil(L, index); }
};

template <>
struct Convert<std::string> : Convert<std::string_view> {
    static std::string Get(lua_State* L, int index) { return std::string(Convert<std::string_view>::Get(L, index)); }
};

template <>
struct Convert<const char*> {
    static void Push(lua_State* L, const char* text) { lua_pushstring(L, text); }
};

/// Read from a name or from its number; pushed as the number.
template <>
struct Convert<PropertyId> {
    static void Push(lua_State* L, PropertyId id) { ferro::Push(L, id.ToNumber()); }
    static PropertyId Get(lua_State* L, int index) {
        if (Convert<int>::Matches(L, index)) return PropertyId::FromNumber(Convert<int>::Get(L, index));
        return Convert<std::string_view>::Get(L, index);
    }
    static bool Matches(lua_State* L, int index) { return lua_isstring(L, index); }
};

/// Read from a string or an array of bytes; pushed as a string.
template <>
struct Convert<ByteView> {
    static void Push(lua_State* L, ByteView bytes) { ferro::Push(L, AsText(bytes)); }
    static ByteView Get(lua_State* L, int index);
    static bool Matches(lua_State* L, int index);
};

/// Tables with the fields x y z w, or r g b a. A missing field is 0; a missing alpha is 1.
template <class T>
concept ScriptTable = std::same_as<T, Vector2> || std::same_as<T, Vector3> || std::same_as<T, Vector4> ||
    std::same_as<T, Quaternion> || std::same_as<T, Color> || std::same_as<T, Ray> || std::same_as<T, Bounds>;

template <class T>
struct ConvertTable {
    static void Push(lua_State* L, const T& value);
    static T Get(lua_State* L, int index);
    static bool Matches(lua_State* L, int index);
};

template <ScriptTable T>
struct Convert<T> : ConvertTable<T> {};

template <>
struct Convert<Color32> : Convert<Color> {
    static void Push(lua_State* L, Color32 color) { ferro::Push(L, color.ToColor()); }
    static Color32 Get(lua_State* L, int index) { return Color32::From(Convert<Color>::Get(L, index)); }
};

/// Replaces the values on top of the stack, one for each of `fields`, by what the scripts' own `constructor` (such as
/// "Ray.New") makes of them, or by a plain table where they define none.
void MakeScriptRecord(lua_State* L, std::string_view constructor, std::initializer_list<const char*> fields);

/// Nil, a dead object and a value of the wrong type all arrive as null, which the function must bear.
template <BoundObject T>
struct Convert<T*> {
    using Mutable = std::remove_const_t<T>;
    static void Push(lua_State* L, T* object) { ObjectTranslator::Push(L, const_cast<Mutable*>(object)); }
    static T* Get(lua_State* L, int index) { return ObjectTranslator::Fetch<Mutable>(L, index); }
    static bool Matches(lua_State* L, int index) {
        return ObjectTranslator::Accepts(L, index, ClassInfo::Of<Mutable>());
    }
};

template <class T>
struct Convert<Handle<T>> : Convert<T*> {
    static void Push(lua_State* L, Handle<T> object) { Convert<T*>::Push(L, object.Get()); }
    static Handle<T> Get(lua_State* L, int index) { return Convert<T*>::Get(L, index); }
};

template <class T>
struct Convert<Ref<T>> : Convert<T*> {
    static void Push(lua_State* L, const Ref<T>& asset) { Convert<T*>::Push(L, asset.Get()); }
    static Ref<T> Get(lua_State* L, int index) { return Convert<T*>::Get(L, index); }
};

template <class T>
struct Convert<std::shared_ptr<T>> : Convert<T*> {
    static void Push(lua_State* L, const std::shared_ptr<T>& object) {
        const auto shared = std::const_pointer_cast<std::remove_const_t<T>>(object);
        ObjectTranslator::Push(L, shared.get(), shared);
    }
    static std::shared_ptr<T> Get(lua_State* L, int index) {
        T* object = Convert<T*>::Get(L, index);
        return object ? std::shared_ptr<T>(ScriptHandle::At(L, index)->owner, object) : nullptr;
    }
};

/// None is nil. As the last parameters of a function, these may be left out.
template <class T>
struct Convert<std::optional<T>> {
    static void Push(lua_State* L, const std::optional<T>& value) { value ? ferro::Push(L, *value) : lua_pushnil(L); }
    static std::optional<T> Get(lua_State* L, int index) {
        if (lua_isnoneornil(L, index)) return std::nullopt;
        return Convert<T>::Get(L, index);
    }
    static bool Matches(lua_State* L, int index) { return lua_isnoneornil(L, index) || Convert<T>::Matches(L, index); }
};

template <class T>
struct Convert<std::atomic<T>> : Convert<T> {};

/// An engine class, from its `GetClassType()`, its class table or its name. Null when there is none.
template <>
struct Convert<const TypeInfo*> {
    static const TypeInfo* Get(lua_State* L, int index);
    static bool Matches(lua_State* L, int index) { return Get(L, index) != nullptr; }
};

template <>
struct Convert<TypeInfo> : Convert<const TypeInfo*> {
    /// Throws when there is none.
    static const TypeInfo& Get(lua_State* L, int index);
};

template <>
struct Convert<MessageValue> {
    static MessageValue Get(lua_State* L, int index);
    static bool Matches(lua_State*, int) { return true; }
};

}  // namespace ferro
