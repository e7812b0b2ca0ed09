/*
 * Lets Lua scripts construct a VisualPropertyInfo and fill it in through its add and set
 * functions. The binding registers no fields or getters, so a script cannot read back through it
 * what it has set.
 */
#include "script_api/models/VisualPropertyInfoWrap.h"

#include "models/VisualPropertyInfo.h"
#include "platform/binding/Class.h"

namespace ferro {

void VisualPropertyInfoWrap::Register(LuaState& lua) {
    Class<VisualPropertyInfo>(lua, "VisualPropertyInfo")
        .Function<&VisualPropertyInfo::addPartElement>("addPartElement")
        .Function<&VisualPropertyInfo::setBoneName>("setBoneName")
        .Function<&VisualPropertyInfo::setBoneAndAnim>("setBoneAndAnim")
        .Function<&VisualPropertyInfo::setPrefabName>("setPrefabName")
        .Function<&VisualPropertyInfo::setUseAbsolutePath>("setUseAbsolutePath")
        .Function<&VisualPropertyInfo::setRapidCreate>("setRapidCreate")
        .New();
}

}  // namespace ferro
