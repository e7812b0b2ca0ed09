/*
 * Turns functions and variables known at compile time into code that reads arguments from the Lua
 * stack, uses the target and pushes the results. FormOf splits a function type through Of into a
 * result and a parameter list, and Call::GetForm answers the argument limits with a matcher and a
 * runner. Both of these work from the same compile-time positions, so the slot that was tested is
 * the slot that is read. Variables go through GetVariable and SetVariable instead, which use fixed
 * stack slots.
 */
#pragma once

#include <climits>
#include <tuple>

#include "platform/binding/DelegateFactory.h"

// Derives a script function from a C++ signature. Class.h says what a signature may hold.
namespace ferro {

/// The result of a function that has pushed its results itself.
struct Pushed {
    // How many values are already on the stack; PushResult hands this on and pushes nothing more.
    int count;
};

namespace signature {

template <class T>
inline constexpr bool kIsOptional = false;
template <class T>
inline constexpr bool kIsOptional<std::optional<T>> = true;

template <class T>
concept Array = Convert<T>::kIsArray;

// Arrays are excluded because a type such as std::array has a tuple_size too and would otherwise
// be pushed element by element.
template <class T>
concept SeveralResults = !Array<T> && requires {
    std::tuple_size<T>::value;
};

template <class T>
concept OptionalArray = kIsOptional<T> && Array<typename T::value_type>;

/// Pushes what a function returned and answers how many values that made.
template <class Result>
int PushResult(lua_State* L, Result&& result) {
    using T = std::remove_cvref_t<Result>;
    if constexpr (std::same_as<T, Pushed>) {
        return result.count;
    } else if constexpr (SeveralResults<T>) {
        // The comma fold pushes from left to right, so the script receives the elements in tuple
        // order. Each goes straight to Push and counts as one value.
        std::apply([L](const auto&... values) { (Push(L, values), ...); }, result);
        return std::tuple_size_v<T>;
    } else if constexpr (OptionalArray<T>) {
        // An array makes two values, itself and its size, so a missing one is raised as an error
        // here before its size is needed.
        if (!result) throw std::runtime_error("the resulting array is missing");
        return PushResult(L, *result);
    } else if constexpr (Array<T>) {
        Push(L, result);
        Push(L, result.size());
        // One C++ result becomes two script results here: the array, then its size.
        return 2;
    } else if constexpr (BoundObject<T> && std::same_as<Result, T&>) {
        // Only a non-const reference gets here, and Push receives the address of the very object
        // the function returned. Values and const references fall through to the last branch.
        Push(L, &result);
        return 1;
    } else {
        Push(L, result);
        return 1;
    }
}

// Strips references and const, so that T, T& and const T& share one conversion.
template <class P>
using ConvertOf = Convert<std::remove_cvref_t<P>>;

// A non-const reference to anything but a bound object is a result in disguise: the function
// writes to it and CallAndPush pushes it afterwards.
template <class P>
concept Output = std::is_lvalue_reference_v<P> && !std::is_const_v<std::remove_reference_t<P>> && !BoundObject<P>;

/// `Parameters` includes the object of a member function. With `ByReference` the outputs are passed in as well.
template <auto Function, bool ByReference, class Result, class... Parameters>
class Call {
public:
    static constexpr int kParameterCount = sizeof...(Parameters);

    static constexpr CallForm GetForm(bool isStatic) {
        constexpr std::array<bool, kParameterCount> kMayBeLeftOut = {
            (kIsOptional<std::remove_cvref_t<Parameters>> || kIsRest<Parameters>)...};
        // Only trailing parameters can be left out, so the count runs back from the end and stops
        // at the first one that is needed. For (int, std::optional<float>, int&) without
        // ByReference, required falls from 3 to 1, which gives at least 1 and at most 2 arguments.
        int required = kParameterCount;
        while (required > 0 && (kMayBeLeftOut[required - 1] || !kIsPassed[required - 1])) --required;
        const int most = (kIsRest<Parameters> || ...) ? INT_MAX : PositionOf(kParameterCount) - 1;
        return {PositionOf(required) - 1, most, isStatic, &Matches, &Run};
    }

    static int Run(lua_State* L) { return RunWith(L, Indices()); }

private:
    using Indices = std::index_sequence_for<Parameters...>;

