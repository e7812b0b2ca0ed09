/*
 * Tracks the enabled renderers and gives a renderer its own copies of shared materials. Each
 * renderer remembers its index in the list, so that disabling needs no search. A material slot
 * stays shared until a GetOwn method puts a copy there, marked with this renderer's instance id.
 */
#include "platform/engine/render/Renderer.h"

#include "platform/engine/base/Immortal.h"
#include "platform/engine/base/Time.h"
#include "platform/engine/scene/Describe.h"

namespace ferro {

FERRO_DESCRIBE(Renderer) {
    type.Field<&Renderer::mMaterials>("materials")
        .Field<&Renderer::mSortingOrder>("sortingOrder")
        .Field<&Renderer::mLightmapIndex>("lightmapIndex")
        .Field<&Renderer::mLightmapTiling>("lightmapTiling");
}

std::vector<Renderer*>& Renderer::Running() {
    struct List : std::vector<Renderer*> {};
    return Immortal<List>();
}

void Renderer::OnEnable() {
    mListPosition = Running().size();
    Running().push_back(this);
}

// The last entry takes the freed place: disabling B in [A, B, C] leaves [A, C], with C at position
// 1. A renderer that is itself the last is written over itself and then popped.
void Renderer::OnDisable() {
    Renderer* last = Running().back();
    last->mListPosition = mListPosition;
    Running()[mListPosition] = last;
    Running().pop_back();
    mLastSeenFrame.reset();
}

bool Renderer::IsVisible() const {
    return mLastSeenFrame && Time::GetFrameCount() - *mLastSeenFrame <= 1;
}

void Renderer::SetSharedMaterial(Ref<Material> material) {
    if (mMaterials.empty()) mMaterials.emplace_back();
    mMaterials[0] = std::move(material);
}

void Renderer::MakeOwn(Ref<Material>& material) const {
    // The owner id keeps a second call from copying the copy. Empty slots stay empty.
    if (!material || material->mOwnerId == GetInstanceId()) return;
    material = material->Copy();
    material->SetName(material->GetName() + " (Instance)");
    material->mOwnerId = GetInstanceId();
}

Ref<Material> Renderer::GetOwnMaterial() {
    if (!GetSharedMaterial()) SetSharedMaterial(MakeAsset<Material>());
    MakeOwn(mMaterials[0]);
    return mMaterials[0];
}

const std::vector<Ref<Material>>& Renderer::GetOwnMaterials() {
    GetOwnMaterial();
    for (Ref<Material>& material : mMaterials) MakeOwn(material);
    return mMaterials;
}

}  // namespace ferro
