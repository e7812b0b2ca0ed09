#pragma once

#include <vector>

#include "platform/binding/Convert.h"

namespace ferro {

/// The scripts' `System.Array`: a copy of a list, with a `Length` and elements from 0.
class LuaArray {
public:
    virtual ~LuaArray() = default;

    virtual int GetLength() const = 0;
    /// `element` must be in range.
    virtual void PushElement(lua_State* L, int element) const = 0;
    virtual void SetElement(int element, StackSlot value) = 0;
};

template <class T>
class ArrayOf final : public LuaArray {
public:
    static_assert(!std::is_pointer_v<T>, "an array outlives the call: hold objects by Handle, Ref or shared_ptr");

    explicit ArrayOf(std::vector<T> elements) : elements(std::move(elements)) {}

    int GetLength() const override { return static_cast<int>(elements.size()); }
    void PushElement(lua_State* L, int element) const override { Push<T>(L, elements[element]); }
    void SetElement(int element, StackSlot value) override {
        if constexpr (requires { Convert<T>::Get(value.L, value.index); }) {
            elements[element] = Convert<T>::Get(value.L, value.index);
        } else {
            throw std::invalid_argument("this array cannot be changed");
        }
    }

    std::vector<T> elements;
};

/// The length of the array, or of the table's sequence, at `index`. Nil is empty; anything else is logged and empty.
int CheckSequenceLength(lua_State* L, int index);
/// `element` counts from 0.
void PushSequenceElement(lua_State* L, int index, int element);

/// Pushed as an array; read from an array or from a table's sequence, and bytes from a string too.
template <class T>
struct Convert<std::vector<T>> {
    static constexpr bool kIsArray = true;

    static void Push(lua_State* L, std::vector<T> elements) {
        ferro::Push(L, std::shared_ptr<LuaArray>(std::make_shared<ArrayOf<T>>(std::move(elements))));
    }
    static std::vector<T> Get(lua_State* L, int index) {
        if constexpr (std::same_as<T, uint8_t>) {
            if (lua_type(L, index) == LUA_TSTRING) return ToBytes(Convert<std::string_view>::Get(L, index));
        }
        std::vector<T> elements;
        for (int i = 0, length = CheckSequenceLength(L, index); i < length; ++i) {
            PushSequenceElement(L, index, i);
            elements.push_back(Convert<T>::Get(L, -1));
            lua_pop(L, 1);
        }
        return elements;
    }
    static bool Matches(lua_State* L, int index) {
        return lua_istable(L, index) || Convert<LuaArray*>::Matches(L, index) ||
               (std::same_as<T, uint8_t> && lua_type(L, index) == LUA_TSTRING);
    }
};

template <class T, size_t Size>
struct Convert<std::array<T, Size>> {
    static constexpr bool kIsArray = true;

    static void Push(lua_State* L, const std::array<T, Size>& elements) {
        Convert<std::vector<T>>::Push(L, {elements.begin(), elements.end()});
    }
};

}  // namespace ferro
