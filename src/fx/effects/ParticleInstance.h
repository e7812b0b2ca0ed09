#pragma once

#include "assets/pools/Instance.h"
#include "core/CommonConst.h"
#include "fx/effects/ChainLightingFx.h"
#include "fx/effects/FxOptions.h"
#include "platform/binding/LuaValue.h"

namespace ferro {

class Camera;
class ClipPlayer;
class ParticleSystem;
class TrailRenderer;

/// One live effect: a copy of an effect's template, or a placeholder, whose parts it plays and switches as one.
/// FxManager rents these out; the handle dies in DestroyOrCacheObject. Main thread only.
class ParticleInstance final : public Instance {
public:
    static constexpr std::string_view HighLevelEffectPostFixName = "_gj";
    static constexpr std::string_view MidLevelEffectPostFixName = "_zj";

    /// Deactivate the parts with the first ending above, and those with either.
    static void HideHighLevelEffect(GameObject& object);
    static void HideMiddelLevelEffect(GameObject& object);
    /// Stops and disables every clip player, also of inactive parts.
    static void DisableAllAnimation(GameObject& object);

    void Cast(Handle<GameObject> go, bool destroyOldObject) override;
    /// Undoes the forced looping.
    Handle<GameObject> UnCast() override;
    /// Counts also for a real object that arrives later, as do the scale, the speed and the forced looping.
    void SetLayer(int layer) override;
    void Reset() override;

    /// In lower case.
    const std::string& PSName() const { return mPSName; }
    const std::string& PSPoolName() const { return mPSPoolName; }
    bool IsUsingFakeObject() const { return mUse.isUsingFakeObject; }
    /// False while it waits for its template. A placeholder that is complete is never replaced.
    bool IsCreateComplete() const { return mUse.createComplete; }
    bool IsInstanceObjValid() const { return !Empty(); }
    bool IsHide() const { return mUse.isHide; }
    int ActiveParticleSystemCnt() const { return static_cast<int>(mParticleSystem.size()); }

    /// In seconds of game time, at the speed that is set when it is first asked for.
    float LifeTime();

    /// Does nothing for a placeholder. With `restart`, living particles go and clips begin again.
    void Play(bool restart);
    void Stop();
    /// These two reach the particles only.
    void Pause();
    void Resume();
    /// An animated effect is switched part by part, so that its animators keep their state; any other as a whole.
    void MyFxSetActive(bool active);
    void SetHideObject(bool hide) { MyFxSetActive(!hide); }
    void SetForceLoop(bool loop) { mUse.forceLoop = loop; }
    void SetPlaySpeed(float speed);

    /// Of the particles that do not follow the hierarchy's scale. 1 changes nothing, not even after another scale.
    /// An object that has been scaled by this or the next is not used again.
    void SetScale(float scale);
    /// Multiplies the local scale of every active part.
    void SetLocalScaleForAllChild(Vector3 scale);

    /// Makes a real object a bolt, adding the components that it lacks. A look without segments is ignored.
    void SetLightningEffect(const LightningTarget& target, const LightningLook& look);

    /// Calls the scripts' success callback, once. That may end this effect.
    void CallLuaSucCallBack();
    /// Switches the effect off and gives it back to the manager.
    void DestroyOrCacheObject();

private:
    friend class FxManager;

    struct Emitter {
        Handle<ParticleSystem> system;
        float ownStartSize;
        bool madeToLoop = false;
    };

    /// What belongs to one rental.
    struct Use {
        LuaFunction sucCallBack;
        FxHideStrategy hideEffectStrategy = FxHideStrategy::NotHide;
        Quaternion originRotation;  ///< The object's own, which it gets back in the pool.
        std::optional<float> maxLifeTime;
        float playSpeed = 1;
        float currentScale = 1;
        bool isUsingFakeObject = false;
        bool createComplete = false;
        bool reuseFromPool = false;
        bool isUIEffect = false;
        bool scaled = false;
        bool forceLoop = false;
        bool playing = false;
        bool isHide = false;
    };

    /// Swaps the placeholder for the real object.
    void LoadResourceComplete();
    void CollectParts(GameObject& object, bool active);
    void ForgetParts();
    bool IsAnimated() const { return !mAnimator.empty() || !mAnimation.empty(); }
    void SwitchWhole(bool active);
    void SwitchParts(bool active);
    void ApplyPlaySpeed();
    float MeasureLifeTime() const;

    std::vector<Emitter> mParticleSystem;
    std::vector<Handle<Animator>> mAnimator;
    std::vector<Handle<ClipPlayer>> mAnimation;
    std::vector<Handle<ferro::Renderer>> mRender;  ///< Lines and trails too.
    std::vector<Handle<TrailRenderer>> mTrailRender;
    Handle<Camera> mCamera;
    Handle<ChainLightingFx> mChainLightingFx;

    std::string mPSName;
    std::string mPSPoolName;
    int mLayer = CommonConst::EffectLayer;
    Use mUse;
};

}  // namespace ferro
