#pragma once

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <unordered_map>

#include "platform/engine/base/AnimationCurve.h"
#include "platform/engine/base/Json.h"
#include "platform/engine/base/Math.h"
#include "platform/engine/base/Numbers.h"
#include "platform/engine/scene/Asset.h"

// How the value of a stored field is read from JSON and copied into a clone.
namespace ferro {

class GameObject;

/// Finds the asset that a field names. `bundle` is empty for the bundle being read. Empty when there is none.
using AssetResolver = std::function<Ref<Asset>(std::string_view bundle, std::string_view name, const TypeInfo& type)>;

/// What the references in stored data are resolved against.
class LoadContext {
public:
    explicit LoadContext(AssetResolver assets = {}, Handle<GameObject> root = {});

    /// From "name", or {"bundle": ..., "asset": ...}. Empty for null, and when the resolver has none.
    Ref<Asset> FindAsset(const Json& reference, const TypeInfo& type) const;
    /// From a path below the root, "" being the root itself: that scene object, or its component of the type.
    /// Null for null; throws DataError when the path leads nowhere.
    Object* FindObject(const Json& path, const TypeInfo& type) const;

private:
    AssetResolver mAssets;
    Handle<GameObject> mRoot;
};

/// Pairs the objects being cloned with their copies.
class CloneMap {
public:
    void Add(const Object& original, Object& copy) { mCopies.emplace(&original, &copy); }

    /// The copy, or the object itself when it lies outside what is cloned.
    template <class T>
    Handle<T> Remap(Handle<T> original) const {
        const auto found = mCopies.find(original.Get());
        return found == mCopies.end() ? original : static_cast<T*>(found->second);
    }

private:
    std::unordered_map<const Object*, Object*> mCopies;
};

/// Vectors and colours are lists of numbers; a colour may also be "#RRGGBB" or "#RRGGBBAA", a rotation three Euler
/// angles or x, y, z, w. A curve is a list of [time, value] or [time, value, inTangent, outTangent].
void ReadValue(bool& value, const Json& data);
void ReadValue(std::string& value, const Json& data);
void ReadValue(Vector2& value, const Json& data);
void ReadValue(Vector3& value, const Json& data);
void ReadValue(Vector4& value, const Json& data);
void ReadValue(Quaternion& value, const Json& data);
void ReadValue(Color& value, const Json& data);
void ReadValue(Color32& value, const Json& data);
void ReadValue(Rect& value, const Json& data);
void ReadValue(Bounds& value, const Json& data);
void ReadValue(AnimationCurve& value, const Json& data);

template <class T>
requires std::is_arithmetic_v<T> || std::is_enum_v<T>
void ReadValue(T& value, const Json& data) {
    if constexpr (std::is_enum_v<T>) {
        value = static_cast<T>(ToInteger<std::underlying_type_t<T>>(data.AsDouble()));
    } else if constexpr (std::is_integral_v<T>) {
        value = ToInteger<T>(data.AsDouble());
    } else {
        value = static_cast<T>(data.AsDouble());
    }
}

/// Plain values need only a ReadValue. A type that holds references specialises this.
template <class T>
struct FieldTraits {
    static void Load(T& value, const Json& data, LoadContext&) { ReadValue(value, data); }
    static void Copy(T& to, const T& from, const CloneMap&) { to = from; }
};

template <class T>
void LoadField(T& value, const Json& data, LoadContext& context) {
    FieldTraits<T>::Load(value, data, context);
}

template <class T>
void CopyField(T& to, const T& from, const CloneMap& clones) {
    FieldTraits<T>::Copy(to, from, clones);
}

[[noreturn]] void ThrowFieldError(std::string_view field, std::string_view problem);

template <class Owner>
void LoadNamedField(const std::vector<FieldInfo<Owner>>& fields, Owner& owner, std::string_view name, const Json& data,
                    LoadContext& context) {
    // From the back, so that a class may declare a base's field anew.
    const auto field = std::find_if(fields.rbegin(), fields.rend(), [&](const auto& f) { return f.name == name; });
    if (field == fields.rend()) ThrowFieldError(name, "there is no such field");
    try {
        field->load(owner, data, context);
    } catch (const DataError& failure) {
        ThrowFieldError(name, failure.what());
    }
}

/// Collects the fields of a `T`. A plain struct becomes storable with `static void Describe(FieldList<Struct>&)`.
template <class T, class Owner = T>
class FieldList {
public:
    explicit FieldList(std::vector<FieldInfo<Owner>>& fields) : mFields(fields) {}

