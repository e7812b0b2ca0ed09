/*
 * Keeps one tuning record for each of Low, Medium and High, made with default numbers when first
 * asked for, and answers the one of the player's current level.
 */
#include "shell/device/QualityRecords.h"

#include <array>

#include "core/BLog.h"
#include "platform/engine/base/Immortal.h"

namespace ferro {

std::string_view ToString(QualityRecords::QualityLevelType level) {
    constexpr std::array<std::string_view, 4> kNames = {"Low", "Medium", "High", "Movie"};
    return kNames.at(static_cast<size_t>(level));
}

std::shared_ptr<QualityRecords::QualityInfo>& QualityRecords::RecordOf(QualityLevelType level) {
    auto& records = Immortal<std::array<std::shared_ptr<QualityInfo>, 3>>();
    // Movie has no slot of its own: min(3, 2) gives index 2, the record of High. Without the clamp
    // it would index past the three slots.
    std::shared_ptr<QualityInfo>& record = records[static_cast<size_t>(std::min(level, QualityLevelType::High))];
    if (!record) record = std::make_shared<QualityInfo>();
    return record;
}

const std::shared_ptr<QualityRecords::QualityInfo>& QualityRecords::GetQualityInfo() {
    return RecordOf(mPlayerQualityLevel);
}

void QualityRecords::Set(QualityLevelType level, std::shared_ptr<QualityInfo> info) {
    if (!info) return BLog::LogError("HardWareQuality: no record was given for the level {0}", level);
    RecordOf(level) = std::move(info);
}

}  // namespace ferro
