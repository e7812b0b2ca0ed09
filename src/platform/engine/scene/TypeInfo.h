#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <variant>
#include <vector>

#include "platform/engine/scene/Handle.h"

namespace ferro {

class CloneMap;
class Json;
class LoadContext;
class Object;
template <class T>
class TypeBuilder;

/// The one argument that a named message may carry.
using MessageValue = std::variant<std::monostate, bool, double, std::string, Handle<Object>>;

/// One stored field of an `Owner`.
template <class Owner>
struct FieldInfo {
    std::string_view name;
    void (*load)(Owner& owner, const Json& data, LoadContext& context);
    void (*copy)(Owner& to, const Owner& from, const CloneMap& clones);
};

/// The component callbacks that are made only for types that override them.
enum class Callback { FixedStep, Frame, LateFrame, PreCull, WillRender, PostRender };

/// What is known at run time of a class derived from Object. Each class has one, which lives for ever.
class TypeInfo {
public:
    using MessageHandler = void (*)(Object& receiver, const MessageValue& value);

    TypeInfo(std::string_view name, const std::type_info& nativeType, const TypeInfo* base);

    /// By class name; null when there is none.
    static const TypeInfo* Find(std::string_view name);

    std::string_view GetName() const { return mName; }
    const std::type_info& GetNativeType() const { return mNativeType; }
    const TypeInfo* GetBase() const { return mDepth == 0 ? nullptr : mLineage[mDepth - 1]; }
    bool IsA(const TypeInfo& other) const { return other.mDepth <= mDepth && mLineage[other.mDepth] == &other; }
    bool Overrides(Callback callback) const { return (mCallbacks >> static_cast<int>(callback) & 1) != 0; }

    /// Throws for a class without a public default constructor.
    std::unique_ptr<Object> Create() const;

    /// Sets the fields that `data` names, but for a member "type". Throws DataError for an unknown field or a bad
    /// value.
    void LoadFields(Object& object, const Json& data, LoadContext& context) const;
    void CopyFields(Object& to, const Object& from, const CloneMap& clones) const;

    /// Null when neither this class nor a base declares the message.
    MessageHandler FindMessage(std::string_view name) const;

private:
    template <class T>
    friend class TypeBuilder;

    std::string_view mName;
    const std::type_info& mNativeType;
    size_t mDepth = 0;
    std::vector<const TypeInfo*> mLineage;  ///< From Object down to this class.
    Object* (*mCreate)() = nullptr;
    uint32_t mCallbacks = 0;
    std::vector<FieldInfo<Object>> mFields;  ///< Those of the bases first.
    std::vector<std::pair<std::string_view, MessageHandler>> mMessages;
};

}  // namespace ferro

/// Opens every class derived from Object. Its source file answers with FERRO_DESCRIBE (see Describe.h).
#define FERRO_OBJECT(Class, BaseClass)                  \
public:                                                 \
    using Base = BaseClass;                             \
    static const ::ferro::TypeInfo& StaticType();       \
    const ::ferro::TypeInfo& GetType() const override { \
        return StaticType();                            \
    }                                                   \
                                                        \
private:                                                \
    static void Describe(::ferro::TypeBuilder<Class>& type)
