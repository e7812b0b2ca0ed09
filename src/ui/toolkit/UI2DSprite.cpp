/*
 * Draws a rectangle of a standalone texture by handing its pixels to the base class, which does
 * the layout and the filling. Without a texture it has no natural size and adds no geometry.
 */
#include "ui/toolkit/UI2DSprite.h"

#include "assets/ResCommon.h"
#include "platform/engine/scene/Describe.h"
#include "ui/toolkit/WexoMath.h"

namespace ferro {

FERRO_DESCRIBE(UI2DSprite) {
    type.Field<&UI2DSprite::mTexture>("texture")
        .Field<&UI2DSprite::mRect>("rect")
        .Field<&UI2DSprite::mBorder>("border")
        .Field<&UI2DSprite::mMaterial>("material");
}

Ref<Shader> UI2DSprite::GetShader() const {
    if (mMaterial) return mMaterial->GetShader();
    if (!mDefaultShader) mDefaultShader = ResCommon::instance().findShader(kDefaultShader);
    return mDefaultShader;
}

Rect UI2DSprite::GetPixels() const {
    // The texture must be set even when a rectangle is given, because the fallback is evaluated
    // either way. Both callers test it first.
    return mRect.value_or(
        Rect(0, 0, WexoMath::ToAuthoredSize(mTexture->GetWidth()), WexoMath::ToAuthoredSize(mTexture->GetHeight())));
}

std::optional<Vector2> UI2DSprite::GetNaturalSize() const {
    return mTexture ? std::optional(Vector2(GetPixels().width, GetPixels().height)) : std::nullopt;
}

void UI2DSprite::OnFill(UIGeometry& geometry) {
    if (mTexture) FillFromPixels(geometry, GetPixels());
}

}  // namespace ferro
