#pragma once

#include "ui/toolkit/UIBasicSprite.h"

namespace ferro {

/// Shows a part of a texture that is in no atlas. It loads nothing: a layout gives it what it draws with.
class UI2DSprite final : public UIBasicSprite {
    FERRO_OBJECT(UI2DSprite, UIBasicSprite);

public:
    Ref<Material> GetMaterial() const override { return mMaterial; }
    Ref<Texture> GetMainTexture() const override { return mTexture; }
    /// The material's, or without one the default shader.
    Ref<Shader> GetShader() const override;
    Vector4 GetBorder() const override { return mBorder; }

private:
    Rect GetPixels() const;
    std::optional<Vector2> GetNaturalSize() const override;
    void OnFill(UIGeometry& geometry) override;

    Ref<Texture> mTexture;
    std::optional<Rect> mRect;  ///< In pixels from the top left; none for the whole texture.
    Vector4 mBorder;
    Ref<Material> mMaterial;
    mutable Ref<Shader> mDefaultShader;
};

}  // namespace ferro
