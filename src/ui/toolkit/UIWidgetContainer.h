#pragma once

#include "platform/engine/scene/Behaviour.h"

namespace ferro {

/// Base of the controls that are made of widgets, such as buttons and grids.
class UIWidgetContainer : public FerroBehaviour {
    FERRO_OBJECT(UIWidgetContainer, FerroBehaviour);
};

}  // namespace ferro
