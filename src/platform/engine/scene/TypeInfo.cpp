/*
 * Registers classes by name, and creates, fills, copies and finds message handlers for objects
 * through what each class has recorded. The constructor takes over the base's lineage and fields,
 * then enters the type into the shared map that Find reads.
 */
#include "platform/engine/scene/TypeInfo.h"

#include <fmt/format.h>

#include "platform/engine/base/Immortal.h"
#include "platform/engine/scene/Fields.h"

namespace ferro {
namespace {

using TypesByName = std::unordered_map<std::string_view, const TypeInfo*>;

}  // namespace

TypeInfo::TypeInfo(std::string_view name, const std::type_info& nativeType, const TypeInfo* base)
    : mName(name), mNativeType(nativeType) {
    if (base) {
        mDepth = base->mDepth + 1;
        // Appending this type to the base's lineage puts it at index mDepth, which IsA and GetBase
        // rely on. The fields are copied as they stand now, so the base must have all of its own
        // by this time.
        mLineage = base->mLineage;
        mFields = base->mFields;
    }
    mLineage.push_back(this);
    // With a duplicate name, emplace keeps the earlier entry.
    Immortal<TypesByName>().emplace(name, this);
}

const TypeInfo* TypeInfo::Find(std::string_view name) {
    const auto found = Immortal<TypesByName>().find(name);
    return found == Immortal<TypesByName>().end() ? nullptr : found->second;
}

std::unique_ptr<Object> TypeInfo::Create() const {
    if (!mCreate) throw DataError(fmt::format("no object of the type {} can be made", mName));
    return std::unique_ptr<Object>(mCreate());
}

void TypeInfo::LoadFields(Object& object, const Json& data, LoadContext& context) const {
    for (const auto& [name, value] : data.AsObject()) {
        if (name != "type") LoadNamedField(mFields, object, name, value, context);
    }
}

void TypeInfo::CopyFields(Object& to, const Object& from, const CloneMap& clones) const {
    for (const FieldInfo<Object>& field : mFields) field.copy(to, from, clones);
}

// The class's own messages are searched before those of its base, so a handler here hides an
// inherited one.
TypeInfo::MessageHandler TypeInfo::FindMessage(std::string_view name) const {
    for (const auto& [candidate, handler] : mMessages) {
        if (candidate == name) return handler;
    }
    return GetBase() ? GetBase()->FindMessage(name) : nullptr;
}

}  // namespace ferro
