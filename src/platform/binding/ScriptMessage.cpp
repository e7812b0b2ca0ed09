/*
 * Supplies the description of ScriptMessage, whose body adds nothing.
 */
#include "platform/binding/ScriptMessage.h"

#include "platform/engine/scene/Describe.h"

namespace ferro {

FERRO_DESCRIBE(ScriptMessage) {}

}  // namespace ferro
