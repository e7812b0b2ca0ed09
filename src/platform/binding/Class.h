#pragma once

#include "platform/binding/Dispatch.h"
#include "platform/binding/LuaState.h"
#include "platform/binding/Signature.h"
#include "platform/engine/scene/GameObject.h"

namespace ferro {

/// In place of a base class: a class that scripts hold as boxed copies, and one that has no objects.
struct ValueType {};
struct StaticLibrary {};

/// The part of Class that does not depend on the C++ type.
class ClassBuilder {
public:
    ClassBuilder(const ClassBuilder&) = delete;

protected:
    ClassBuilder(LuaState& lua, ClassInfo& type, std::string_view name);
    ~ClassBuilder();

    void AddFunction(std::string_view name, std::initializer_list<CallForm> forms,
                     MemberInfo::Kind kind = MemberInfo::Kind::Function);
    void AddVariable(std::string_view name, lua_CFunction get, lua_CFunction set, bool isStatic);
    void AddIndexer(std::initializer_list<CallForm> accessors);
    /// Until the generated entries are in, it only notes that the class has one.
    void AddEngineEquality();
    void AddGeneratedEntries();

    static Handle<Component> NewComponent(const TypeInfo& type);

    LuaState& mLua;
    ClassInfo& mType;
    lua_CFunction mGetClassType = nullptr;  ///< Null leaves out "__tostring" as well.
    bool mHasEngineEquality = false;
    bool mHasGeneratedEntries = false;
};

/// Registers `T` in the open module, a line a member; the class is complete when the statement ends.
///
///     Class<UIButton, UIWidgetContainer>(lua, "UIButton")
///         .Function<&UIButton::BindClickEvent>("BindClickEvent")
///         .Overloads<&UIButton::CreateBare, &UIButton::Create>("Create")
///         .Variable<&UIButton::GetDepth, &UIButton::SetDepth>("depth");
///
/// `Base` is the nearest base that is registered, earlier or later. "__tostring", "GetClassType" and an engine object's
/// "__eq" come by themselves. A free function whose first parameter is a `T&` counts as a method.
///
/// Everything else follows from the signatures, by the conversions of Convert.h:
///  - An object taken by reference must be there; one taken by pointer, Handle, Ref or shared_ptr may be missing.
///  - A reference to anything but an object is an output, unless it is const: the script does not pass it, and gets
///    its value behind the result.
///  - Trailing std::optional parameters may be left out, and a last LuaVarargs takes all the rest.
///  - A tuple is several results. A vector is two, the array and its length; an empty optional of one is a failure.
///  - A plain object returned by value or const reference is copied. For the others see ObjectTranslator.
template <class T, class Base = std::conditional_t<std::derived_from<T, Object> && !std::same_as<T, Object>, Object,
                                                   SystemObject>>
class Class : ClassBuilder {
public:
    Class(LuaState& lua, std::string_view name) : ClassBuilder(lua, ClassInfo::Of<T>(), name) {
        mType.isStaticLibrary = std::same_as<Base, StaticLibrary>;
        mGetClassType = [](lua_State* L) { return signature::PushResult(L, &ClassInfo::Of<T>()); };
        if constexpr (!std::same_as<Base, ValueType> && !std::same_as<Base, StaticLibrary> && !std::same_as<T, Base>) {
            mType.base = &ClassInfo::Of<Base>();
            if constexpr (!std::same_as<Base, SystemObject>) {
                mType.toBase = [](void* object) -> void* { return static_cast<Base*>(static_cast<T*>(object)); };
            }
        }
        if constexpr (std::derived_from<T, Object>) AddEngineEquality();
    }

    template <auto Callee>
    Class& Function(std::string_view name) {
        return Overloads<Callee>(name);
    }

    /// The argument count chooses. Among forms of one count, the first whose types all fit wins.
    template <auto... Callees>
    Class& Overloads(std::string_view name) {
        AddFunction(name, {kForm<Callees>...});
        return *this;
    }

    /// Like Function, but the script passes the outputs in as well.
    template <auto Callee>
    Class& FunctionByReference(std::string_view name) {
        AddFunction(name, {signature::FormOf<T, Callee, true>()});
        return *this;
    }

    /// For a function that reads the stack and pushes its results itself. Its exceptions are still caught.
    Class& RawFunction(std::string_view name, lua_CFunction function, bool isStatic = true) {
        AddFunction(name, {{0, INT_MAX, isStatic, nullptr, function}});
        return *this;
    }

    /// "New" without arguments, and in the further forms given. A component is made on a scene object of its own.
    template <auto... Factories>
    Class& New() {
        return NewBy<&MakeDefault, Factories...>();
    }

    /// "New" in the given forms only.
    template <auto... Factories>
    Class& NewBy() {
        AddFunction("New", {kForm<Factories>...}, MemberInfo::Kind::Constructor);
        return *this;
    }

    /// A field, a static field, or a getter and a setter.
    template <auto Getter, auto Setter = Getter>
    Class& Variable(std::string_view name) {
        AddVariable(name, &signature::GetVariable<T, Getter>, &signature::SetVariable<T, Setter>,
                    signature::kIsStaticGetter<T, Getter>);
        return *this;
    }

    template <auto Getter>
    Class& ReadOnly(std::string_view name) {
        AddVariable(name, &signature::GetVariable<T, Getter>, nullptr, signature::kIsStaticGetter<T, Getter>);
        return *this;
    }

    template <auto Setter>
    Class& WriteOnly(std::string_view name) {
        AddVariable(name, nullptr, &signature::SetVariable<T, Setter>, signature::IsStaticSetter<T, Setter>());
        return *this;
    }

    /// The variable "this", from a getter (key) and perhaps a setter (key, value). Scripts write `object.this:get(key)`
    /// and `object.this:set(key, value)`, or `object[key]` for a number.
    template <auto... Accessors>
    Class& Indexer() {
        AddIndexer({kForm<Accessors>...});
        return *this;
    }

    /// A function that hands a script function to DelegateFactory, as the callback type of that name in this class.
    Class& DelegateConstructor(std::string_view name) {
        AddFunction(name, {{1, 1, true, nullptr, &Dispatch::ConstructDelegate}}, MemberInfo::Kind::DelegateConstructor);
        return *this;
    }

    /// "__eq" of a value type, by its operator==.
    Class& ValueEquality() { return Function<&AreEqual>("__eq"); }

    /// "__eq" as engine objects have it, for a static library that stands for one.
    Class& EngineEquality() {
        AddEngineEquality();
        return *this;
    }

    /// Leaves out "__tostring" and "GetClassType".
    Class& WithoutTypeEntries() {
        mGetClassType = nullptr;
        return *this;
    }

private:
    template <auto Callee>
    static constexpr CallForm kForm = signature::FormOf<T, Callee>();

    static auto MakeDefault() {
        if constexpr (std::derived_from<T, Component>) {
            return NewComponent(T::StaticType());
        } else if constexpr (std::derived_from<T, Asset>) {
            return MakeAsset<T>();
        } else {
            return std::make_shared<T>();
        }
    }

    static bool AreEqual(const T& a, const T* b) { return b && a == *b; }
};

}  // namespace ferro
