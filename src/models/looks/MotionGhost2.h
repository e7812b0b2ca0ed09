#pragma once

#include "platform/engine/render/Material.h"
#include "platform/engine/scene/Behaviour.h"
#include "platform/engine/scene/GameObject.h"

namespace ferro {

class ModelData;

/// Leaves a trail of fading copies, the ghosts, where a model has been. It owns them, and reuses those that have faded.
class MotionGhost2 final : public FerroBehaviour {
    FERRO_OBJECT(MotionGhost2, FerroBehaviour);

public:
    /// Times are game time. With `useSoulModel` the ghosts are drawn with one shader, and otherwise with the
    /// transparent versions of their own.
    void SetArg(ModelData& model, bool useSoulModel, Color color, float sampleInterval, float maxCount,
                float delayCloseTime);
    /// The first ghost comes five intervals later.
    void Open();
    /// Makes no more ghosts, and lets the others fade until the delay is over.
    void Close();
    void RealClose();

private:
    void OnFrame() override;
    void OnDestroy() override;

    void Fade();
    void AddGhost();
    Handle<GameObject> TakeCachedGhost();
    Handle<GameObject> MakeGhost();
    void Strip(GameObject& copy);
    void Pose(GameObject& ghost);
    void Dress(GameObject& ghost);
    void RetireOldest(size_t count);
    void PutGhostsAway();

    Handle<ModelData> mModel;
    bool mUseSoulModel = false;
    Color mColor = Color::White();
    float mSampleInterval = 0.03f;
    float mDelayCloseTime = 1.5f;
    size_t mMaxCntGhostObj = 3;
    float mFalloffFactor = 0.2f;

    bool mOpen = false;
    float mCurSampleTime = 0;
    float mCurDelayTime = 0;
    /// These three have the oldest first.
    std::vector<Handle<GameObject>> mGhostObj;
    std::vector<Handle<GameObject>> mGhostObjCache;
    std::vector<std::vector<Ref<Material>>> mGhostRender;  ///< A list for each renderer of each live ghost.
    size_t mPerObjRenderCnt = 0;
};

}  // namespace ferro
