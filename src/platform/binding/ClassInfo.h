#pragma once

#include <deque>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/binding/Lua.h"
#include "platform/engine/scene/Object.h"

namespace ferro {

/// One way to call a bound function. The counts include the object.
struct CallForm {
    int fewestArguments;
    int mostArguments;
    bool isStatic;
    bool (*matches)(lua_State* L);  ///< Whether the arguments' types fit; asked only where forms share a count.
    lua_CFunction call;
};

/// A function or a variable of a bound class.
struct MemberInfo {
    enum class Kind { Function, Constructor, DelegateConstructor, Variable };

    Kind kind;
    std::string name;
    std::string fullName;         ///< Such as "UIButton.Create".
    bool isStatic = false;        ///< Some form is called without an object.
    std::vector<CallForm> forms;  ///< Of an indexer: its element getter and setter.
    lua_CFunction get = nullptr;  ///< Finds the object at 1. Null for a write-only variable.
    lua_CFunction set = nullptr;  ///< Finds the object at 1 and the value at 3. Null for a read-only one.
};

/// What the binding knows of a C++ class. It exists from the first mention, and is filled when the class is registered.
/// The scripts hold it as a `System.Type`.
struct ClassInfo {
    ClassInfo(const std::type_info& nativeType, const TypeInfo* engineType);
    ClassInfo(const ClassInfo&) = delete;

    template <class T>
    static ClassInfo& Of() {
        static ClassInfo& info = []() -> ClassInfo& {
            if constexpr (std::derived_from<T, Object>) return Get(typeid(T), &T::StaticType());
            return Get(typeid(T), nullptr);
        }();
        return info;
    }
    static ClassInfo& Get(const std::type_info& nativeType, const TypeInfo* engineType);

    /// In this class or a base; null when there is none.
    const MemberInfo* FindMember(std::string_view memberName) const;

    const TypeInfo* engineType;  ///< Null unless it is an engine object.
    std::string name;
    std::string fullName;  ///< With its modules, such as "FerroEngine.Camera".
    const ClassInfo* base = nullptr;
    void* (*toBase)(void* object) = nullptr;  ///< Null where the base is only the scripts' `System.Object`.
    bool isStaticLibrary = false;
    std::deque<MemberInfo> members;  ///< In the order of registration.
};

}  // namespace ferro
