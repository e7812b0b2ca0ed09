/*
 * Keeps one ClassInfo for each C++ type, made at the first request and named after the type until
 * BeginClass gives it the scripts' name.
 */
#include "platform/binding/ClassInfo.h"

#include <cxxabi.h>

#include <memory>
#include <typeindex>
#include <unordered_map>

#include "platform/engine/base/Immortal.h"
#include "platform/engine/base/Text.h"

namespace ferro {
namespace {

std::string ReadableName(const std::type_info& type) {
    // The demangler allocates with malloc, hence std::free. It answers null on failure, and the
    // raw name then serves.
    const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr),
                                                           std::free);
    return ReplaceAll(name ? name.get() : type.name(), "ferro::", "");
}

}  // namespace

ClassInfo::ClassInfo(const std::type_info& nativeType, const TypeInfo* engineType)
    : engineType(engineType), name(ReadableName(nativeType)), fullName(name) {}

ClassInfo& ClassInfo::Get(const std::type_info& nativeType, const TypeInfo* engineType) {
    auto& classes = Immortal<std::unordered_map<std::type_index, ClassInfo>>();
    // An existing entry is kept, whatever `engineType` says now, and its address survives
    // rehashing, so others may hold pointers to it.
    return classes.try_emplace(nativeType, nativeType, engineType).first->second;
}

const MemberInfo* ClassInfo::FindMember(std::string_view memberName) const {
    for (const MemberInfo& member : members) {
        if (member.name == memberName) return &member;
    }
    return base ? base->FindMember(memberName) : nullptr;
}

}  // namespace ferro
