#pragma once

#include "platform/engine/render/Shader.h"

namespace ferro {

/// A shader with values for it. Values stay when the shader is exchanged. Without a shader it draws nothing.
class Material final : public Asset {
    FERRO_OBJECT(Material, Asset);

public:
    /// Queues up to this one are opaque: they are drawn first and not sorted by distance.
    static constexpr int kLastOpaqueQueue = 2500;
    static constexpr int kTransparentQueue = 3000;

    /// It is named after the shader.
    explicit Material(Ref<Shader> shader = {});

    /// A new material with the same name, shader and settings.
    Ref<Material> Copy() const;
    Ref<Asset> Clone() const override { return Copy(); }
    /// Takes values, keywords and queue; the shader stays.
    void CopyPropertiesFrom(const Material& other);

    const Ref<Shader>& GetShader() const { return mShader; }
    void SetShader(Ref<Shader> shader) { mShader = std::move(shader); }
    /// Whether the shader declares it.
    bool HasProperty(PropertyId id) const;

    void SetFloat(PropertyId id, float value) { mValues.SetFloat(id, value); }
    void SetInt(PropertyId id, int value) { mValues.SetInt(id, value); }
    void SetVector(PropertyId id, Vector4 value) { mValues.SetVector(id, value); }
    void SetColor(PropertyId id, Color value) { mValues.SetColor(id, value); }
    void SetMatrix(PropertyId id, const Matrix4x4& value) { mValues.SetMatrix(id, value); }
    void SetTexture(PropertyId id, Ref<Texture> texture) { mValues.SetTexture(id, std::move(texture)); }
    void SetTextureScale(PropertyId id, Vector2 scale);
    void SetTextureOffset(PropertyId id, Vector2 offset);

    /// What was set, or else the shader's default, or else zero.
    float GetFloat(PropertyId id) const { return GetVector(id).x; }
    int GetInt(PropertyId id) const;
    Vector4 GetVector(PropertyId id) const;
    Color GetColor(PropertyId id) const;
    /// The identity when it is not set.
    Matrix4x4 GetMatrix(PropertyId id) const;
    Ref<Texture> GetTexture(PropertyId id) const { return mValues.FindTexture(id); }
    Vector2 GetTextureScale(PropertyId id) const;
    Vector2 GetTextureOffset(PropertyId id) const;
    const PropertyBlock& GetValues() const { return mValues; }

    Ref<Texture> GetMainTexture() const { return GetTexture(kMainTextureId); }
    void SetMainTexture(Ref<Texture> texture) { SetTexture(kMainTextureId, std::move(texture)); }
    Color GetMainColor() const { return GetColor(kColorId); }
    void SetMainColor(Color color) { SetColor(kColorId, color); }

    void SetKeyword(PropertyId keyword, bool enabled) { mKeywords.Set(keyword, enabled); }
    bool IsKeywordEnabled(PropertyId keyword) const { return mKeywords.Contains(keyword); }
    const NameSet& GetKeywords() const { return mKeywords; }

    /// Lower queues are drawn first. A negative one stands for the shader's.
    int GetRenderQueue() const;
    void SetRenderQueue(int queue) { mRenderQueue = queue; }

    /// The position of the shader's pass of that name, in any letter case; -1 without one.
    int FindPass(std::string_view name) const;
    /// Switches all passes of that light mode.
    void SetPassesEnabled(PropertyId lightMode, bool enabled) { mDisabledLightModes.Set(lightMode, !enabled); }
    bool ArePassesEnabled(PropertyId lightMode) const { return !mDisabledLightModes.Contains(lightMode); }

private:
    friend class Renderer;

    Vector4 GetTiling(PropertyId texture) const;

    Ref<Shader> mShader;
    PropertyBlock mValues;
    NameSet mKeywords;
    NameSet mDisabledLightModes;
    int mRenderQueue = -1;
    int32_t mOwnerId = 0;  ///< The renderer that made this copy for itself.
};

}  // namespace ferro
