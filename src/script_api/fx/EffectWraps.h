/*
 * Declares the script-binding wrapper types for the effect classes; each macro line yields one
 * type, named by its argument plus Wrap.
 */
#pragma once

#include "script_api/Wrap.h"

namespace ferro {

FERRO_DECLARE_WRAP(FxStickMode);
FERRO_DECLARE_WRAP(HardWareQuality);
FERRO_DECLARE_WRAP(HardWareQuality_QualityInfo);
FERRO_DECLARE_WRAP(AttachFxBuildInfo);
FERRO_DECLARE_WRAP(AttachedFX);
FERRO_DECLARE_WRAP(CSceneFxManager);
FERRO_DECLARE_WRAP(FxManager);
FERRO_DECLARE_WRAP(SceneFxBuildInfo);
FERRO_DECLARE_WRAP(SceneFx);
FERRO_DECLARE_WRAP(PoolManager);

}  // namespace ferro
