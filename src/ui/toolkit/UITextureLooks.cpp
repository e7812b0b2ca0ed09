/*
 * Decides what a UITexture is drawn with, and makes its gray and blurred variants. The plain
 * picture is mTexture or, failing that, the material's; gray replaces it by a material of its own
 * and blur by a shrunken, smeared copy. A new texture, material or shader ends in RebindPanel, so
 * that the widget gets a draw call that suits it. InitBlur gives up the source, so turning blur
 * off sets dirty to have the icon fetched anew. When both looks are on, the gray material is made
 * from the blurred copy.
 */
#include <numbers>

#include "assets/ResCommon.h"
#include "assets/shaders/ShaderManager.h"
#include "platform/engine/render/Graphics.h"
#include "ui/atlas/UIDynamicAtlas.h"
#include "ui/toolkit/UIDrawCall.h"
#include "ui/toolkit/UITexture.h"

namespace ferro {
namespace {

const PropertyId kBlurParameterId = "_Parameter";
const PropertyId kShrinkKeyword = "SHRINK";
const PropertyId kAlphaOffsetId = "_AlphaOffset";
constexpr Rect kWholeTexture{0, 0, 1, 1};

/// More than any texture can be halved, and more rounds than show.
constexpr int kMostHalvings = 16;
constexpr int kMostBlurRounds = 32;

Ref<Shader> FindShader(std::string_view name) {
    return ResCommon::instance().findShader(name);
}

Ref<Shader> FindGrayVariant(const Ref<Shader>& shader) {
    return shader ? FindShader(shader->GetName() + "_Gray") : nullptr;
}

bool NameContains(const Object* object, std::string_view part) {
    return object && object->GetName().find(part) != std::string::npos;
}

/// Only the region of the source is copied, given in texture coordinates: a packed texture holds many pictures.
Ref<RenderTexture> Shrink(const Ref<Texture>& source, Rect region, const Ref<Material>& blur, int power, float radius) {
    const int width = RoundToInt(source->GetWidth() * region.width);
    const int height = RoundToInt(source->GetHeight() * region.height);
    const Ref<RenderTexture> copy =
        MakeAsset<RenderTexture>(RenderTextureDescription{std::max(width >> power, 1), std::max(height >> power, 1)});
    if (power == 0 && region == kWholeTexture) {
        Graphics::Blit(source, copy);
        return copy;
    }
    // Without halvings, the four taps fall on one point and copy it.
    if (power > 0) source->SetFilter(FilterMode::Bilinear);
    // The distance shrinks along with the copy: radius 5 at power 2 gives 5 / 4 = 1.25.
    const float spread = power > 0 ? radius / (1 << power) : 0;
    blur->SetVector(kBlurParameterId, {spread, -spread, 0, 0});
    blur->SetTextureScale(kMainTextureId, {region.width, region.height});
    blur->SetTextureOffset(kMainTextureId, {region.x, region.y});
    blur->SetKeyword(kShrinkKeyword, true);
    Graphics::Blit(source, copy, blur, 0);
    // Smear goes on with this material and reads the whole of the copy, so keyword, scale and
    // offset are put back.
    blur->SetKeyword(kShrinkKeyword, false);
    blur->SetTextureScale(kMainTextureId, {1, 1});
    blur->SetTextureOffset(kMainTextureId, {0, 0});
    return copy;
}

/// Each round smears along two lines at right angles, three times as far as the round before and turned a little more.
void Smear(const Ref<RenderTexture>& picture, const Ref<Material>& blur, float radius, int rounds) {
    constexpr float kRadiusOfWholeHeight = 300;
    const Ref<RenderTexture> scratch = RenderTexture::GetTemporary(picture->GetDescription());
    scratch->SetFilter(FilterMode::Bilinear);
    // On a picture of 200 by 100 the aspect of 0.5 halves the horizontal part, so that a step
    // covers as many pixels across as it does upwards.
    const float aspect = static_cast<float>(picture->GetHeight()) / picture->GetWidth();
    for (int i = 0; i < rounds; ++i) {
        // The last round has the exponent 0 and so the full radius, however many rounds there are.
        // Radius 5 with 2 rounds gives 5 / 3 / 300 = 0.0056, then 5 / 300 = 0.0167, at angles of 0
        // and 45 degrees.
        const float reach = radius * std::pow(3.f, i + 1 - rounds) / kRadiusOfWholeHeight;
        const float angle = i * std::numbers::pi_v<float> / 2 / rounds;
        const float sine = std::sin(angle) * reach, cosine = std::cos(angle) * reach;
        blur->SetVector(kBlurParameterId, {sine * aspect, cosine, 0, 0});
        // The picture goes to scratch and back, since a texture should not be read while it is
        // drawn into; after each round the result is in picture again.
        Graphics::Blit(picture, scratch, blur, 0);
        blur->SetVector(kBlurParameterId, {cosine * aspect, -sine, 0, 0});
        Graphics::Blit(scratch, picture, blur, 0);
    }
    RenderTexture::ReleaseTemporary(scratch);
}

}  // namespace

Ref<Texture> UITexture::GetSource() const {
    if (mTexture) return mTexture;
    return mMaterial ? mMaterial->GetMainTexture() : nullptr;
}

Ref<Texture> UITexture::GetMainTexture() const {
    if (mGray) return grayMaterial ? grayMaterial->GetMainTexture() : nullptr;
    if (mBlur) return blurTexture;
    return GetSource();
}

Ref<Shader> UITexture::GetShader() const {
    // The two are cached apart, so that turning gray off finds the former shader again.
    Ref<Shader>& shader = mGray ? mGrayShader : mShader;
    if (!shader) shader = FindShader(mGray ? kDefaultGrayShader : kDefaultShader);
    return shader;
}

void UITexture::SetMaterial(Ref<Material> material) {
    if (material == mMaterial) return;
    mShader = nullptr;
    mGrayShader = nullptr;
    mMaterial = std::move(material);
    MarkAsChanged();
    RebindPanel();
}

void UITexture::SetMainTexture(Ref<Texture> texture) {
    if (texture != mTexture) SetTexture(std::move(texture));
}

void UITexture::SetTexture(Ref<Texture> texture) {
    mTexture = std::move(texture);
    // InitGray keeps an existing gray material unless the widget is marked, so the mark has to
    // come first for the new texture to reach it.
    MarkAsChanged();
    mGray ? InitGray() : RebindPanel();
}

void UITexture::SetMainTexAndForceUpdate(Ref<Texture> texture) {
    if (texture == mTexture) return;
    dirty = true;
    SetTexture(std::move(texture));
}

void UITexture::SetShader(Ref<Shader> shader) {
    if (mGray) mGrayShader = FindGrayVariant(shader);
    mShaderName = shader ? shader->GetName() : "";
    mShader = std::move(shader);
    RebindPanel();
}

void UITexture::SetShaderName(std::string_view name) {
    const Ref<Shader> shader = FindShader(name);
    if (!shader) return;
    if (mMaterial) mMaterial->SetShader(shader);
    SetShader(shader);
}

void UITexture::SetGray(bool gray) {
    if (std::exchange(mGray, gray) == gray) return;
    grayMaterial = nullptr;
    // A disabled widget has only dropped its gray material here; OnEnable builds the next one.
    if (IsEnabled()) gray ? InitGray() : RebindPanel();
}

void UITexture::InitGray() {
    if (!grayMaterial || IsMarkedAsChanged()) grayMaterial = MakeGrayMaterial();
    RebindPanel();
}

Ref<Material> UITexture::MakeGrayMaterial() const {
    // The blur has let go of the picture that it was made from.
    const Ref<Texture> own = mBlur && blurTexture ? blurTexture : mTexture;
    const bool ownTexture = own && !NameContains(own.Get(), "engine_default_");
    if (!ownTexture && !mMaterial) return {};

    // GetShader answers with a gray shader here only because mGray is already set. Without a
    // texture of its own, the widget takes the gray variant of the material's shader and the
    // material's texture.
    const Ref<Material> gray = MakeAsset<Material>(ownTexture ? GetShader() : FindGrayVariant(mMaterial->GetShader()));
    gray->SetMainTexture(ownTexture ? own : mMaterial->GetMainTexture());
    if (mMaterial && NameContains(gray->GetShader().Get(), "Transparent_Colored_ETC_Alpha_using_R_channel")) {
        for (const PropertyId alpha : {ShaderManager::AlphaTexId, ShaderManager::AlphaTex2Id}) {
            gray->SetTexture(alpha, mMaterial->GetTexture(alpha));
        }
    }
    return gray;
}

void UITexture::SetBlur(bool blur) {
    mBlur = blur;
    // If the icon is not there yet, InitBlur finds no source and returns; InitAfterResLoad calls
    // it again later.
    if (blur) return InitBlur();
    // Else the gray copy of the blur would count as the icon, which would never be fetched again.
    if (grayMaterial && blurTexture && grayMaterial->GetMainTexture() == blurTexture) grayMaterial = nullptr;
    blurTexture = nullptr;
    dirty = true;
    RebindPanel();
}

void UITexture::InitBlur() {
    const Ref<Shader> shader = FindShader("Hidden/Blur Behind/Blur");
    const Ref<Texture> source = GetSource();
    if (!shader || !source) return;

    // The rest of a packed texture belongs to other icons.
    Rect region = kWholeTexture, inner;
    if (useDynamicAtlas && dynamicAtlas) dynamicAtlas->GetouterAndInner(*this, region, inner);
    const Ref<Material> blur = MakeAsset<Material>(shader);
    // The clamp keeps the shifts in Shrink valid, since shifting by a negative count is undefined.
    const Ref<RenderTexture> copy = Shrink(source, region, blur, std::clamp(power, 0, kMostHalvings), radius);
    if (iterations >= 1 && radius > 0) Smear(copy, blur, radius, std::min(iterations, kMostBlurRounds));
    // Only now may the source go. Clear can return it to the pool, forgets the atlas region and
    // empties blurTexture, so the copy is made before it and stored after it.
    Clear();
    blurTexture = copy;
    mGray ? InitGray() : RebindPanel();
}

void UITexture::InitBorderTransparent(float borderTop, float borderDown, float borderLeft, float borderRight) {
    if (!mMaterial) {
        // SetMaterial forgets the cached shaders, and SetShaderName changes a material's shader
        // only if there is a material, so the two must run in this order.
        SetMaterial(MakeAsset<Material>(GetShader()));
        SetShaderName("Unlit/CameraRenderAlphaBlend");
    }
    if (!mMaterial) return;
    // This order is neither that of the arguments nor the left, bottom, right, top that GetBorder
    // uses.
    const Vector4 widths(borderLeft, borderRight, borderDown, borderTop);
    mMaterial->SetVector(kAlphaOffsetId, widths);
    const Handle<UIDrawCall> drawCall = GetDrawCall();
    if (drawCall && drawCall->GetDynamicMaterial()) drawCall->GetDynamicMaterial()->SetVector(kAlphaOffsetId, widths);
}

}  // namespace ferro
