#include "core/ObjectPool.h"

#include <cxxabi.h>

#include <atomic>

#include "platform/engine/base/Text.h"
#include "platform/engine/base/Threads.h"

namespace ferro {
namespace {

std::atomic<uint32_t> gLastKey = 0;

}  // namespace

PooledObject::PooledObject() : mKey(static_cast<int>(++gLastKey)) {}

std::string detail::PooledTypeName(const std::type_info& type) {
    const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr),
                                                           std::free);
    return ReplaceAll(name ? name.get() : type.name(), "ferro::", "");
}

void detail::KeepUntilNextFrame(std::shared_ptr<void> object) {
    MainThread::Post([object = std::move(object)] {});
}

}  // namespace ferro
