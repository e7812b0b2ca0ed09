#pragma once

#include "fx/effects/FxOwner.h"

namespace ferro {

struct SceneFxBuildInfo;

/// An effect that stands in the scene by itself. FxManager ticks it from Create until its end.
class SceneFx final : public FxOwner {
public:
    enum class SceneFxType : int32_t {
        PlayOnceDestroy = 0,  ///< Ends after its life time, and cannot be destroyed earlier.
        PlayOnceHide = 1,     ///< Hides after its life time, and plays again when it is shown.
        PlayLoop = 2,
        None = 3,
    };

    using mSuccessCallBack = std::function<void(SceneFx& fx)>;

    /// For callers that fill one record again and again. Scripts may replace it, also by none.
    static std::shared_ptr<SceneFxBuildInfo> mSceneBuildInfo;

    /// Calls nothing back: the first update that finds the effect object complete does. An effect that this record
    /// still shows is dropped, with its callbacks.
    void Create(const SceneFxBuildInfo& info);
    void Update();
    void Play();
    /// Calls the destroy callback and gives the record back to its pool.
    void Destroy();
    void Reset() override;
    void Dispose() { Clear(); }

    /// Negates z, as no other operation does.
    void SetPosition(Vector3 position);
    void SetLocalPosition(Vector3 position);
    Vector3 GetPosition() const { return FX ? FX->Pos() : Vector3(); }
    void SetHideObject(bool hide);
    void SetLocalScaleForAllChild(Vector3 scale);
    void Pause();
    void Resume();

private:
    /// False when the update must stop for this frame.
    bool CallBack();
    void Clear();
    void End(bool giveBack);

    SceneFxType FxType = SceneFxType::PlayOnceDestroy;
    LuaFunction mDestroyLuaCB;
    mSuccessCallBack mSuccCallBack;
};

/// What a scene effect is made from.
struct SceneFxBuildInfo {
    std::optional<std::string> fxName;  ///< None in a new record, and empty after Reset.
    Vector3 spawnPos;
    SceneFx::SceneFxType fxType = SceneFx::SceneFxType::PlayOnceDestroy;
    FxWeight fxWeight = FxWeight::DontDestroyOnLoad;
    LuaFunction sucCallBack;
    LuaFunction destroyCallBack;
    bool forceCreate = false;  ///< Whatever the particle budget says.
    FxHideStrategy hideFxStrategy = FxHideStrategy::HideHighLevel;
    /// Called after `sucCallBack`. With one, the effect starts a frame later.
    SceneFx::mSuccessCallBack mSuccessCallBack;

    // Kept for the scripts.
    int repeatTimes = 0;
    bool isFitScale = false;

    /// Its values are not those of a new record.
    void Reset() {
        *this = {.fxName = "",
                 .fxType = SceneFx::SceneFxType::None,
                 .fxWeight = FxWeight::DestroyOnLoad,
                 .hideFxStrategy = FxHideStrategy::HideMiddleLevel};
    }
};

/// The pool of the scene effects. Scripts may make more of these; all serve the same pool.
class CSceneFxManager {
public:
    static CSceneFxManager& GetInstance();

    Handle<SceneFx> CreateSceneFx() { return mSceneFxPool.RentObject(); }
    void DestroySceneFx(SceneFx& sfx, bool giveBack) { mSceneFxPool.Remove(sfx, giveBack); }

private:
    static FxOwnerPool<SceneFx>& SharedPool();

    FxOwnerPool<SceneFx>& mSceneFxPool = SharedPool();
};

}  // namespace ferro
