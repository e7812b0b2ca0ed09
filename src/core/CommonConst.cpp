#include "core/CommonConst.h"

#include "platform/engine/base/Layers.h"
#include "platform/engine/base/Settings.h"

namespace ferro {
namespace {

struct GameLayer {
    const char* name;
    int* number;
};

/// A layer's number is its place in this list. Stored masks rely on that, so new layers go at the end.
constexpr GameLayer kLayers[] = {
    {"Default", &CommonConst::DefaultLayer},
    {"UI", &CommonConst::UILayer},
    {"UI_UP", &CommonConst::UIUpLayer},
    {"UI_DOWN", &CommonConst::UIDownLayer},
    {"UI_UP_2", &CommonConst::UIUp2Layer},
    {"UI_DOWN_2", &CommonConst::UIDown2Layer},
    {"Terrain", &CommonConst::TerrainLayer},
    {"User", &CommonConst::UserLayer},
    {"Player", &CommonConst::PlayerLayer},
    {"Monster", &CommonConst::MonsterLayer},
    {"NPC", &CommonConst::NpcLayer},
    {"ItemObject", &CommonConst::ItemLayer},
    {"Avatar", &CommonConst::AvatarLayer},
    {"Effect", &CommonConst::EffectLayer},
    {"AttachEffect", &CommonConst::AttachEffectLayer},
    {"SceneEffect", &CommonConst::SceneEffectLayer},
    {"AirWall", &CommonConst::AirWallLayer},
    {"UI_3D", &CommonConst::UI3DLayer},
    {"Shadow_Only", &CommonConst::ShadowOnlyLayer},
    {"Water", &CommonConst::WaterLayer},
};

// Content may name a layer before the boot has looked the numbers up.
[[maybe_unused]] const bool gLayersNamed = [] {
    for (int layer = 0; layer < std::ssize(kLayers); ++layer) Layers::SetName(layer, kLayers[layer].name);
    return true;
}();

}  // namespace

void CommonConst::initLayers() {
    if (DefaultLayer >= 0) return;
    for (const GameLayer& layer : kLayers) *layer.number = Layers::Find(layer.name);
}

void CommonConst::ReadSettings() {
    UploadProfilerUrl = Settings::Get("profiler_upload_url").AsString(UploadProfilerUrl);
    CollectLaunchRecordUrl = Settings::Get("launch_record_url").AsString(CollectLaunchRecordUrl);
}

}  // namespace ferro
