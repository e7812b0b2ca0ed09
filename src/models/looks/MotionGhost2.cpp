/*
 * Drops a posed, tinted copy of the model at each sample interval and lowers the alpha of the
 * copies until they are retired. SetArg must come before Open, because RealClose lets go of the
 * model. Live ghosts sit in mGhostObj and their materials in mGhostRender, and the two must be
 * shortened together, which RetireOldest does. Retired ghosts wait with disabled renderers in
 * mGhostObjCache, where AddGhost looks before it makes a new copy.
 */
#include "models/looks/MotionGhost2.h"

#include "assets/model_cache/ModelHierarchyManager.h"
#include "assets/shaders/ShaderManager.h"
#include "fx/effects/AttachedFX.h"
#include "fx/effects/ParticleInstance.h"
#include "models/ModelData.h"
#include "models/looks/BlinkObject.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/base/Time.h"
#include "platform/engine/render/SkinnedMeshRenderer.h"
#include "platform/engine/scene/Describe.h"

namespace ferro {
namespace {

constexpr std::string_view kSoulShader = "B/ModelEffect/SoulModel";
constexpr float kSkippedIntervals = 4;
constexpr float kFadedAlpha = 0.01f;
constexpr float kGhostCutoff = 0.05f;
constexpr Vector3 kOutOfSight{-10000, -10000, -10000};

/// The modes whose effects hang below the model's object, and so come along with a copy of it.
using Mode = FxStickMode::TStickMode;
constexpr Mode kParentedModes[] = {
    Mode::UserBone,   Mode::UserBoneNoRotation, Mode::UserBoneFixedZeroRotation, Mode::Follow,
    Mode::PartFollow, Mode::BoxColiderTop,      Mode::UserBoneNoFixedLocalScale, Mode::FollowFixedLocalScale,
};

void DestroyAll(std::vector<Handle<GameObject>>& ghosts) {
    for (const Handle<GameObject>& ghost : ghosts) Destroy(ghost);
    ghosts.clear();
}

void DestroyDescendant(GameObject& root, std::string_view name) {
    if (const Handle<Transform> found = root.GetTransform().FindDescendant(name))
        DestroyImmediate(found->GetGameObject());
}

template <class T>
void DropFirst(std::vector<T>& list, size_t count) {
    // A count beyond the list's length leaves the list as it is and does not empty it.
    if (count <= list.size()) list.erase(list.begin(), list.begin() + static_cast<ptrdiff_t>(count));
}

}  // namespace

FERRO_DESCRIBE(MotionGhost2) {}

void MotionGhost2::SetArg(ModelData& model, bool useSoulModel, Color color, float sampleInterval, float maxCount,
                          float delayCloseTime) {
    mModel = model;
    mUseSoulModel = useSoulModel;
    mColor = color;
    mSampleInterval = sampleInterval;
    mDelayCloseTime = delayCloseTime;
    mMaxCntGhostObj = ToInteger<uint32_t>(maxCount);
    // With a maximum of 3 each fade takes 0.25, so a ghost of alpha 1 goes through 0.75, 0.5 and
    // 0.25 and is retired at the fourth fade.
    mFalloffFactor = 1 / static_cast<float>(mMaxCntGhostObj + 1);
    // Makes the next Dress count the renderers of a ghost anew, since the new model may have
    // another number of them.
    mPerObjRenderCnt = 0;
}

void MotionGhost2::Open() {
    PutGhostsAway();
    if (!mModel) return RealClose();
    SetEnabled(true);
    mOpen = true;
    // With an interval of 0.03 s the clock starts at -0.12 and has to reach 0.03, which takes 0.15
    // s.
    mCurSampleTime = -kSkippedIntervals * mSampleInterval;
}

// The component stays enabled, because OnFrame still has to fade the ghosts and to count the delay
// up to RealClose.
void MotionGhost2::Close() {
    mCurDelayTime = 0;
    mOpen = false;
}

void MotionGhost2::RealClose() {
    PutGhostsAway();
    SetEnabled(false);
    mModel = nullptr;
}

void MotionGhost2::OnDestroy() {
    // Moves the live ghosts into the cache first, so that the next line destroys both kinds at
    // once.
    RetireOldest(mGhostObj.size());
    DestroyAll(mGhostObjCache);
    mGhostRender.clear();
}

void MotionGhost2::OnFrame() {
    mCurSampleTime += Time::GetDeltaTime();
    const bool isDue = mCurSampleTime >= mSampleInterval;
    // Fading comes before AddGhost, so a new ghost is seen at its full alpha for one interval
    // first.
    if (isDue) Fade();

    if (!mOpen) {
        mCurDelayTime += Time::GetDeltaTime();
        if (mCurDelayTime >= mDelayCloseTime) RealClose();
    } else if (isDue) {
        // Trimmed before the new ghost is added: with a maximum of 3, three may stay and the new
        // one makes four, in keeping with the fade step of 1 / (3 + 1).
        if (mGhostObj.size() > mMaxCntGhostObj) RetireOldest(mGhostObj.size() - mMaxCntGhostObj);
        mCurSampleTime = 0;
        AddGhost();
    }
}

void MotionGhost2::Fade() {
    // The size is read on each turn, since RetireOldest shortens mGhostRender inside the loop.
    for (size_t index = 0; index < mGhostRender.size(); ++index) {
        bool hasFaded = false;
        for (const Ref<Material>& material : mGhostRender[index]) {
            if (!material) continue;
            const Color color = material->GetMainColor();
            material->SetMainColor(color.WithAlpha(color.a - mFalloffFactor));
            // Compares the alpha just written. The small margin above zero keeps rounding in the
            // repeated subtraction from sparing a ghost for one more fade.
            hasFaded |= color.a - mFalloffFactor <= kFadedAlpha;
        }
        if (hasFaded && !mGhostObj.empty()) RetireOldest(1);
    }
}

void MotionGhost2::AddGhost() {
    if (!mModel) return;
    // A model without its object ends the whole trail and not just this sample.
    if (!mModel->GetInstanceObj()) {
        BLog::LogWarning("GameObject is null!! Close motion ghost !!");
        return RealClose();
    }

    Handle<GameObject> ghost = TakeCachedGhost();
    if (!ghost) ghost = MakeGhost();
    if (!ghost) return;
    ghost->GetTransform().SetPosition(GetTransform().GetPosition());
    ghost->GetTransform().SetRotation(GetTransform().GetRotation());
    Pose(*ghost);
    mGhostObj.push_back(ghost);
    // Dress is needed for a reused ghost too: it enables the renderers that RetireOldest disabled,
    // and enters the materials into mGhostRender again.
    Dress(*ghost);
}

Handle<GameObject> MotionGhost2::TakeCachedGhost() {
    // Old ghosts may lack a clip or a part that the model has now. Kept, they would only pile up.
    if (mModel->HaveChangedFashion() || !mModel->GetAllAnimationLoadCompleted()) DestroyAll(mGhostObjCache);
    if (mGhostObjCache.empty()) return {};
    const Handle<GameObject> ghost = mGhostObjCache.front();
    DropFirst(mGhostObjCache, 1);
    return ghost;
}

Handle<GameObject> MotionGhost2::MakeGhost() {
    Handle<GameObject> ghost;
    // A live ghost serves as the pattern only while the model's outfit is unchanged and its clips
    // are all loaded. It needs no Strip, since it was stripped, if need be, when it was made.
    if (!mModel->HaveChangedFashion() && mModel->GetAllAnimationLoadCompleted() && !mGhostObj.empty() &&
        mGhostObj.front()) {
        ghost = Instantiate(*mGhostObj.front());
    } else {
        bool isRealRaw = false;
        ghost = mModel->GetRawGameObjectCopy(isRealRaw);
        if (ghost && !isRealRaw) Strip(*ghost);
    }
    ModelHierarchyManager::GetInstance().AddtoTempGameObjectRoot(ghost);
    return ghost;
}

void MotionGhost2::Strip(GameObject& copy) {
    DestroyImmediate(copy.GetComponent<BlinkObject>());
    // The copy may carry this very component along, and a ghost must not leave a trail of its own.
    DestroyImmediate(copy.GetComponent<MotionGhost2>());
    for (const std::string_view bone : CommonConst::ModelBindBone) DestroyDescendant(copy, bone);

    for (const auto* effects :
         {&mModel->GetCurrentAnimList(), &mModel->GetStaticFxList(), &mModel->GetPlayOnceFxList()}) {
        for (const Handle<AttachedFX>& effect : *effects) {
            // The copied effects are found by the name of the original's object. Effects in other
            // modes do not hang below the model, so there is nothing to look for in the copy.
            if (effect->GetFX() && std::ranges::count(kParentedModes, effect->GetStickMode().Mode))
                DestroyDescendant(copy, effect->GetFX()->PSName());
        }
    }
}

void MotionGhost2::Pose(GameObject& ghost) {
    const Handle<Animator> animator = ghost.GetComponent<Animator>();
    const std::string animation = mModel->GetCurrentAnimationName();
    // Written as a negated comparison, so that a length that is not a number is turned away along
    // with zero and negative ones.
    if (!animator || !(mModel->GetAnimateLength(animation) > 0)) return;
    animator->Play(animation, 0, mModel->GetCurrentAnimationNormalizedTime());
    // Advances by no time at all, so the ghost stays at the moment of the animation that Play was
    // given.
    animator->Advance(0);
}

void MotionGhost2::Dress(GameObject& ghost) {
    ShaderManager& shaders = ShaderManager::GetInstance();
    const std::vector<Handle<SkinnedMeshRenderer>> renderers = ghost.GetComponentsInChildren<SkinnedMeshRenderer>();
    // Counted on the first ghost after SetArg and then used for all of them. RetireOldest relies
    // on it: with 2 renderers per ghost, retiring one ghost drops the first two material lists.
    if (mPerObjRenderCnt == 0) mPerObjRenderCnt = renderers.size();

    for (const Handle<SkinnedMeshRenderer>& renderer : renderers) {
        renderer->SetEnabled(true);
        // Takes the ghost's own materials, because Fade changes their alpha and each ghost is at
        // another stage. A renderer without materials still adds an empty list, which keeps the
        // lists in step with the renderers.
        for (const Ref<Material>& material : mGhostRender.emplace_back(renderer->GetOwnMaterials())) {
            if (!material) continue;
            if (mUseSoulModel) {
                material->SetShader(shaders.FindShader(kSoulShader));
            } else {
                material->SetShader(shaders.GetTransparentVersion(material->GetShader()));
                material->SetFloat(ShaderManager::CutOffId, kGhostCutoff);
                material->SetFloat(ShaderManager::IntensityId, 1);
            }
            // Sets the alpha as well, which brings a reused ghost back from its faded state.
            material->SetMainColor(mColor);
        }
    }
}

void MotionGhost2::RetireOldest(size_t count) {
    // The count must not exceed the number of live ghosts, or the span would reach past the end;
    // the callers see to that. Ghosts destroyed elsewhere are dropped without entering the cache.
    for (const Handle<GameObject>& ghost : std::span(mGhostObj).first(count)) {
        if (!ghost) continue;
        for (const auto& renderer : ghost->GetComponentsInChildren<SkinnedMeshRenderer>()) renderer->SetEnabled(false);
        mGhostObjCache.push_back(ghost);
    }
    DropFirst(mGhostObj, count);
    DropFirst(mGhostRender, count * mPerObjRenderCnt);
}

void MotionGhost2::PutGhostsAway() {
    for (const Handle<GameObject>& ghost : mGhostObj) {
        if (ghost) ghost->GetTransform().SetLocalPosition(kOutOfSight);
    }
    RetireOldest(mGhostObj.size());
    // Cleared outright, as DropFirst would leave the lists alone if some ghost had fewer renderers
    // than the first one.
    mGhostRender.clear();
}

}  // namespace ferro
