// The label's geometry, its effects and its material.

#include "platform/engine/base/Text.h"
#include "platform/engine/render/Camera.h"
#include "ui/toolkit/UIDrawCall.h"
#include "ui/toolkit/UILabel.h"
#include "ui/toolkit/UILabelSDFExt.h"

namespace ferro {
namespace {

using Effect = UILabel::Effect;

/// The copies that make an outline lie evenly on a circle.
struct OutlineRing {
    Effect style;
    int copies;
    float firstAngle;
};

constexpr OutlineRing kOutlineRings[] = {{Effect::Outline, 4, 45},
                                         {Effect::Outline8, 8, 0},
                                         {Effect::Outline16, 16, 0},
                                         {Effect::Outline32, 32, 0},
                                         {Effect::OutlineAndShadow, 16, 0}};

bool IsPlainOutline(Effect style) {
    return style >= Effect::Outline && style <= Effect::Outline32;
}

bool HasShadow(Effect style) {
    return style == Effect::Shadow || style == Effect::OutlineAndShadow;
}

float GetOutLineThickness(const UILabel& label) {
    if (IsPlainOutline(label.GetEffectStyle())) return UILabelSDFExt::Default_OutlineWidth;
    return label.GetEffectStyle() == Effect::OutlineAndShadow ? label.GetEffectOutlineDilate() : 0;
}

/// Appends the last `count` vertices once more, and turns the earlier ones into their shadow.
void ApplyShadow(UIGeometry& geometry, int count, Vector2 offset, Color color) {
    const ExtraChannels channels = geometry.channels;
    const int end = geometry.verts.size();
    for (int i = end - count; i < end; ++i) {
        geometry.verts.Add(geometry.verts[i]);
        geometry.uvs.Add(geometry.uvs[i]);
        geometry.cols.Add(geometry.cols[i]);
        if (channels.requireUV2) geometry.uv2s.Add(geometry.uv2s[i]);
        if (channels.requireUV3) geometry.uv3s.Add(geometry.uv3s[i]);
        if (channels.requireNormal) geometry.norms.Add(geometry.norms[i]);
        if (channels.requireTangent) geometry.tans.Add(geometry.tans[i]);

        geometry.verts[i] += Vector3(offset, 0);
        // The vertex's alpha holds the label's, and that of a colour code or a letter tween.
        geometry.cols[i] = Color32::From(color.WithAlpha(color.a * geometry.cols[i].ToColor().a));
    }
}

/// Grows the quad at `first`, whose corners run top left, bottom left, bottom right, top right, to hold its outline.
void GrowForOutline(UIGeometry& geometry, int first, float dilate, Color color, bool gradient) {
    constexpr Vector2 kOutwards[] = {{-1, 1}, {-1, -1}, {1, -1}, {1, 1}};
    const Vector3* const corners = &geometry.verts[first];
    const Vector2 size(glm::distance(corners[2], corners[1]), glm::distance(corners[3], corners[2]));
    const Vector2 growth = dilate / glm::max(size, Vector2(1e-3f));
    const Vector2 uvSize = geometry.uvs[first + 3] - geometry.uvs[first + 1];
    const Vector2 uvCentre = geometry.uvs[first + 1] + uvSize / 2.f;
    const Color rise = (geometry.cols[first].ToColor() - geometry.cols[first + 1].ToColor()) * growth.y;
    for (int corner = 0; corner < 4; ++corner) {
        const int i = first + corner;
        geometry.verts[i] += Vector3(kOutwards[corner] * dilate, 0);
        geometry.uvs[i] += kOutwards[corner] * uvSize * growth;
        geometry.uv2s[i] = uvCentre;
        geometry.uv3s[i] = uvSize;
        if (gradient) geometry.cols[i] = Color32::From(geometry.cols[i].ToColor() + rise * kOutwards[corner].y);
        geometry.tans[i] = color.ToVector();
        geometry.norms[i] = Vector3(uvSize * growth, geometry.norms[i].z);
    }
}

}  // namespace

ExtraChannels UILabel::GetExtraChannels() const {
    const bool outline = IsOutlineUseShaderAvailable();
    const bool effects = outline || (sdfFont && sdfFont->IsUsingSDF() && !useArtFont);
    return {.requireUV2 = effects, .requireUV3 = outline, .requireNormal = effects, .requireTangent = effects};
}

bool UILabel::PrintsDistanceFields() const {
    return mBitmapFont && mBitmapFont->IsUsingSDF() && !useArtFont;
}

void UILabel::OnFill(UIGeometry& geometry) {
    const TextLayout& layout = GetLayout();
    WexoText printer = MakePrinter(mFinalFontSize);
    printer.tint = GetDrawingColor();
    printer.gradient = mApplyGradient;
    printer.gradientTop = mGradientTop;
    printer.gradientBottom = mGradientBottom;
    if (mEffectStyle != Effect::None) printer.effectColor = mEffectColor;

    const bool distanceFields = PrintsDistanceFields();
    Ref<Material> material = distanceFields ? GenUILabelMatOutlineUnderlay(mFontName, printer.effectArgs) : nullptr;
    printer.curSDFMat = material.Get();
    printer.orthographic = !UIHelper::uiCamera || UIHelper::uiCamera->orthographic;
    printer.Print(layout, GetTextOrigin(), geometry, mLetterStarts);
    onPrinted.Emit(geometry);
    PostFill(geometry);
    if (!geometry.IsWellFormed() || (mBitmapFont && mBitmapFont->HasPackedShader())) return;

    if (mEffectStyle == Effect::None) {
        material = nullptr;
    } else if (!distanceFields && !useArtFont) {
        material = ApplyEffect(geometry);
    }
    UseEffectMaterial(std::move(material));
    UpdateDrawCallMaterial();
}

// Answers the material that the effect needs, if the font's own will not do.
Ref<Material> UILabel::ApplyEffect(UIGeometry& geometry) const {
    const int count = geometry.verts.size();
    const float dilate = GetEffectOutlineDilate();
    if (mEffectStyle == Effect::Shadow) {
        geometry.Reserve(2 * count);
        ApplyShadow(geometry, count, {mEffectUnderlayDilate, -mEffectUnderlayDilate}, mEffectColor);
        return {};
    }
    if (IsPlainOutline(mEffectStyle) && mTrueTypeFont && geometry.channels.requireUV3) {
        for (int first = 0; first < count; first += 4)
            GrowForOutline(geometry, first, dilate, mEffectColor, mApplyGradient);
        return GetOutlineMaterial();
    }
    const auto ring = std::ranges::find(kOutlineRings, mEffectStyle, &OutlineRing::style);
    if (ring == std::end(kOutlineRings) || !(dilate > 0) || mEffectColor.a <= 0) return {};
    geometry.Reserve((ring->copies + 1) * count);
    for (int i = 0; i < ring->copies; ++i) {
        const float angle = glm::radians(ring->firstAngle + i * 360.f / ring->copies);
        ApplyShadow(geometry, count, Vector2(std::cos(angle), std::sin(angle)) * dilate, mEffectColor);
    }
    return {};
}

// The panel notices a material that no longer suits the draw call, so this need not rebind.
void UILabel::UseEffectMaterial(Ref<Material> material) {
    if (GetExtraChannels().requireUV2) mMaterial = nullptr;
    // All distance-field materials of a font draw alike: leaving the shared one would only split the draw call.
    if (!mSharesMaterial) mEffectMaterial = std::move(material);
}

Ref<Material> UILabel::GenUILabelMatOutlineUnderlay(std::string_view fontName, Vector4& args) const {
    const Vector3 noShadow(UILabelSDFExt::Default_UnderlayOffsetX, UILabelSDFExt::Default_UnderlayOffsetY, 0);
    args = {HasShadow(mEffectStyle) ? Vector3(mEffectDistance, mEffectUnderlayDilate) : noShadow,
            GetOutLineThickness(*this)};
    return GetPooledMaterial(fontName);
}

// For shaders of the game's own; the built-in ones take these values from the vertices.
void UILabel::UpdateDrawCallMaterial() const {
    const Handle<UIDrawCall> drawCall = GetDrawCall();
    if (!drawCall || !drawCall->GetDynamicMaterial()) return;
    Material& material = *drawCall->GetDynamicMaterial();
    const bool shadow = HasShadow(mEffectStyle),
               outline = mEffectStyle != Effect::None && mEffectStyle != Effect::Shadow;
    material.SetFloat("_OutlineWidth", GetOutLineThickness(*this));
    material.SetColor("_OutlineColor", outline ? mEffectColor : Color::Clear());
    material.SetFloat("_UnderlayOffsetX", shadow ? mEffectDistance.x : UILabelSDFExt::Default_UnderlayOffsetX);
    material.SetFloat("_UnderlayOffsetY", shadow ? mEffectDistance.y : UILabelSDFExt::Default_UnderlayOffsetY);
    material.SetColor("_UnderlayColor", shadow ? mEffectColor : Color::Clear());
    material.SetFloat("_UnderlayDilate", shadow ? mEffectUnderlayDilate : UILabelSDFExt::Default_UnderlayDilate);
}

Ref<Material> UILabel::GetMaterial() const {
    if (mMaterial) return mMaterial;
    if (mEffectMaterial) return mEffectMaterial;
    if (mBitmapFont) return mBitmapFont->GetMaterial();
    return mTrueTypeFont ? mTrueTypeFont->GetMaterial() : nullptr;
}

void UILabel::SetMaterial(Ref<Material> material) {
    if (material == mMaterial) return;
    mMaterial = std::move(material);
    RebindPanel();
}

bool UILabel::CanMergeDc(const UIWidget& other) const {
    const Ref<Shader> shader = GetShader();
    if (!other.Is<UILabel>() || !shader || ToLower(shader->GetName()).find("sdf") == std::string::npos) {
        return Base::CanMergeDc(other);
    }
    const auto& label = static_cast<const UILabel&>(other);
    return label.mFontName == mFontName && label.bUseBitmapFont == bUseBitmapFont && label.mBitmapFont == mBitmapFont;
}

void UILabel::OnMerged(const UIWidget& host) {
    if (!PrintsDistanceFields()) return;
    mEffectMaterial = host.GetMaterial();
    mSharesMaterial = true;
}

}  // namespace ferro