    template <auto Member>
    FieldList& Field(std::string_view name) {
        mFields.push_back({name, &Load<Member>, &Copy<Member>});
        return *this;
    }

private:
    template <auto Member>
    static void Load(Owner& owner, const Json& data, LoadContext& context) {
        LoadField(static_cast<T&>(owner).*Member, data, context);
    }

    template <auto Member>
    static void Copy(Owner& to, const Owner& from, const CloneMap& clones) {
        CopyField(static_cast<T&>(to).*Member, static_cast<const T&>(from).*Member, clones);
    }

    std::vector<FieldInfo<Owner>>& mFields;
};

template <class T>
requires requires(FieldList<T>& fields) {
    T::Describe(fields);
}
struct FieldTraits<T> {
    static const std::vector<FieldInfo<T>>& Fields() {
        static const auto fields = [] {
            std::vector<FieldInfo<T>> collected;
            FieldList<T> list(collected);
            T::Describe(list);
            return collected;
        }();
        return fields;
    }
    static void Load(T& value, const Json& data, LoadContext& context) {
        for (const auto& [name, member] : data.AsObject()) LoadNamedField(Fields(), value, name, member, context);
    }
    static void Copy(T& to, const T& from, const CloneMap& clones) {
        for (const FieldInfo<T>& field : Fields()) field.copy(to, from, clones);
    }
};

template <class T>
struct FieldTraits<Handle<T>> {
    static void Load(Handle<T>& value, const Json& data, LoadContext& context) {
        value = static_cast<T*>(context.FindObject(data, T::StaticType()));
    }
    static void Copy(Handle<T>& to, const Handle<T>& from, const CloneMap& clones) { to = clones.Remap(from); }
};

template <class T>
struct FieldTraits<Ref<T>> {
    static void Load(Ref<T>& value, const Json& data, LoadContext& context) {
        value = Cast<T>(context.FindAsset(data, T::StaticType()));
    }
    static void Copy(Ref<T>& to, const Ref<T>& from, const CloneMap&) { to = from; }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static void Load(std::vector<T>& values, const Json& data, LoadContext& context) {
        values.clear();
        for (const Json& element : data.AsArray()) LoadField(values.emplace_back(), element, context);
    }
    static void Copy(std::vector<T>& to, const std::vector<T>& from, const CloneMap& clones) {
        to.resize(from.size());
        for (size_t i = 0; i < from.size(); ++i) CopyField(to[i], from[i], clones);
    }
};

template <class T, class Order>
struct FieldTraits<std::map<std::string, T, Order>> {
    using Map = std::map<std::string, T, Order>;
    static void Load(Map& values, const Json& data, LoadContext& context) {
        values.clear();
        for (const auto& [name, member] : data.AsObject()) LoadField(values[name], member, context);
    }
    static void Copy(Map& to, const Map& from, const CloneMap& clones) {
        to.clear();
        for (const auto& [name, value] : from) CopyField(to[name], value, clones);
    }
};

template <class T>
struct FieldTraits<std::optional<T>> {
    static void Load(std::optional<T>& value, const Json& data, LoadContext& context) {
        value.reset();
        if (!data.IsNull()) LoadField(value.emplace(), data, context);
    }
    static void Copy(std::optional<T>& to, const std::optional<T>& from, const CloneMap& clones) {
        to.reset();
        if (from) CopyField(to.emplace(), *from, clones);
    }
};

/// A clone gets an object of its own.
template <class T>
struct FieldTraits<std::shared_ptr<T>> {
    static void Load(std::shared_ptr<T>& value, const Json& data, LoadContext& context) {
        if (!value) value = std::make_shared<T>();
        LoadField(*value, data, context);
    }
    static void Copy(std::shared_ptr<T>& to, const std::shared_ptr<T>& from, const CloneMap& clones) {
        to = from ? std::make_shared<T>() : nullptr;
        if (from) CopyField(*to, *from, clones);
    }
};

}  // namespace ferro
