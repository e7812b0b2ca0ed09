/*
 * Keeps the effects of one carrier in three lists by type and returns them to the shared manager
 * when they end. A listed effect leaves its list before Discard clears it, so the lists hold no
 * handle to an effect that is being torn down. Only play-once effects end by timeout here; the
 * others stay until a removal is asked for.
 */
#include "fx/effects/FxCarrier.h"

#include "fx/effects/AttachedFX.h"
#include "shell/diagnostics/StatHelper.h"

namespace ferro {

Handle<AttachedFX> FxCarrier::AttachFx(const AttachFxBuildInfo* buildInfo) {
    if (!buildInfo || buildInfo->PSName.value_or("").empty() || StatHelper::GetHideAllEffect()) return {};
    const Handle<AttachedFX> fx = CAttachedFxManager::GetInstance().CreateAttachedFx();
    if (!fx) return {};
    // CreateAttachedFx has already handed out an effect, so a failed Create must return it here.
    if (!fx->Create(*this, *buildInfo)) {
        Discard(fx, true);
        return {};
    }

    switch (buildInfo->FxType) {
        case TAttachedFxType::AnimFx: mAttachedFXListForCurrentAnim.push_back(fx); break;
        case TAttachedFxType::PlayOnceFx: mPlayOnceFx.push_back(fx); break;
        case TAttachedFxType::StaticFx:
        case TAttachedFxType::None: mStaticFx.push_back(fx); break;
        default: BLog::LogWarning("Unknown FxType to Attach, fxName={0}", *buildInfo->PSName);
    }
    return fx;
}

bool FxCarrier::RemoveStaticFx(Handle<AttachedFX> fx) {
    if (!std::erase(mStaticFx, fx) && !std::erase(mPlayOnceFx, fx) && !std::erase(mAttachedFXListForCurrentAnim, fx))
        return false;
    Discard(fx, true);
    return true;
}

void FxCarrier::RemoveAllAttachedFX() {
    for (FxList* list : {&mAttachedFXListForCurrentAnim, &mPlayOnceFx, &mStaticFx}) RemoveAll(*list);
}

void FxCarrier::HideAllAttachedFx(bool hide) {
    for (const FxList* list : {&mAttachedFXListForCurrentAnim, &mPlayOnceFx, &mStaticFx}) {
        for (size_t i = 0; i < list->size(); ++i) (*list)[i]->SetHideObject(hide);
    }
}

void FxCarrier::UpdateAttachedFX() {
    // The callbacks may add and remove effects, so the walk is over a copy. A removed effect's handle is dead.
    FxList effects = std::move(mUpdating);
    effects.clear();
    for (const FxList* list : {&mAttachedFXListForCurrentAnim, &mStaticFx, &mPlayOnceFx}) {
        effects.insert(effects.end(), list->rbegin(), list->rend());
    }
    for (const Handle<AttachedFX> fx : effects) {
        if (fx) fx->Update();
        // The handle is tested again because Update may have removed the effect. The erase
        // decides: an effect of another list that has timed out is left alone.
        if (fx && fx->IsTimeOut() && std::erase(mPlayOnceFx, fx)) Discard(fx, false);
    }
    mUpdating = std::move(effects);
}

void FxCarrier::RemoveAll(FxList& list) {
    // Takes the front anew each round instead of iterating, so the loop holds even if clearing an
    // effect changes the list.
    while (!list.empty()) {
        const Handle<AttachedFX> fx = list.front();
        list.erase(list.begin());
        Discard(fx, true);
    }
}

void FxCarrier::Discard(Handle<AttachedFX> fx, bool giveBack) {
    fx->Clear();
    CAttachedFxManager::GetInstance().DestroyAttachedFx(*fx, giveBack);
}

}  // namespace ferro
