#pragma once

#include "platform/binding/LuaArray.h"

namespace ferro {

/// Holds any script value, nil by default, and keeps it from being collected. Copies share the reference.
/// It may be copied and dropped on any thread and after the state is gone; all else is for the main thread.
class LuaValue {
public:
    LuaValue() = default;
    /// From any thread of the state, a coroutine's too.
    LuaValue(lua_State* L, int index);

    /// One of LUA_TNIL, LUA_TNUMBER, ...
    int GetType() const;
    bool IsNil() const { return GetType() == LUA_TNIL; }
    explicit operator bool() const { return !IsNil(); }

    /// As a bound function's parameter would be converted, logging a wrong type. Nil gives `T{}` without a log line.
    template <class T>
    T As() const {
        static_assert(!std::same_as<T, std::string_view> && !std::same_as<T, ByteView>, "the view would dangle");
        lua_State* L = PrepareState();
        if (!L) return T{};
        const LuaStackGuard guard(L);
        PushOnto(L);
        return Convert<T>::Get(L, -1);
    }

    /// Never logs: a text that reads as a number is that number, and anything else 0.
    double ToNumber() const;
    int32_t ToInt() const { return ToInteger(ToNumber()); }
    /// A text or a number as text; empty for anything else.
    std::string ToString() const;
    /// Lua's truth: false only for nil and false.
    bool ToBoolean() const;

    void PushOnto(lua_State* L) const;

    /// Lua's raw equality.
    bool operator==(const LuaValue& other) const;

protected:
    /// The main Lua thread with room on its stack; null for nil, and once the state is closed.
    lua_State* PrepareState() const;

private:
    struct Reference;

    std::shared_ptr<const Reference> mReference;
};

/// A script function, or none. Calls are protected: an error is logged with its traceback and reaches no caller.
/// Calling an empty one does nothing. A call may destroy the LuaFunction it was made through.
class LuaFunction : public LuaValue {
public:
    LuaFunction() = default;
    LuaFunction(std::nullptr_t) {}
    /// Empty unless `value` is a function.
    explicit LuaFunction(const LuaValue& value) : LuaValue(value.GetType() == LUA_TFUNCTION ? value : LuaValue()) {}

    /// True when it ran to its end.
    template <class... Args>
    bool operator()(const Args&... args) const;

    /// The first result. None when the call failed or answered nil.
    template <class Result, class... Args>
    std::optional<Result> Invoke(const Args&... args) const;

    /// All results. None when the call failed.
    template <class... Args>
    std::optional<std::vector<LuaValue>> InvokeForAll(const Args&... args) const;

private:
    friend class LuaCall;
};

/// A script table, or none, which reads as empty. Access is raw: no metamethod runs.
class LuaTable : public LuaValue {
public:
    LuaTable() = default;
    LuaTable(std::nullptr_t) {}
    /// Empty unless `value` is a table.
    explicit LuaTable(const LuaValue& value) : LuaValue(value.GetType() == LUA_TTABLE ? value : LuaValue()) {}

    /// Nil for a missing key.
    LuaValue operator[](std::string_view key) const;
    /// Counts from 1.
    LuaValue operator[](int index) const;
    /// Of its sequence, up to the first gap.
    int GetLength() const;
    std::vector<std::pair<LuaValue, LuaValue>> GetEntries() const;

    /// The key is a text or an integer. Throws MissingObject when there is no table.
    template <class Key, class Value>
    void Set(const Key& key, const Value& value) const {
        static_assert(std::is_integral_v<Key> || std::is_convertible_v<Key, std::string_view>);
        lua_State* L = PrepareState();
        if (!L) ThrowMissingObject();
        const LuaStackGuard guard(L);
        PushOnto(L);
        Push(L, key);
        Push(L, value);
        lua_rawset(L, -3);
    }
};

/// One protected call of a script function, on the main Lua thread. It leaves the stack as it found it.
class LuaCall {
public:
    explicit LuaCall(const LuaFunction& function);
    /// Of the function that a dotted global path names at this moment. It allocates nothing.
    LuaCall(lua_State* L, std::string_view path);
    LuaCall(const LuaCall&) = delete;
    ~LuaCall();

    /// False when there is no function to call.
    explicit operator bool() const { return mThread != nullptr; }

    /// Call one of these three, once; see LuaFunction for their results.
    template <class... Args>
    bool Run(const Args&... args) {
        return RunFor(0, args...);
    }

    template <class Result, class... Args>
    std::optional<Result> Invoke(const Args&... args) {
        if (!RunFor(1, args...)) return std::nullopt;
        return Convert<std::optional<Result>>::Get(mThread, -1);
    }

    template <class... Args>
    std::optional<std::vector<LuaValue>> InvokeForAll(const Args&... args) {
        if (!RunFor(LUA_MULTRET, args...)) return std::nullopt;
        return TakeResults();
    }

private:
    template <class... Args>
    bool RunFor(int resultCount, const Args&... args) {
        if (!mThread) return false;
        if constexpr (sizeof...(Args) > 3) ReserveStack(mThread, sizeof...(Args));
        (Push(mThread, args), ...);
        return Finish(sizeof...(Args), resultCount);
    }

    void Begin(lua_State* L);
    bool Finish(int argumentCount, int resultCount);
    std::vector<LuaValue> TakeResults() const;

    lua_State* mThread = nullptr;
    int mHandler = 0;  ///< Where the message handler lies; the function and then its results follow it.
};

template <class... Args>
bool LuaFunction::operator()(const Args&... args) const {
    return LuaCall(*this).Run(args...);
}

template <class Result, class... Args>
std::optional<Result> LuaFunction::Invoke(const Args&... args) const {
    return LuaCall(*this).Invoke<Result>(args...);
}

template <class... Args>
std::optional<std::vector<LuaValue>> LuaFunction::InvokeForAll(const Args&... args) const {
    return LuaCall(*this).InvokeForAll(args...);
}

/// As the last parameter of a bound function, all the remaining arguments.
struct LuaVarargs : std::vector<LuaValue> {};

template <>
struct Convert<LuaValue> {
    static void Push(lua_State* L, const LuaValue& value) { value.PushOnto(L); }
    static LuaValue Get(lua_State* L, int index) { return {L, index}; }
    static bool Matches(lua_State*, int) { return true; }
};

template <>
struct Convert<LuaFunction> : Convert<LuaValue> {
    static LuaFunction Get(lua_State* L, int index);
    static bool Matches(lua_State* L, int index) { return lua_isfunction(L, index) || lua_isnoneornil(L, index); }
};

template <>
struct Convert<LuaTable> : Convert<LuaValue> {
    static LuaTable Get(lua_State* L, int index);
    static bool Matches(lua_State* L, int index) { return lua_istable(L, index) || lua_isnoneornil(L, index); }
};

template <>
struct Convert<LuaVarargs> {
    static LuaVarargs Get(lua_State* L, int index);
    static bool Matches(lua_State*, int) { return true; }
};

}  // namespace ferro
