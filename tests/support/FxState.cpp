#include "support/FxState.h"

#include <array>
#include <memory>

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
namespace {

// The player's level belongs to the records, and a class of their own may reach it.
struct QualityLevel : QualityRecords {
    static QualityLevelType& Current() { return mPlayerQualityLevel; }
};

using Records = std::array<QualityRecords::QualityInfo, 3>;

// Each record as its values: the scripts change a record where it is, and tests give records of their own.
Records ReadRecords() {
    QualityLevel::QualityLevelType& level = QualityLevel::Current();
    const QualityLevel::QualityLevelType current = level;
    Records records;
    for (size_t index = 0; index < records.size(); ++index) {
        level = static_cast<QualityLevel::QualityLevelType>(index);
        records[index] = *HardWareQuality::GetQualityInfo();
    }
    level = current;
    return records;
}

void WriteRecords(const Records& records) {
    HardWareQuality::SetLowQualityInfo(std::make_shared<QualityRecords::QualityInfo>(records[0]));
    HardWareQuality::SetMediumQualityInfo(std::make_shared<QualityRecords::QualityInfo>(records[1]));
    HardWareQuality::SetHighQualityInfo(std::make_shared<QualityRecords::QualityInfo>(records[2]));
}

}  // namespace

void AddFxSteps() {
    static const bool added = [] {
        const ProcessState::InLayer layer(ProcessState::Layer::Fx);
        AddUiSteps();
        KeptValues::Keep("the effects' settings", FxManager::m_EffectShader, FxManager::isFirstScreenUp,
                         BReflection::openReflection, Morvane::keepMorvaneInstance);
        KeptValues::KeepThrough("hiding all effects", StatHelper::GetHideAllEffect, StatHelper::SetHideAllEffect);
        // A later test's effects and cameras follow the record of the player's level. The engine's steps put back the
        // engine's settings that a level sets.
        KeptValues::KeepThrough("the quality records", ReadRecords, WriteRecords);
        KeptValues::Keep("the player's quality level", QualityLevel::Current());
        // Its templates, pools and counts belong to the test's own package.
        ProcessState::RenewAfterEachTest<std::shared_ptr<FxManager>>("effect manager");
        ProcessState::RenewAfterEachTest<std::unique_ptr<soundManager>>("sound manager");
        // A test's damaged clips are its own package's: the next test's files of the same name are read.
        ProcessState::RenewAfterEachTest<std::shared_ptr<BrokenSoundBundles>>("sounds found broken");
        return true;
    }();
    (void)added;
}

}  // namespace ferro::test
