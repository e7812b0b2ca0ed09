/*
 * Swaps, changes and restores a model's materials. For a model with a single renderer,
 * TrySaveRawMats notes the shared materials in mRawMats and shows copies of them, held in
 * mCurrentMats, so that later changes stay with this model. SetNormalEffect and SetOriginMat go
 * back by destroying those copies and showing a saved set again. Textures and vectors on a skin go
 * through a property block instead, and a model without a valid skin has the own materials of its
 * mesh renderers changed.
 */
#include "assets/shaders/ShaderManager.h"
#include "models/ModelData.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/SkinnedMeshRenderer.h"
#include "shell/device/WXHelper.h"

namespace ferro {
namespace {

constexpr std::string_view kOutlinePass = "OUTLINE";
const PropertyId kOutlineLightMode = "Always";
constexpr std::string_view kOwnSuffix = " (Instance)";

// Null entries stay null in the result, so each copy keeps the index, and with it the slot, of its
// source.
ModelData::Materials CopyEach(const ModelData::Materials& materials) {
    ModelData::Materials copies;
    for (const Ref<Material>& material : materials) copies.push_back(material ? material->Copy() : nullptr);
    return copies;
}

// Drops null entries, so callers may use each material unchecked, but an index in the result need
// not match a slot of the renderer.
void AppendLiving(ModelData::Materials& list, const ModelData::Materials& more) {
    std::ranges::copy_if(more, std::back_inserter(list), [](const Ref<Material>& material) { return bool(material); });
}

bool HasFirst(const ModelData::Materials& materials) {
    return !materials.empty() && materials.front();
}

std::string NameOf(const Ref<Material>& material) {
    return material ? material->GetName() : "null";
}

bool AnyHasProperty(Handle<Renderer> renderer, PropertyId id) {
    return renderer && std::ranges::any_of(renderer->GetSharedMaterials(), [id](const Ref<Material>& material) {
               return material && material->HasProperty(id);
           });
}

}  // namespace

// Does its work once per object: mRawMats is read the first time and kept, and existing copies end
// the call. After a restore has cleared mCurrentMats, the next call makes fresh copies from the
// same mRawMats.
void ModelData::TrySaveRawMats() {
    const Handle<Renderer> renderer = GetSingleRender();
    if (!renderer) return;
    if (!mRawMats) mRawMats = renderer->GetSharedMaterials();
    if (mCurrentMats) return;

    // Just the first slot decides. A null further back passes and is carried along by CopyEach.
    if (!HasFirst(*mRawMats)) {
        const std::string first = NameOf(renderer->GetSharedMaterial());
        return BLog::LogError(
            "Model TrySaveRawMats failed, raw material is null. {0}, current material = {1}, shareMaterialLength = "
            "{2}, "
            "shareMaterial[0] = {3}",
            GetVisualInfo(), first, renderer->GetSharedMaterials().size(), first);
    }
    // The copies must be in place before the outline is switched: SwitchOutlinePasses works on
    // GetCurrentMaterials, which would otherwise return the shared materials and change them for
    // other models too.
    SetCurrentMaterials(CopyEach(*mRawMats));
    SwitchOutlinePasses();
}

ModelData::Materials ModelData::GetCurrentMaterials() {
    if (mCurrentMats) return *mCurrentMats;
    const Handle<Renderer> renderer = GetSingleRender();
    return renderer ? renderer->GetSharedMaterials() : Materials();
}

// Unlike GetCurrentMaterials this has a side effect, as the renderer goes over to copies first.
// GetCurrentShaderName comes through here too, so even asking for the name can replace the
// materials.
ModelData::Materials ModelData::GetCopyMaterials() {
    TrySaveRawMats();
    return GetCurrentMaterials();
}

// Does not destroy the set it replaces; ClearCurrentMats does that. Without a single renderer
// nothing is stored either, so mCurrentMats stays in step with what is shown.
void ModelData::SetCurrentMaterials(Materials materials) {
    const Handle<Renderer> renderer = GetSingleRender();
    if (!renderer) return;
    mCurrentMats = materials;
    renderer->SetSharedMaterials(std::move(materials));
}

std::string ModelData::GetCurrentShaderName() {
    const Materials materials = GetCopyMaterials();
    return HasFirst(materials) && materials.front()->GetShader() ? materials.front()->GetShader()->GetName() : "";
}

// The renderer replaces the model's copies by copies of its own, which the model must then go on with.
const ModelData::Materials& ModelData::TakeOwnMaterials(Renderer& renderer) {
    const Materials& own = renderer.GetOwnMaterials();
    if (mCurrentMats && GetSingleRender().Get() == &renderer) mCurrentMats = own;
    return own;
}

// Gives the materials that a caller may change at will. Null slots are left out.
ModelData::Materials ModelData::GetMaterials() {
    Materials materials;
    if (IsSkinRenderValid() && mInstance.GetComponent<SkinnedMeshRenderer>()) {
        // Must run before TakeOwnMaterials, which changes what the renderer holds. The saved
        // shared materials are preferred as the source, since the skin may already show changed
        // copies. SetOriginMat later returns to this set.
        if (!mOriginalMats) mOriginalMats = CopyEach(mRawMats.value_or(mSkin->GetSharedMaterials()));
        AppendLiving(materials, TakeOwnMaterials(*mSkin));
        for (const Ref<Material>& material : materials) {
            // The suffix can pile up when copies are copied again, hence the loop: "body
            // (Instance) (Instance)" becomes "body".
            std::string name = material->GetName();
            while (name.ends_with(kOwnSuffix)) name.resize(name.size() - kOwnSuffix.size());
            material->SetName(std::move(name));
        }
        return materials;
    }

    for (const Handle<Renderer>& renderer : mInstance.Renders()) {
        if (renderer) AppendLiving(materials, TakeOwnMaterials(*renderer));
    }
    // The renderers now hold materials of their own, so the object no longer looks like a fresh
    // one from its template and must not be reused for another model.
    mFlags.mCanCacheInstance = false;
    return materials;
}

// Leaves the renderer untouched, so a caller that goes on using it has to give it other materials
// next, as RestoreMaterials does.
void ModelData::ClearCurrentMats() {
    if (!mCurrentMats) return;
    for (const Ref<Material>& material : *mCurrentMats) ferro::Destroy(material);
    mCurrentMats.reset();
}

// True means that the saved set is shown and mCurrentMats is empty. A set that was never saved
// fails silently; one whose first material is null is logged, and the current copies then stay.
bool ModelData::RestoreMaterials(const std::optional<Materials>& materials, std::string_view failure) {
    const Handle<Renderer> renderer = GetSingleRender();
    if (!renderer) return false;
    // Runs even when there is nothing to restore. It empties the renderer's block but not
    // mMatPropertyBlock, so the next SetRenderPropertyBlock applies the values gathered there
    // again.
    renderer->SetPropertyBlock({});
    if (!materials) return false;
    if (!HasFirst(*materials)) {
        BLog::LogError(failure, GetVisualInfo(), NameOf(renderer->GetSharedMaterial()));
        return false;
    }
    ClearCurrentMats();
    renderer->SetSharedMaterials(*materials);
    return true;
}

bool ModelData::RestoreRawMats() {
    return RestoreMaterials(mRawMats,
                            "Model SetNormalEffect failed. raw material is null. {0}, current material = {1}");
}

void ModelData::SetNormalEffect() {
    // The shared materials show the outline as all models have it by default. Without fresh copies, the end of a rim
    // flash, or a script taking a dissolve off, would bring back an outline that the scripts had switched off.
    if (RestoreRawMats() && mFlags.mOpenOutline == CommonConst::CloseModelOutLine) TrySaveRawMats();
}

void ModelData::SetOriginMat() {
    RestoreMaterials(mOriginalMats,
                     "Model SetOriginMat failed. OriginMat material is null. {0}, current material = {1}");
}

void ModelData::SetRenderPropertyBlock() {
    if (const Handle<Renderer> renderer = GetSingleRender()) renderer->SetPropertyBlock(mMatPropertyBlock);
}

// Reads shared materials, so that merely asking creates no copies. With a skin the mesh renderers
// are not looked at.
bool ModelData::MaterialHasProperty(PropertyId id) {
    if (!IsInstanceObjValid()) return false;
    if (mSkin) return AnyHasProperty(mSkin, id);
    return std::ranges::any_of(mInstance.MeshRenders(),
                               [id](Handle<Renderer> renderer) { return AnyHasProperty(renderer, id); });
}

ModelData::Materials ModelData::TakeMeshMaterials() {
    Materials materials;
    if (!IsInstanceObjValid()) return materials;
    for (const Handle<MeshRenderer>& renderer : mInstance.MeshRenders()) {
        if (renderer) AppendLiving(materials, TakeOwnMaterials(*renderer));
    }
    mFlags.mCanCacheInstance = false;
    return materials;
}

// For a valid skin these are the model's copies. If none could be made the list is empty, and the
// callers' loops then change nothing.
ModelData::Materials ModelData::TakeMaterialsToChange() {
    if (!IsSkinRenderValid()) return TakeMeshMaterials();
    TrySaveRawMats();
    Materials materials;
    if (mCurrentMats) AppendLiving(materials, *mCurrentMats);
    return materials;
}

void ModelData::ChangeMaterialTexture(PropertyId id, Ref<Texture> texture) {
    if (IsSkinRenderValid()) {
        // The block gathers values: a texture set earlier under another id is sent along again
        // with this one.
        mMatPropertyBlock.SetTexture(id, std::move(texture));
        return SetRenderPropertyBlock();
    }
    for (const Ref<Material>& material : TakeMeshMaterials()) material->SetTexture(id, texture);
}

void ModelData::ChangeMaterialVector(PropertyId id, Vector4 value) {
    if (IsSkinRenderValid()) {
        mMatPropertyBlock.SetVector(id, value);
        return SetRenderPropertyBlock();
    }
    for (const Ref<Material>& material : TakeMeshMaterials()) material->SetVector(id, value);
}

void ModelData::ChangeMaterialShader(Ref<Shader> shader) {
    for (const Ref<Material>& material : TakeMaterialsToChange()) {
        WXHelper::AutoSetMatShadowPass(material.Get(), shader.Get());
        material->SetShader(shader);
    }
}

void ModelData::ChangeMaterialAlpha(float alpha) {
    for (const Ref<Material>& material : TakeMaterialsToChange()) {
        // The shader is replaced first, so the colour property is looked for in the transparent
        // shader, the one that will use it.
        material->SetShader(ShaderManager::GetInstance().GetTransparentVersion(material->GetShader()));
        if (material->HasProperty(ShaderManager::ColorId))
            material->SetMainColor(material->GetMainColor().WithAlpha(alpha));
    }
}

// The state that differs from the default needs copies, while the default one may go straight to
// the shared materials. If CloseModelOutLine is true, OpenOutLinePass(true) copies first and
// OpenOutLinePass(false) does not. Where no copies could be made, the differing state is just
// remembered in the flag.
void ModelData::OpenOutLinePass(bool flag) {
    mFlags.mOpenOutline = flag;
    // The shared materials may only be put into the state that all models have by default.
    const bool isDefault = flag != CommonConst::CloseModelOutLine;
    if (!isDefault) TrySaveRawMats();
    if (isDefault || mCurrentMats) SwitchOutlinePasses();
}

void ModelData::CloseOutLinePass() {
    if (CommonConst::CloseModelOutLine) OpenOutLinePass(false);
}

void ModelData::SwitchOutlinePasses() {
    for (const Ref<Material>& material : GetCurrentMaterials()) {
        // The pass is found by its name but switched by its light mode. A match at index 0 does
        // not count, so a material whose first pass bears the name is left alone.
        if (material && material->FindPass(kOutlinePass) > 0)
            material->SetPassesEnabled(kOutlineLightMode, mFlags.mOpenOutline);
    }
}

}  // namespace ferro
