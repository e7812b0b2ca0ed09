#pragma once

#include <deque>

#include "core/LuaScriptMgr.h"
#include "models/ModelDataManager.h"
#include "platform/engine/scene/FrameLoop.h"
#include "support/Frames.h"
#include "support/ModelBundles.h"

namespace ferro {

/// ModelBundles in a client whose frames tick the model registry.
class ModelScene : public ModelBundles {
public:
    /// More than any load of these bundles takes.
    static constexpr int kFramesOfALoad = 30;

    explicit ModelScene(std::string shader = "Engine/Opaque") : ModelBundles(std::move(shader)) {
        CommonConst::initLayers();
    }

    /// The registry outlives the test; what its scripts left there would be counted, ticked and picked by the next.
    ~ModelScene() {
        for (int id = mIdsBefore + 1; id <= ModelDataManager::mIdCount; ++id) {
            if (const Handle<ModelData> model = ModelDataManager::GetInstance().GetModelData(id)) model->Destroy(false);
        }
    }

    /// A script function that runs `action`, for as long as this scene lasts.
    LuaFunction Script(std::function<void()> action) {
        lua_State* const L = LuaScriptMgr::GetState();
        const LuaStackGuard guard(L);
        lua_pushlightuserdata(L, &mActions.emplace_back(std::move(action)));
        const auto call = [](lua_State* caller) {
            (*static_cast<std::function<void()>*>(lua_touserdata(caller, lua_upvalueindex(1))))();
            return 0;
        };
        lua_pushcclosure(L, call, 1);
        return LuaFunction(LuaValue(L, -1));
    }

    LuaFunction Counter(int& count) {
        return Script([&count] { ++count; });
    }

    /// A player that has yet to be built. The scene keys count from 1.
    Handle<ModelData> Request(std::shared_ptr<VisualPropertyInfo> vpi, LuaFunction onSuccess = {}) {
        return registry.CreateModelData(++mSceneKey, EntityType::MainRole, std::move(onSuccess), std::move(vpi));
    }

    /// A player that is built and stands there.
    Handle<ModelData> Show(std::shared_ptr<VisualPropertyInfo> vpi, Vector3 position = {}) {
        const Handle<ModelData> model = Request(std::move(vpi));
        for (int i = 0; i < kFramesOfALoad && !model->IsInstanceObjValid(); ++i) RunFrames(1);
        model->SetPosition(position);
        return model;
    }

    static void FinishLoads() { RunFrames(kFramesOfALoad); }

    /// Until the test ends the shared registry.
    ModelDataManager& registry = ModelDataManager::GetInstance();

private:
    int mIdsBefore = ModelDataManager::mIdCount;
    std::deque<std::function<void()>> mActions;
    int mSceneKey = 0;
    // The shared registry of the moment, which a test may end.
    Subscription mTick = FrameLoop::At(Phase::Input).Subscribe([] { ModelDataManager::GetInstance().OnUpdate(); });
    Subscription mLateTick =
        FrameLoop::At(Phase::Particles).Subscribe([] { ModelDataManager::GetInstance().OnLateUpdate(); });
};

}  // namespace ferro
