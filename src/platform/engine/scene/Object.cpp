/*
 * Counts the objects that exist and routes their destruction: the deferred forms go through
 * Disposal, while the immediate one tears down inside the call.
 */
#include "platform/engine/scene/Object.h"

#include "platform/engine/base/Time.h"
#include "platform/engine/scene/Disposal.h"

namespace ferro {
namespace {

int gObjectCount = 0;

}  // namespace

Object::Object() {
    ++gObjectCount;
}

Object::~Object() {
    --gObjectCount;
}

const TypeInfo& Object::StaticType() {
    static const TypeInfo& type = *new TypeInfo("Object", typeid(Object), nullptr);
    return type;
}

int Object::GetCount() {
    return gObjectCount;
}

void Destroy(Handle<Object> object) {
    Destroy(object, 0);
}

void Destroy(Handle<Object> object, float seconds) {
    if (object) Disposal::DestroyAt(object, Time::GetTimeAsDouble() + (seconds > 0 ? seconds : 0));
}

void DestroyImmediate(Handle<Object> handle) {
    Object* object = handle.Get();
    if (!object || object->mBeingDestroyed) return;
    // Set before the callbacks run, so that one which destroys this object again returns at the
    // check above.
    object->mBeingDestroyed = true;
    object->TearDown();
}

}  // namespace ferro
