#pragma once

namespace ferro {

/// Reaches the pools of scene objects, which the model templates and the effects own.
class PoolManager {
public:
    static PoolManager& GetInstance();

    /// Once a frame, after the effect manager's update.
    void OnUpdate();
    /// Of the effects only; see FxManager.
    void ClearAllCache(bool clearHighWeightResource);
};

}  // namespace ferro