    template <class P>
    static constexpr bool kIsRest = std::same_as<std::remove_cvref_t<P>, LuaVarargs>;
    static constexpr std::array<bool, kParameterCount> kIsPassed = {(ByReference || !Output<Parameters>)...};

    // Lua positions start at 1, and a parameter that the script does not pass takes up none. For
    // (Self&, float&, int) with a bound Self and no ByReference the positions are 1, 2 and 2: the
    // float is never read, so the int takes slot 2.
    static constexpr int PositionOf(size_t parameter) {
        int position = 1;
        for (size_t i = 0; i < parameter; ++i) position += kIsPassed[i] ? 1 : 0;
        return position;
    }

    template <size_t Parameter>
    static constexpr int kPosition = PositionOf(Parameter);

    template <class P>
    static decltype(auto) Read(lua_State* L, int position) {
        if constexpr (Output<P> && !ByReference) {
            // The script passes nothing for this output, so the function gets a fresh value to
            // write to. The type must therefore be default constructible.
            return std::remove_cvref_t<P>{};
        } else {
            return ConvertOf<P>::Get(L, position);
        }
    }

    template <class P>
    static bool Fits(lua_State* L, int position) {
        if constexpr (Output<P> && !ByReference) {
            return true;
        } else {
            return ConvertOf<P>::Matches(L, position);
        }
    }

    static bool Matches(lua_State* L) { return MatchesWith(L, Indices()); }

    template <size_t... I>
    static bool MatchesWith([[maybe_unused]] lua_State* L, std::index_sequence<I...>) {
        // Stops at the first argument that does not fit. Without parameters the empty fold is
        // true.
        return (Fits<Parameters>(L, kPosition<I>) && ...);
    }

    template <size_t... I>
    static int RunWith(lua_State* L, std::index_sequence<I...>) {
        // C++ leaves the order of these reads open, which is harmless to the positions because
        // each is fixed in advance. The values read live until CallAndPush returns, long enough
        // for the function to fill the outputs and for these to be pushed.
        return CallAndPush(L, Read<Parameters>(L, kPosition<I>)...);
    }

    /// A converted value is moved into the function; an object stays the script's.
    template <class P, class Argument>
    static decltype(auto) Hand(Argument& argument) {
        if constexpr (std::is_lvalue_reference_v<P> || BoundObject<P>) {
            return argument;
        } else {
            return std::move(argument);
        }
    }

    template <class... Arguments>
    static int CallAndPush([[maybe_unused]] lua_State* L, Arguments&&... arguments) {
        int count = 0;
        if constexpr (std::is_void_v<Result>) {
            std::invoke(Function, Hand<Parameters>(arguments)...);
        } else {
            count = PushResult<Result>(L, std::invoke(Function, Hand<Parameters>(arguments)...));
        }
        (PushOutput<Parameters>(L, arguments, count), ...);
        // The result comes first and the outputs follow in parameter order. An output is an lvalue
        // reference, so Hand has not moved it away.
        return count;
    }

