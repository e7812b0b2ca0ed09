/*
 * Loads a dissolve material, puts a copy of it into each material slot of a model and steps the
 * dissolve value until it passes the end. SetArg only stores the values and starts the load; Dress
 * enables the component once the material is there, and OnFrame does the stepping.
 */
#include "models/looks/DynamicDisslove.h"

#include "assets/loaders/AsyncResLoader.h"
#include "assets/shaders/ShaderManager.h"
#include "models/ModelData.h"
#include "platform/engine/scene/Describe.h"

namespace ferro {

FERRO_DESCRIBE(DynamicDisslove) {}

void DynamicDisslove::SetArg(ModelData& model, float speed, float startValue, float endValue, Vector4 zeroPos,
                             std::string_view matBundlePath, LuaFunction callBack) {
    modelData = model;
    luaCallback = std::move(callBack);
    dissloveSpeed = speed;
    curDisslove = startValue;
    endDisslove = endValue;

    const auto onLoaded = [self = Handle(this), request = ++mRequest, zeroPos](const Ref<Material>& loaded) {
        // The answer may come after this component has gone, or after the dissolve was ended or
        // replaced: following two calls of SetArg, the answer to request 1 finds 2 and is dropped.
        if (self && self->mRequest == request && self->modelData) self->Dress(loaded, zeroPos);
    };
    AsyncResLoader::LoadMatFromBundle(matBundlePath, onLoaded);
}

void DynamicDisslove::Dress(const Ref<Material>& loaded, Vector4 zeroPos) {
    SetEnabled(bool(loaded));
    if (!loaded) return Clear();

    ModelData::Materials materials = modelData->GetCopyMaterials();
    for (Ref<Material>& material : materials) {
        // The copy keeps the texture of the material it replaces, so the model's own skin is what
        // dissolves.
        const Ref<Texture> skin = material ? material->GetMainTexture() : nullptr;
        material = loaded->Copy();
        material->SetMainTexture(skin);
        material->SetFloat(ShaderManager::DissloveId, curDisslove);
        material->SetVector(ShaderManager::ZeroPosId, zeroPos);
    }
    modelData->SetCurrentMaterials(std::move(materials));
}

void DynamicDisslove::OnFrame() {
    if (!modelData) return;
    // From 0 to 1 in steps of 0.25, the fifth frame gives 1.25 and ends it. 1 itself is not yet
    // past the end, and the overshoot is not written to the model.
    curDisslove += dissloveSpeed;
    if (IsFinished()) {
        // Disabled first, since the callback may start the next dissolve.
        const LuaFunction callback = luaCallback;
        // Disabling runs Clear through OnDisable, which empties luaCallback; hence the copy taken
        // above.
        SetEnabled(false);
        callback();
        return;
    }
    modelData->GetRenderPropertyBlock().SetFloat(ShaderManager::DissloveId, curDisslove);
    modelData->SetRenderPropertyBlock();
}

void DynamicDisslove::Clear() {
    modelData = nullptr;
    luaCallback = nullptr;
}

}  // namespace ferro
