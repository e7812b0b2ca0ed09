/*
 * Gives the widget container its scene description, whose body is empty.
 */
#include "ui/toolkit/UIWidgetContainer.h"

#include "platform/engine/scene/Describe.h"

namespace ferro {

FERRO_DESCRIBE(UIWidgetContainer) {}

}  // namespace ferro
