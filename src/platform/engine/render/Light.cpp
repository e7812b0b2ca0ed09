/*
 * Keeps one shared list of enabled lights, in the order of enabling. OnEnable appends, OnDisable
 * removes, and GetAll returns the list itself, so switching a light while iterating over it
 * invalidates the iterators.
 */
#include "platform/engine/render/Light.h"

#include "platform/engine/base/Immortal.h"
#include "platform/engine/scene/Describe.h"

namespace ferro {
namespace {

// A type of its own gives this list its own Immortal instance.
struct RunningLights : std::vector<Light*> {};

}  // namespace

FERRO_DESCRIBE(Light) {
    type.Field<&Light::kind>("kind")
        .Field<&Light::color>("color")
        .Field<&Light::intensity>("intensity")
        .Field<&Light::range>("range");
}

const std::vector<Light*>& Light::GetAll() {
    return Immortal<RunningLights>();
}

void Light::OnEnable() {
    Immortal<RunningLights>().push_back(this);
}

void Light::OnDisable() {
    std::erase(Immortal<RunningLights>(), this);
}

}  // namespace ferro
