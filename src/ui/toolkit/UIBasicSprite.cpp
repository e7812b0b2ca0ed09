/*
 * Works out where a picture lies within its widget and which way it is drawn, then hands both to a
 * SpritePainter. The rectangle comes from the pivot and size, shrinks by the padding and is then
 * cut to the draw region. Subclasses supply the texture, the border, the padding and the natural
 * size, and start drawing through FillFromPixels or Fill. Flipping swaps texture coordinates,
 * border and padding, while the rectangle itself keeps its direction. Widgets in a window group
 * also report from here that their picture is ready.
 */
#include "ui/toolkit/UIBasicSprite.h"

#include "assets/ResCommon.h"
#include "core/BLog.h"
#include "platform/engine/scene/Describe.h"
#include "ui/toolkit/SpritePainter.h"
#include "ui/toolkit/WexoMath.h"

namespace ferro {
namespace {

Vector4 EdgesOf(Rect rect) {
    return {rect.GetXMin(), rect.GetYMin(), rect.GetXMax(), rect.GetYMax()};
}

Vector2 SumOfOpposites(Vector4 edges) {
    return {edges.x + edges.z, edges.y + edges.w};
}

}  // namespace

FERRO_DESCRIBE(UIBasicSprite) {
    type.Field<&UIBasicSprite::mType>("spriteType")
        .Field<&UIBasicSprite::mFlip>("flip")
        .Field<&UIBasicSprite::mFillDirection>("fillDirection")
        .Field<&UIBasicSprite::mFillAmount>("fillAmount")
        .Field<&UIBasicSprite::mInvert>("invert")
        .Field<&UIBasicSprite::centerType>("centerType")
        .Field<&UIBasicSprite::leftType>("leftType")
        .Field<&UIBasicSprite::rightType>("rightType")
        .Field<&UIBasicSprite::bottomType>("bottomType")
        .Field<&UIBasicSprite::topType>("topType");
}

Vector4 UIBasicSprite::Flipped(Vector4 edges) const {
    // Swapping opposite edges mirrors whatever they describe: texture edges 0.2 and 0.6 become 0.6
    // and 0.2, so the picture runs backwards.
    if (mFlip == Flip::Horizontally || mFlip == Flip::Both) std::swap(edges.x, edges.z);
    if (mFlip == Flip::Vertically || mFlip == Flip::Both) std::swap(edges.y, edges.w);
    return edges;
}

Vector2 UIBasicSprite::GetUnstretchedSize() const {
    // Other types can shrink freely, so they add nothing to the widget's own minimum. With borders
    // of 10 and 12, a pixel size of 2 and paddings of 3 and 1 the width is 44 + 4 = 48.
    return IsSliced() ? SumOfOpposites(GetBorder() * GetPixelSize() + GetPadding()) : Vector2();
}

int UIBasicSprite::GetMinWidth() const {
    return std::max(UIWidget::GetMinWidth(), RoundToInt(GetUnstretchedSize().x));
}

int UIBasicSprite::GetMinHeight() const {
    return std::max(UIWidget::GetMinHeight(), RoundToInt(GetUnstretchedSize().y));
}

Vector4 UIBasicSprite::GetPictureEdges() const {
    const Vector2 size(mWidth, mHeight);
    // The origin is the pivot: a width of 100 with a pivot of 0.5 runs from -50 to 50.
    const Vector2 min = -GetPivotOffset() * size;
    Vector4 padding = mType == Type::Tiled ? Vector4() : Flipped(GetPadding());
    // A stretched picture stretches its padding too: 5 units on a natural width of 50 become 10 on
    // a widget of 100. A sliced one keeps its padding unscaled. The lower bound of 1 prevents a
    // division by zero.
    if (!IsSliced() && padding != Vector4()) {
        const Vector2 stretch = size / glm::max(GetNaturalSize().value_or(size), Vector2(1));
        padding *= Vector4(stretch, stretch);
    }
    // The signs move all four edges inwards.
    return Vector4(min, min + size) + padding * Vector4(1, 1, -1, -1);
}

Vector4 UIBasicSprite::GetDrawingDimensions() const {
    const Vector4 edges = GetPictureEdges();
    const Vector4 region = GetDrawRegion();
    // However small the region, a sliced picture keeps room for its border.
    const Vector2 size(edges.z - edges.x, edges.w - edges.y);
    // Only the part beyond the border follows the region. For edges 0 and 100 with borders of 20
    // in total, 80 is free, and a region from 0.25 to 0.75 gives 20 to 80. An empty region at 0
    // still leaves a width of 20.
    const Vector2 kept = IsSliced() ? SumOfOpposites(GetBorder()) * GetPixelSize() : Vector2();
    const Vector2 free = glm::max(size - kept, Vector2());
    return edges + Vector4(free, free) * (region - Vector4(0, 0, 1, 1));
}

void UIBasicSprite::MakePixelPerfect() {
    UIWidget::MakePixelPerfect();
    const std::optional<Vector2> size = GetNaturalSize();
    // The natural size would undo the chosen size of a picture that is meant to repeat or to
    // stretch between its borders.
    if (!size || mType == Type::Tiled || (IsSliced() && GetBorder() != Vector4())) return;
    SetWidth(RoundToInt(size->x));
    SetHeight(RoundToInt(size->y));
}

void UIBasicSprite::CheckNeedOpenWindow() {
    const auto& report = ResCommon::instance().checkWindowOpen;
    if (UIHelper::openWindowSyn && groupIndex >= 0 && report) report(groupIndex);
}

void UIBasicSprite::LeaveWindowGroup() {
    // The report needs the group's index, so it has to come before the index is cleared.
    CheckNeedOpenWindow();
    groupIndex = -1;
}

// A stand-by picture has nothing in common with the size of the real one, so it is not repeated.
UIBasicSprite::Type UIBasicSprite::ChooseFill(const Ref<Texture>& texture) const {
    // `mType` itself is left alone, so the chosen type applies again at the first fill with
    // another texture.
    if (mType != Type::Tiled && mType != Type::Advanced) return mType;
    if (UIHelper::getDefaultIconTexture && UIHelper::getDefaultIconTexture() == texture) {
        BLog::Log("{0} is using DefaultIconTexture, use SimpleFill", GetName());
        return Type::Simple;
    }
    if (UIHelper::getDefaultAtlasTexture && UIHelper::getDefaultAtlasTexture() == texture) {
        BLog::Log("{0} is using DefaultAtlasTexture, use SimpleFill", GetName());
        return Type::Simple;
    }
    return mType;
}

Color32 UIBasicSprite::GetVertexColor() const {
    const Color color = GetDrawingColor();
    const Ref<Shader> shader = GetShader();
    const bool premultiplied = shader && shader->GetName().find("Premultiplied") != std::string::npos;
    // A premultiplied shader expects colours already scaled by alpha: white at 0.5 becomes 0.5 in
    // every channel. Alpha is set again so that it is not scaled itself.
    return Color32::From(premultiplied ? (color * color.a).WithAlpha(color.a) : color);
}

void UIBasicSprite::FillFromPixels(UIGeometry& geometry, Rect pixels) {
    const Ref<Texture> texture = GetMainTexture();
    if (!texture) return;
    const Vector4 border = GetBorder();
    // Pixels count downwards from the top, so the top border, `w`, is added to y and the bottom
    // one is taken off the far edge. Pixels at (10, 20) sized 50 by 40, with borders left 5,
    // bottom 6, right 7 and top 8, leave (15, 28) to (53, 54).
    const Rect inner = Rect::FromEdges(pixels.x + border.x, pixels.y + border.w, pixels.GetXMax() - border.z,
                                       pixels.GetYMax() - border.y);
    const int width = texture->GetWidth(), height = texture->GetHeight();
    Fill(geometry, WexoMath::ConvertToTexCoords(pixels, width, height, true),
         WexoMath::ConvertToTexCoords(inner, width, height, true));
    // Runs after the quads have been added, and not at all without a texture.
    PostFill(geometry);
}

void UIBasicSprite::Fill(UIGeometry& geometry, Rect outer, Rect inner) {
    const Ref<Texture> texture = GetMainTexture();
    if (!texture) return;
    const Vector2 authored(WexoMath::ToAuthoredSize(texture->GetWidth()),
                           WexoMath::ToAuthoredSize(texture->GetHeight()));
    // A tile has the size of the inner part in units: a quarter of a texture authored 256 wide, at
    // a pixel size of 2, is 128 wide.
    const SpritePainter painter{.geometry = geometry,
                                .edges = GetDrawingDimensions(),
                                .outerUv = Flipped(EdgesOf(outer)),
                                .innerUv = Flipped(EdgesOf(inner)),
                                .border = Flipped(GetBorder()) * GetPixelSize(),
                                .tileSize = glm::abs(Vector2(inner.width, inner.height)) * authored * GetPixelSize(),
                                .color = GetVertexColor()};
    const bool hasBorder = painter.border != Vector4();

    switch (ChooseFill(texture)) {
        case Type::Simple: return painter.Simple();
        case Type::Sliced:
            // Without a border one quad covers the same area, and the choice for the centre is not
            // consulted.
            if (!hasBorder) return painter.Simple();
            return painter.Sliced({centerType == AdvancedType::Invisible ? centerType : AdvancedType::Sliced});
        case Type::Tiled: return painter.Tiled();
        // Clamped again, because a loaded layout writes the field without going through
        // SetFillAmount.
        case Type::Filled: return painter.Filled(mFillDirection, Clamp01(mFillAmount), mInvert);
        case Type::Advanced: return painter.Sliced({centerType, leftType, rightType, bottomType, topType});
        case Type::MirroredSimple: return painter.Mirrored();
    }
}

}  // namespace ferro
