#pragma once

#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/Fields.h"

namespace ferro {

/// Converts a message's value to what its receiver takes. Throws DataError when it is of another kind.
template <class T>
T MessageValueAs(const MessageValue& value) {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string>) {
        if (const T* held = std::get_if<T>(&value)) return *held;
    } else if constexpr (std::is_same_v<T, std::string_view>) {
        if (const auto* text = std::get_if<std::string>(&value)) return *text;
    } else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
        if (const double* number = std::get_if<double>(&value)) {
            T converted{};
            ReadValue(converted, Json(*number));
            return converted;
        }
    } else if (const auto* object = std::get_if<Handle<Object>>(&value)) {
        return Cast<std::remove_pointer_t<decltype(T().Get())>>(object->Get());
    }
    throw DataError("the message's value is not of the kind that its receiver takes");
}

/// Fills the TypeInfo of `T`: this is the `type` inside FERRO_DESCRIBE.
template <class T>
class TypeBuilder : public FieldList<T, Object> {
public:
    static const TypeInfo& Build(std::string_view name, void (*describe)(TypeBuilder&)) {
        static_assert(std::derived_from<T, typename T::Base>);
        auto& type = *new TypeInfo(name, typeid(T), &T::Base::StaticType());
        if constexpr (std::is_default_constructible_v<T>) type.mCreate = []() -> Object* { return new T(); };
        if constexpr (std::derived_from<T, Component>) type.mCallbacks = OverriddenCallbacks();
        TypeBuilder builder(type);
        describe(builder);
        return type;
    }

    /// Lets SendMessage reach a method that takes nothing, or one boolean, number, text or object.
    template <auto Method>
    TypeBuilder& Message(std::string_view name) {
        mType.mMessages.emplace_back(name, [](Object& receiver, const MessageValue& value) {
            Deliver(static_cast<T&>(receiver), Method, value);
        });
        return *this;
    }

private:
    explicit TypeBuilder(TypeInfo& type) : FieldList<T, Object>(type.mFields), mType(type) {}

    template <class Result, class Class, class... Parameter>
    static void Deliver(T& receiver, Result (Class::*method)(Parameter...),
                        [[maybe_unused]] const MessageValue& value) {
        (receiver.*method)(MessageValueAs<std::remove_cvref_t<Parameter>>(value)...);
    }

    // A callback that is not overridden is still a public member of Component itself. In the order of Callback.
    static constexpr uint32_t OverriddenCallbacks() {
        using Inherited = void (Component::*)();
        // clang-format off
        return !requires { { &T::OnFixedStep } -> std::same_as<Inherited>; } << 0 |
               !requires { { &T::OnFrame } -> std::same_as<Inherited>; } << 1 |
               !requires { { &T::OnLateFrame } -> std::same_as<Inherited>; } << 2 |
               !requires { { &T::OnPreCull } -> std::same_as<Inherited>; } << 3 |
               !requires { { &T::OnWillRender } -> std::same_as<Inherited>; } << 4 |
               !requires { { &T::OnPostRender } -> std::same_as<Inherited>; } << 5;
        // clang-format on
    }

    TypeInfo& mType;
};

}  // namespace ferro

/// Declares, once, what a class stores and which messages it takes. That serves loading, cloning and look-up by name:
///
///     FERRO_DESCRIBE(Spinner) {
///         type.Field<&Spinner::mSpeed>("speed").Field<&Spinner::mTarget>("target");
///         type.Message<&Spinner::Reverse>("Reverse");
///     }
///
/// Fields are set before OnCreate and without their setters.
#define FERRO_DESCRIBE(Class)                                                                         \
    const ::ferro::TypeInfo& Class::StaticType() {                                                    \
        static const ::ferro::TypeInfo& type = ::ferro::TypeBuilder<Class>::Build(#Class, &Describe); \
        return type;                                                                                  \
    }                                                                                                 \
    [[maybe_unused]] static const ::ferro::TypeInfo& kTypeOf##Class = Class::StaticType();            \
    void Class::Describe([[maybe_unused]] ::ferro::TypeBuilder<Class>& type)
