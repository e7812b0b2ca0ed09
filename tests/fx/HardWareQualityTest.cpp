#include <gmock/gmock.h>

#include "core/CommonConst.h"
#include "fx/quality/HardWareQuality.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/RenderSettings.h"
#include "platform/engine/scene/GameObject.h"
#include "support/LogCapture.h"

namespace ferro {
namespace {

TEST(HardWareQuality, APlayerLevelSelectsItsRecordAndReachesTheMainCamera) {
    const LogCapture log;
    const auto high = std::make_shared<HardWareQuality::QualityInfo>();
    high->mCameraClipFar = 300;
    high->mMonsterLayerCullDistance = 80;
    HardWareQuality::SetHighQualityInfo(high);
    HardWareQuality::SetHighQualityInfo(nullptr);
    EXPECT_EQ(log.Errors().size(), 1u);
    HardWareQuality::SetPlayerQualityLevel(-2);
    EXPECT_NE(HardWareQuality::GetQualityInfo(), high);
    EXPECT_EQ(QualitySettings::GetLevel(), 0);

    const Handle<Camera> camera = GameObject::Create()->AddComponent<Camera>();
    camera->GetGameObject().SetTag(Camera::kMainTag);
    CommonConst::MonsterLayer = 9;
    CommonConst::NpcLayer = 99;
    HardWareQuality::SetPlayerQualityLevel(7);
    EXPECT_TRUE(log.Has("PlayerQualityLevel: Movie -level"));
    EXPECT_EQ(HardWareQuality::GetQualityInfo(), high);
    EXPECT_EQ(QualitySettings::PixelLightCount, 2);
    EXPECT_EQ(camera->farClip, 300);
    EXPECT_EQ(camera->layerCullDistances[9], 80);
    EXPECT_EQ(std::ranges::count(camera->layerCullDistances, 0.f), Layers::kCount - 1);
}

// Runs after the test above in a program run whole: the records and the level that it gave are not this test's.
TEST(HardWareQuality, EachTestStartsWithTheRecordsAndTheLevelOfANewProcess) {
    EXPECT_EQ(HardWareQuality::GetQualityInfo()->mCameraClipFar, 120);
    HardWareQuality::SetPlayerQualityLevel(3);
    EXPECT_EQ(HardWareQuality::GetQualityInfo()->mCameraClipFar, 120);
    EXPECT_EQ(HardWareQuality::GetQualityInfo()->mMonsterLayerCullDistance, 35);
}

}  // namespace
}  // namespace ferro
