/*
 * Declares, with one macro line for each UI toolkit class, the wrap whose Register function
 * describes that class to the Lua state.
 */
#pragma once

#include "script_api/Wrap.h"

namespace ferro {

FERRO_DECLARE_WRAP(AnchorPoint);
FERRO_DECLARE_WRAP(UIDepthHelper);
FERRO_DECLARE_WRAP(UIDrawCall);
FERRO_DECLARE_WRAP(UIHelper);
FERRO_DECLARE_WRAP(UIPanel);
FERRO_DECLARE_WRAP(UIPolygon);
FERRO_DECLARE_WRAP(UIRect);
FERRO_DECLARE_WRAP(UIRoot);
FERRO_DECLARE_WRAP(UIWidget);
FERRO_DECLARE_WRAP(UIWidgetContainer);
FERRO_DECLARE_WRAP(WexoTools);
FERRO_DECLARE_WRAP(WindowMarker);
FERRO_DECLARE_WRAP(WindowRankInfo);

}  // namespace ferro