    template <class P, class Argument>
    static void PushOutput([[maybe_unused]] lua_State* L, [[maybe_unused]] const Argument& argument,
                           [[maybe_unused]] int& count) {
        if constexpr (Output<P>) {
            Push(L, argument);
            ++count;
        }
    }
};

template <class... Types>
struct List {};

/// A function's result and parameters; a member function's begin with its object, as a `Self`.
template <class Self, class Function>
struct Of;

// Deducing NoExcept lets one specialisation take functions with and without noexcept.
template <class Self, class R, class... P, bool NoExcept>
struct Of<Self, R (*)(P...) noexcept(NoExcept)> {
    using Result = R;
    using Parameters = List<P...>;
};

// The object is typed as Self and not as C, so a method inherited from a base still converts its
// object as the bound class.
template <class Self, class R, class C, class... P, bool NoExcept>
struct Of<Self, R (C::*)(P...) noexcept(NoExcept)> : Of<Self, R (*)(Self&, P...)> {};

template <class Self, class R, class C, class... P, bool NoExcept>
struct Of<Self, R (C::*)(P...) const noexcept(NoExcept)> : Of<Self, R (*)(Self&, P...)> {};

template <class Self, class Parameters>
inline constexpr bool kTakesObject = false;
// Matches a first parameter of Self& or const Self&. A Self taken by value does not count as the
// object, and the function is then static.
template <class Self, class First, class... Rest>
inline constexpr bool kTakesObject<Self, List<First&, Rest...>> = std::same_as<std::remove_const_t<First>, Self>;

template <class Self, auto Function, bool ByReference = false>
constexpr CallForm FormOf() {
    using Signature = Of<Self, decltype(Function)>;
    // The lambda is there to unpack the List into a parameter pack for Call.
    return []<class... P>(List<P...>) {
        return Call<Function, ByReference, typename Signature::Result, P...>::GetForm(!kTakesObject<Self, List<P...>>);
    }(typename Signature::Parameters());
}

/// A variable is a field, a static field, or a function: with the object as its first parameter unless it is static.
template <class Self, auto Getter>
inline constexpr bool kIsStaticGetter = !std::is_invocable_v<decltype(Getter), Self&>;

// Function pointers fail the last test, since a function type is not an object type.
template <auto Accessor>
inline constexpr bool kIsField = std::is_member_object_pointer_v<decltype(Accessor)> ||
                                 (std::is_pointer_v<decltype(Accessor)> &&
                                  std::is_object_v<std::remove_pointer_t<decltype(Accessor)>>);

template <class Self, auto Field>
auto& FieldOf([[maybe_unused]] lua_State* L) {
    // A pointer to a data member is invocable with Self& and a pointer to a plain variable is not,
    // so the test for getters also tells the two kinds of field apart.
    if constexpr (kIsStaticGetter<Self, Field>) {
        return *Field;
    } else {
        return Convert<Self>::Get(L, 1).*Field;
    }
}

template <class Self, auto Getter>
int GetVariable(lua_State* L) {
    // A variable is one value, as the fixed return of 1 requires. Only bound objects take
    // PushResult, which keeps references apart from values; the rest skip its branches that push
    // several.
    const auto pushOne = [L]<class T>(T&& value) {
        if constexpr (BoundObject<T>) {
            PushResult<T>(L, std::forward<T>(value));
        } else {
            Push(L, value);
        }
    };
    if constexpr (kIsField<Getter>) {
        Push(L, FieldOf<Self, Getter>(L));
    } else if constexpr (kIsStaticGetter<Self, Getter>) {
        pushOne(Getter());
    } else {
        pushOne(std::invoke(Getter, Convert<Self>::Get(L, 1)));
    }
    return 1;
}

// The layout of Lua's __newindex: the object at 1, the key at 2 and the value at 3. Static setters
// read the same slot.
inline constexpr int kAssignedValue = 3;

// The length of the parameter list selects the overload: one parameter is the value alone, two are
// the object and the value.
template <auto Setter, class Value>
void Assign(lua_State* L, List<Value>) {
    Setter(ConvertOf<Value>::Get(L, kAssignedValue));
}

template <auto Setter, class Self, class Value>
void Assign(lua_State* L, List<Self, Value>) {
    auto& object = ConvertOf<Self>::Get(L, 1);
    std::invoke(Setter, object, ConvertOf<Value>::Get(L, kAssignedValue));
}

template <class Self, auto Setter>
int SetVariable(lua_State* L) {
    if constexpr (kIsField<Setter>) {
        auto& field = FieldOf<Self, Setter>(L);
        // The reference lets the assignment reach the variable itself, and ConvertOf strips it
        // again to find the conversion.
        field = ConvertOf<decltype(field)>::Get(L, kAssignedValue);
    } else {
        Assign<Setter>(L, typename Of<Self, decltype(Setter)>::Parameters());
    }
    return 0;
}

template <class Self, auto Setter>
constexpr bool IsStaticSetter() {
    if constexpr (kIsField<Setter>) {
        return kIsStaticGetter<Self, Setter>;
    } else {
        // A member function's list includes its object, so a single parameter means that there is
        // only the value.
        return
            []<class... P>(List<P...>) { return sizeof...(P) == 1; }(typename Of<Self, decltype(Setter)>::Parameters());
    }
}

}  // namespace signature
}  // namespace ferro
