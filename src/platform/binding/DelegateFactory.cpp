/*
 * Wraps script functions as delegates for a fixed list of type names.
 */
#include "platform/binding/DelegateFactory.h"

#include <fmt/format.h>

#include <algorithm>

namespace ferro {
namespace {

constexpr std::array<std::string_view, 5> kCreatableTypes = {
    "System.Action",
    "FerroEngine.EventAction",
    "FerroEngine.AudioClip.SampleReaderCallback",
    "FerroEngine.AudioClip.SetPositionCallback",
    "FerroEngine.Application.LogCallback",
};

}  // namespace

std::shared_ptr<Delegate> DelegateFactory::CreateDelegate(std::string_view type, LuaFunction function) {
    if (std::ranges::find(kCreatableTypes, type) == kCreatableTypes.end()) {
        // Only the part after the last dot is reported; without a dot, npos + 1 wraps to 0 and the
        // whole name stays.
        throw std::invalid_argument(fmt::format("Delegate {0} not register", type.substr(type.rfind('.') + 1)));
    }
    // Every empty function gets this one shared delegate.
    static const auto kDoesNothing = std::make_shared<Delegate>();
    return function ? std::make_shared<Delegate>(std::move(function)) : kDoesNothing;
}

}  // namespace ferro
