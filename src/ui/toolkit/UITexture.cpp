/*
 * Carries a widget that shows one texture through the life of its icon. ChangeSprite empties the
 * widget, stores the new names and sets dirty; UpdateRes takes that flag and either hands the
 * widget to the locator's push hook or calls GetTexture. Once the picture is there,
 * InitAfterResLoad applies gray and blur and reports to the window group. Clear undoes this and
 * must run while the old names are still in place. For drawing, GetPictureEdges and OnFill both
 * build on GetNaturalSize, which counts only the icon's own region of a packed texture.
 */
#include "ui/toolkit/UITexture.h"

#include "assets/ResCommon.h"
#include "platform/engine/scene/Describe.h"
#include "ui/atlas/UIDynamicAtlas.h"
#include "ui/toolkit/WexoMath.h"
#include "ui/toolkit/WexoTools.h"

namespace ferro {
namespace {

void GiveBack(const Ref<RenderTexture>& texture) {
    if (!texture) return;
    // An active target is unset first, so that nothing goes on drawing into storage that is about
    // to be released.
    if (RenderTexture::GetActive() == texture) RenderTexture::SetActive({});
    texture->ReleaseStorage();
    RenderTexture::ReleaseTemporary(texture);
}

}  // namespace

FERRO_DESCRIBE(UITexture) {
    // The gray material, the blurred copy and the atlas handle are not described. OnEnable builds
    // the first anew, and OnCreate takes a dynamic path without an atlas handle as the mark of a
    // clone.
    type.Field<&UITexture::mPath>("texturePath")
        .Field<&UITexture::mTextureName>("textureName")
        .Field<&UITexture::mTexture>("texture")
        .Field<&UITexture::mMaterial>("material")
        .Field<&UITexture::mShader>("shader")
        .Field<&UITexture::mUvRect>("uvRect")
        .Field<&UITexture::mBorder>("border")
        .Field<&UITexture::mFixedAspect>("fixedAspect")
        .Field<&UITexture::lossless>("lossless")
        .Field<&UITexture::mGray>("gray")
        .Field<&UITexture::mBlur>("blur")
        .Field<&UITexture::power>("power")
        .Field<&UITexture::radius>("radius")
        .Field<&UITexture::iterations>("iterations");
}

Handle<UITexture> UITexture::Create(Handle<GameObject> parent) {
    return WexoTools::AddChild(parent, "Sprite")->AddComponent<UITexture>();
}

Handle<UITexture> UITexture::Create(std::string textureName, Handle<GameObject> parent, std::string texturePath) {
    return CreateIcon("UITexture", std::move(textureName), parent, std::move(texturePath));
}

Handle<UITexture> UITexture::Create(std::string name, Handle<GameObject> parent, std::string texturePath, int /*width*/,
                                    int /*height*/) {
    return CreateIcon(name, name, parent, std::move(texturePath));
}

Handle<UITexture> UITexture::CreateIcon(std::string pooledName, std::string textureName, Handle<GameObject> parent,
                                        std::string texturePath) {
    Handle<UITexture> made = ResCommon::instance().getUITexturePool();
    if (made) {
        WexoTools::Adopt(parent, made->GetGameObject());
        made->SetName(std::move(pooledName));
        made->SetDepth(WexoTools::CalculateNextDepth(parent));
        made->ResetPanel();
    } else {
        made = WexoTools::AddChild(parent, textureName)->AddComponent<UITexture>();
    }
    made->ChangeSprite(std::move(textureName), std::move(texturePath));
    return made;
}

void UITexture::ChangeSprite(std::string textureName, std::string texturePath) {
    if (textureName == mTextureName && texturePath == mPath) return;
    // Clear reads the old path to tell whether the texture is the atlas's, and passes the old
    // names to the release hook, so it has to come before the new ones are stored.
    Clear();
    mTextureName = std::move(textureName);
    mPath = std::move(texturePath);
    dirty = true;
    MarkAsChanged();
}

void UITexture::GetTexture() {
    dirty = false;
    if (mPath.empty() || mTextureName.empty() || GetMainTexture()) return CheckNeedOpenWindow();

    const ResCommon& locator = ResCommon::instance();
    const ResCommon::IconGetter& get = IsDynamic() && locator.getDynamic ? locator.getDynamic : locator.getIcon;
    const Handle<UITexture> self = this;
    // Copies, because the widget may be given other names before the icon arrives; the callback
    // compares them to spot an answer that has gone stale.
    const std::string name = mTextureName, path = mPath;
    const auto onArrival = [self, name, path, &get] {
        // One that has been given another icon meanwhile makes a request of its own.
        if (!self || self->mTextureName != name || self->mPath != path) return;
        get(self, name, path, {}, self->lossless);
        if (self) self->HasPicture() ? self->InitAfterResLoad() : self->OnIconFailed();
    };
    get(self, name, path, onArrival, lossless);
    // Serves an icon that was delivered inside the call. If none was, HasPicture fails there and
    // nothing happens until onArrival.
    if (self) InitAfterResLoad();
}

void UITexture::InitAfterResLoad() {
    if (!HasPicture()) return;
    MarkAsChanged();
    if (mGray) InitGray();
    if (mBlur) InitBlur();
    CheckNeedOpenWindow();
}

void UITexture::OnIconFailed() {
    // With a stand-by picture it reports as if that were the icon.
    if (!HasPicture()) LeaveWindowGroup();
}

void UITexture::Clear() {
    // After InitBlur the picture exists only as blurTexture, which HasPicture does not count.
    const bool wasShowing = HasPicture() || blurTexture;
    grayMaterial = nullptr;
    blurTexture = nullptr;
    mMaterial = nullptr;
    const Ref<Texture> texture = std::exchange(mTexture, {});
    // With a dynamic path the texture is the atlas's and may hold other icons, so it must not go
    // back to the pool.
    if (!IsDynamic()) GiveBack(Cast<RenderTexture>(texture));

    useDynamicAtlas = false;
    if (const Handle<UIDynamicAtlas> atlas = std::exchange(dynamicAtlas, {})) atlas->ReduceUITextureRef(this);
    mShader = nullptr;
    mGrayShader = nullptr;
    if (reduceResRefDelegate) reduceResRefDelegate(GetGameObject(), mTextureName + mPath);
    LeaveWindowGroup();
    if (wasShowing) RebindPanel();
}

void UITexture::UpdateRes() {
    if (!std::exchange(dirty, false)) return;
    const auto& push = ResCommon::instance().pushTextureIntoCreateContentList;
    push ? push(this) : GetTexture();
}

void UITexture::OnRelease() {
    Clear();
    UIBasicSprite::OnRelease();
}

void UITexture::OnCreate() {
    // A clone would show the whole of a packed texture, since the dynamic atlas does not know it.
    if (IsDynamic() && !dynamicAtlas) {
        mTexture = nullptr;
        mMaterial = nullptr;
    }
    UIBasicSprite::OnCreate();
}

void UITexture::OnEnable() {
    UIBasicSprite::OnEnable();
    if (mGray && !grayMaterial) InitGray();
    if (!GetMainTexture()) dirty = true;
}

void UITexture::SetSize(int width, int height) {
    SetWidth(width);
    SetHeight(height);
}

std::optional<Vector2> UITexture::GetNaturalSize() const {
    const Ref<Texture> texture = GetMainTexture();
    if (!texture) return std::nullopt;
    Vector2 size(texture->GetWidth(), texture->GetHeight());
    // A packed icon counts only its region: 0.125 by 0.25 of a 1024 by 1024 texture gives 128 by
    // 256, which ToAuthoredSize then converts.
    if (Rect region, inner; useDynamicAtlas && dynamicAtlas && dynamicAtlas->GetouterAndInner(*this, region, inner)) {
        size *= Vector2(region.width, region.height);
    }
    return Vector2(WexoMath::ToAuthoredSize(RoundToInt(size.x)), WexoMath::ToAuthoredSize(RoundToInt(size.y)));
}

Vector4 UITexture::GetPictureEdges() const {
    const Vector4 edges = UIBasicSprite::GetPictureEdges();
    const std::optional<Vector2> natural = mFixedAspect ? GetNaturalSize() : std::nullopt;
    if (!natural) return edges;
    const Vector2 room(edges.z - edges.x, edges.w - edges.y);
    // The smaller ratio makes the whole picture fit. In a room of 200 by 100, a 50 by 50 picture
    // is scaled by min(4, 2) = 2 to 100 by 100, which leaves a margin of 50 left and right and
    // none above or below.
    const Vector2 margin = (room - *natural * std::min(room.x / natural->x, room.y / natural->y)) * 0.5f;
    return edges + Vector4(margin, -margin);
}

void UITexture::OnFill(UIGeometry& geometry) {
    const std::optional<Vector2> size = GetNaturalSize();
    if (!size) return;
    // The border is in the units of the natural size and becomes a share of it: 10 on a picture
    // 100 wide gives 0.1.
    const Vector4 border = mBorder / Vector4(*size, *size);
    Rect outer = mUvRect;
    Rect inner =
        Rect::FromEdges(outer.x + border.x, outer.y + border.y, outer.GetXMax() - border.z, outer.GetYMax() - border.w);
    if (useDynamicAtlas && dynamicAtlas) dynamicAtlas->GetouterAndInner(*this, outer, inner);
    Fill(geometry, outer, inner);
    PostFill(geometry);
}

}  // namespace ferro
