#pragma once

#include "platform/engine/scene/Behaviour.h"

namespace ferro {

/// When it is created, gives the active renderers at and below its object one sorting order.
class SceneSortingOrder final : public FerroBehaviour {
    FERRO_OBJECT(SceneSortingOrder, FerroBehaviour);

    void OnCreate() override;

    int order = 0;
};

}  // namespace ferro
