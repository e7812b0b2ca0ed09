#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/engine/base/Math.h"

namespace ferro {

/// The player's quality level and one tuning record a level; the base of `HardWareQuality`. Main thread only.
class QualityRecords {
public:
    enum class QualityLevelType : int32_t { Low = 0, Medium = 1, High = 2, Movie = 3 };

    /// The numbers by which the runtime throttles itself. Times are in seconds.
    struct QualityInfo {
        float mCameraClipFar = 120;
        float mTerrainLayerCullDistance = 45;
        float mObjectLayerClipDistance = 35;
        float mMonsterLayerCullDistance = 35;
        float mNPCLayerCullDistance = 35;
        float mStaticEffectLayerCullDistance = 30;

        /// How many particle systems may play before new effects are left out.
        int16_t mParticleBalanceCount = 60;
        /// How often effect templates are checked, and how long an unused one is kept.
        float mFxUpdateFrequency = 2;
        float mFxTemplateLiveTime = 4;
        /// The same for the pools of scene objects.
        float mUpdateFrequency = 5;
        float mWornTime = 15;

        // Kept for the scripts.
        int mTargetFrameRate = 30;
        Vector2 mSceneEffectAoiRadis{70, 80};
        float mMemoryBaselineRatio = -1;
        int mGCWeightThreshold = 400;
    };

    /// The record of the player's level; Movie uses that of High. Never null.
    static const std::shared_ptr<QualityInfo>& GetQualityInfo();
    static int16_t GetParticleBalanceCount() { return GetQualityInfo()->mParticleBalanceCount; }

    /// The record is shared, not copied, and is applied to nothing. None is logged and ignored.
    static void SetLowQualityInfo(std::shared_ptr<QualityInfo> info) { Set(QualityLevelType::Low, std::move(info)); }
    static void SetMediumQualityInfo(std::shared_ptr<QualityInfo> info) {
        Set(QualityLevelType::Medium, std::move(info));
    }
    static void SetHighQualityInfo(std::shared_ptr<QualityInfo> info) { Set(QualityLevelType::High, std::move(info)); }

protected:
    static inline QualityLevelType mPlayerQualityLevel = QualityLevelType::Low;

private:
    static std::shared_ptr<QualityInfo>& RecordOf(QualityLevelType level);
    static void Set(QualityLevelType level, std::shared_ptr<QualityInfo> info);
};

std::string_view ToString(QualityRecords::QualityLevelType level);

}  // namespace ferro
