/*
 * Layers a material's own values over the defaults of its shader. GetVector, and through it the
 * getters for floats, integers and colors, looks in the material's block first, then at the
 * property the shader declares, and ends with zero. Setters write to the material alone, which is
 * why exchanging the shader loses nothing. A texture's scale and offset share one vector under an
 * id derived from the texture's.
 */
#include "platform/engine/render/Material.h"

#include "platform/engine/base/Text.h"
#include "platform/engine/scene/Describe.h"

namespace ferro {

FERRO_DESCRIBE(Material) {}

Material::Material(Ref<Shader> shader) : mShader(std::move(shader)) {
    if (mShader) SetName(mShader->GetName());
}

Ref<Material> Material::Copy() const {
    const Ref<Material> copy = MakeAsset<Material>(mShader);
    copy->SetName(GetName());
    copy->CopyPropertiesFrom(*this);
    return copy;
}

// mOwnerId is left out, so copying settings does not change which renderer a material belongs to.
void Material::CopyPropertiesFrom(const Material& other) {
    mValues = other.mValues;
    mKeywords = other.mKeywords;
    mDisabledLightModes = other.mDisabledLightModes;
    mRenderQueue = other.mRenderQueue;
}

bool Material::HasProperty(PropertyId id) const {
    return mShader && mShader->GetSource().FindProperty(id);
}

void Material::SetTextureScale(PropertyId id, Vector2 scale) {
    // The other half of the shared vector is read back first so that it survives. Scale (2, 2) on
    // an untouched texture stores (2, 2, 0, 0).
    SetVector(id.GetTilingId(), {scale, GetTextureOffset(id)});
}

void Material::SetTextureOffset(PropertyId id, Vector2 offset) {
    SetVector(id.GetTilingId(), {GetTextureScale(id), offset});
}

Vector4 Material::GetTiling(PropertyId texture) const {
    const Vector4* tiling = mValues.FindVector(texture.GetTilingId());
    // Without an entry, scale 1 and offset 0 leave texture coordinates as they are. The shader's
    // defaults are not consulted here.
    return tiling ? *tiling : Vector4(1, 1, 0, 0);
}

Vector2 Material::GetTextureScale(PropertyId id) const {
    return Vector2(GetTiling(id));
}

Vector2 Material::GetTextureOffset(PropertyId id) const {
    const Vector4 tiling = GetTiling(id);
    return {tiling.z, tiling.w};
}

int Material::GetInt(PropertyId id) const {
    return ToInteger(GetFloat(id));
}

Vector4 Material::GetVector(PropertyId id) const {
    if (const Vector4* value = mValues.FindVector(id)) return *value;
    const ShaderSource::Property* declared = mShader ? mShader->GetSource().FindProperty(id) : nullptr;
    return declared ? declared->value : Vector4();
}

Color Material::GetColor(PropertyId id) const {
    const Vector4 value = GetVector(id);
    return {value.x, value.y, value.z, value.w};
}

Matrix4x4 Material::GetMatrix(PropertyId id) const {
    const Matrix4x4* value = mValues.FindMatrix(id);
    return value ? *value : Matrix4x4();
}

int Material::GetRenderQueue() const {
    // Zero is a queue like any other; just negative values fall through to the shader's active
    // level.
    if (mRenderQueue >= 0) return mRenderQueue;
    return mShader ? mShader->GetActiveLevel().queue : ShaderSource::kDefaultQueue;
}

int Material::FindPass(std::string_view name) const {
    if (!mShader) return -1;
    // The index counts within the active level, so it holds only while that level stays active.
    // The first match wins.
    for (int index = 0; const ShaderSource::Pass& pass : mShader->GetActiveLevel().passes) {
        if (EqualsIgnoringCase(pass.name, name)) return index;
        ++index;
    }
    return -1;
}

}  // namespace ferro
