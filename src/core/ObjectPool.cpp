/*
 * Numbers pooled objects and makes readable type names for the pool's log lines.
 */
#include "core/ObjectPool.h"

#include <cxxabi.h>

#include "platform/engine/base/Text.h"

namespace ferro {
namespace {

// Unsigned, so that wrapping round is well defined; the first key handed out is 1.
uint32_t gLastKey = 0;

}  // namespace

PooledObject::PooledObject() : mKey(static_cast<int>(++gLastKey)) {}

std::string PooledTypeName(const std::type_info& type) {
    // Null when demangling fails; the raw name is used then.
    const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr),
                                                           std::free);
    return ReplaceAll(name ? name.get() : type.name(), "ferro::", "");
}

}  // namespace ferro
