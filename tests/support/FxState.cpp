#include "support/FxState.h"

#include "fx/effects/FxManager.h"
#include "fx/post/HDRHelper.h"
#include "fx/quality/HardWareQuality.h"
#include "fx/reflection/BReflection.h"
#include "fx/sound/SoundBundle.h"
#include "fx/sound/soundManager.h"
#include "fx/transitions/Morvane.h"
#include "shell/diagnostics/StatHelper.h"
#include "support/KeptValues.h"
#include "support/ProcessState.h"
#include "support/UiState.h"

namespace ferro::test {

void AddFxSteps() {
    static const bool added = [] {
        AddUiSteps();
        KeptValues::Keep("FxManager::m_EffectShader", FxManager::m_EffectShader);
        KeptValues::Keep("FxManager::isFirstScreenUp", FxManager::isFirstScreenUp);
        KeptValues::Keep("BReflection::openReflection", BReflection::openReflection);
        KeptValues::Keep("Morvane::keepMorvaneInstance", Morvane::keepMorvaneInstance);
        KeptValues::KeepThrough("hiding all effects", StatHelper::GetHideAllEffect, StatHelper::SetHideAllEffect);
        // Its templates, pools and counts belong to the test's own package.
        ProcessState::AfterEachTest("effect manager", FxManager::DropInstance);
        ProcessState::AfterEachTest("sound manager", soundManager::DropInstance);
        // A test's damaged clips are its own package's: the next test's files of the same name are read.
        ProcessState::AfterEachTest("sounds found broken", ForgetBrokenSounds);
        return true;
    }();
    (void)added;
}

}  // namespace ferro::test
