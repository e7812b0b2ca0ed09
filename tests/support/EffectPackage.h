#pragma once

#include <fmt/format.h>

#include "fx/effects/FxManager.h"
#include "platform/engine/scene/FrameLoop.h"
#include "support/BundlePackage.h"
#include "support/Frames.h"

namespace ferro {

/// A BundlePackage whose frames also tick the effect manager.
class EffectPackage : public BundlePackage {
public:
    /// One emitter, whose life time is a second.
    static constexpr const char* kSpark = R"({"components": [{"type": "ParticleSystem", "emitter":
        {"loop": false, "duration": 0.5, "lifetime": 0.5, "size": 2}}]})";

    EffectPackage() { CommonConst::initLayers(); }

    void AddEffect(std::string_view name, std::string_view object = kSpark, TestFiles files = {}) {
        files.emplace_back(fmt::format("{}.template.json", name), object);
        AddBundle(fmt::format("effect/{}_prefab.ferro3d", name), files);
    }

    /// Adds the effect and waits for its template.
    void Preload(std::string_view name, std::string_view object = kSpark, TestFiles files = {}) {
        AddEffect(name, object, std::move(files));
        FxManager::GetInstance().PreLoadCommonFxTemplate(name, {}, FxWeight::DontDestroyOnLoad);
        FinishLoads();
    }

    static void FinishLoads() { RunFrames(kFramesOfALoad); }

private:
    static constexpr int kFramesOfALoad = 8;

    Subscription mTick = FrameLoop::At(Phase::Animation).Subscribe([] {
        FxManager::GetInstance().OnUpdate();
        FxManager::GetInstance().PoolUpdate();
    });
};

}  // namespace ferro
