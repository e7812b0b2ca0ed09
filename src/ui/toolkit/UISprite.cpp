/*
 * Draws one sprite of an atlas that is known by name and may arrive later. Setting the name clears
 * the old atlas and marks the sprite dirty; OnStart or UpdateRes then requests the new one,
 * directly or through a shared list. Whether the atlas comes at once or through a callback,
 * InitAfterLoadAtlas finishes the work: it records the hold, sizes the widget and calls the
 * script. Clear undoes this and reports the end of the hold under the name still stored.
 */
#include "ui/toolkit/UISprite.h"

#include "assets/ResCommon.h"
#include "core/BLog.h"
#include "platform/engine/scene/Describe.h"
#include "ui/toolkit/WexoTools.h"

namespace ferro {

FERRO_DESCRIBE(UISprite) {
    type.Field<&UISprite::mAtlasName>("atlasName")
        .Field<&UISprite::mAtlas>("atlas")
        .Field<&UISprite::mSpriteName>("spriteName")
        .Field<&UISprite::mFillCenter>("fillCenter")
        .Field<&UISprite::mGray>("gray")
        .Field<&UISprite::PerfectAfterLoad>("perfectAfterLoad")
        .Field<&UISprite::ignoreBatch>("ignoreBatch");
}

Handle<UISprite> UISprite::Create(Handle<GameObject> parent) {
    return Create("Sprite", parent);
}

Handle<UISprite> UISprite::Create(std::string name, Handle<GameObject> parent) {
    const Handle<UISprite> sprite = WexoTools::AddChild(parent, std::move(name))->AddComponent<UISprite>();
    sprite->PerfectAfterLoad = true;
    return sprite;
}

Handle<UISprite> UISprite::Create(std::string name, Handle<GameObject> parent, std::string atlas, std::string sprite) {
    if (!parent) return {};
    Handle<UISprite> made = ResCommon::instance().getSpriteFromPool();
    if (made) {
        WexoTools::Adopt(parent, made->GetGameObject());
        made->SetName(std::move(name));
        made->PerfectAfterLoad = true;
        made->ResetPanel();
    } else {
        made = Create(std::move(name), parent);
    }
    // The atlas name goes first, because setting it can erase the sprite name.
    made->SetAtlasName(std::move(atlas));
    made->SetSpriteName(std::move(sprite));
    made->SetDepth(WexoTools::CalculateNextDepth(parent));
    return made;
}

void UISprite::SetAtlasName(std::string name) {
    // The same name without an atlas does not stop here, so setting it again starts a new request.
    if (name == mAtlasName && mAtlas) return;
    // Must run before the name changes: Clear hands the old name to ReduceAtlasCountHandler.
    Clear();
    mAtlasName = std::move(name);
    mSpriteName.clear();
    dirty = true;
    MarkAsChanged();
}

void UISprite::SetAtlas(Handle<UIAtlas> atlas) {
    if (atlas == mAtlas || IsBeingDestroyed()) return;
    mAtlas = atlas;
    // A name taken from the stand-by atlas would mean nothing in the real one.
    if (atlas && mSpriteName.empty() && !atlas->spriteList.empty() && !atlas->IsDefaultAtlas()) {
        mSpriteName = atlas->spriteList.front().name;
        if (mSpriteName.empty()) BLog::Log("{0} seems to have a null sprite!", atlas->GetName());
    }
    MarkAsChanged();
    RebindPanel();
}

void UISprite::SetGray(bool gray) {
    // GetMaterial now answers with another material, so the panel has to take the sprite in again.
    if (std::exchange(mGray, gray) != gray) RebindPanel();
}

void UISprite::SetBlink(bool on) {
    blink = on;
    RebindPanel();
}

Ref<Material> UISprite::GetMaterial() const {
    if (!mAtlas) return {};
    if (mGray) return mAtlas->GetGrayMaterial();
    return blink ? mAtlas->GetBlinkMaterial() : mAtlas->GetSpriteMaterial();
}

Vector4 UISprite::GetBorder() const {
    const UISpriteData* sprite = GetAtlasSprite();
    return sprite ? sprite->GetBorder() : Vector4();
}

Vector4 UISprite::GetPadding() const {
    const UISpriteData* sprite = GetAtlasSprite();
    return sprite ? sprite->GetPadding() * GetPixelSize() : Vector4();
}

std::optional<Vector2> UISprite::GetNaturalSize() const {
    const UISpriteData* sprite = GetAtlasSprite();
    return sprite ? std::optional(sprite->GetFullSize() * GetPixelSize()) : std::nullopt;
}

void UISprite::InitAtlas() {
    // Without a name, or with an atlas that is not dirty, there is nothing to wait for, and the
    // window need not be held up.
    if (mAtlasName.empty() || (mAtlas && !dirty)) return CheckNeedOpenWindow();
    RequestAtlas(false);
}

void UISprite::RequestAtlas(bool frameEffect) {
    const ResCommon& locator = ResCommon::instance();
    const Handle<UISprite> self = this;
    // Scripts may run inside the request, and rename or destroy this sprite.
    const std::string name = mAtlasName;
    // The handle shows whether the sprite still exists, and the copied name whether it still wants
    // this atlas. An answer that comes too late is dropped.
    const auto stillWanted = [self, name] { return self && self->mAtlasName == name; };

    Handle<UIAtlas> atlas;
    if (UIHelper::UIUseAsynDecode) {
        // Nobody would ever complete it.
        if (!locator.checkDecodingAtlas) return LeaveWindowGroup();
        if (locator.checkDecodingAtlas(self)) return;
        atlas = locator.getAtlas(GetGameObject(), name, {}, frameEffect);
    } else {
        const auto onArrival = [=] {
            if (stillWanted()) self->OnAtlasArrived(frameEffect);
        };
        atlas = locator.getAtlas(GetGameObject(), name, onArrival, frameEffect);
    }
    // No atlas yet is not a failure here: with a callback given, OnAtlasArrived goes on from there
    // and decides that.
    if (!atlas || !stillWanted()) return;
    SetAtlas(atlas);
    InitAfterLoadAtlas();
}

void UISprite::OnAtlasArrived(bool frameEffect) {
    const Handle<UIAtlas> atlas = ResCommon::instance().getAtlas(GetGameObject(), mAtlasName, {}, frameEffect);
    // The atlas was already set, so the load is not finished and the script not called a second
    // time.
    if (atlas && atlas == mAtlas) return;
    SetAtlas(atlas);
    if (!atlas) return OnAtlasFailed();
    InitAfterLoadAtlas();
}

void UISprite::InitAfterLoadAtlas() {
    CheckNeedOpenWindow();
    hasRefAtlas = true;
    MarkAsChanged();
    // Run again because the sizing in OnInit is skipped while there is no atlas.
    OnInit();
    // Kept last, since the script may rename or destroy the sprite.
    resLoadCallback();
}

void UISprite::OnAtlasFailed() {
    BLog::LogWarningOrError("Can't find Atlas {0}", mAtlasName);
    LeaveWindowGroup();
}

void UISprite::Clear() {
    SetAtlas({});
    // The flag is taken down as it is read, so each hold is reported at most once, even if Clear
    // runs again.
    if (std::exchange(hasRefAtlas, false) && ReduceAtlasCountHandler) ReduceAtlasCountHandler(this, mAtlasName);
    resLoadCallback = nullptr;
    LeaveWindowGroup();
}

void UISprite::UpdateRes() {
    if (dirty) OnStart();
}

void UISprite::OnRelease() {
    Clear();
    UIBasicSprite::OnRelease();
}

void UISprite::OnCreate() {
    // A clone must ask for the atlas itself, or it would not be counted among the holders.
    if (!mAtlasName.empty() && !hasRefAtlas) mAtlas = nullptr;
    UIBasicSprite::OnCreate();
}

void UISprite::OnStart() {
    OnInit();
    // Lowered before the request, so that a script which sets a new atlas name during it leaves
    // the sprite dirty for the next update.
    const bool wasDirty = std::exchange(dirty, false);
    const auto& push = ResCommon::instance().pushSpriteIntoCreateContentList;
    // The sprite fetches for itself if it opts out of batching or windows do not open in step.
    // Otherwise only a dirty, named sprite joins the shared list, or fetches directly when that
    // hook is not set.
    if (ignoreBatch || !UIHelper::openWindowSyn) {
        InitAtlas();
    } else if (wasDirty && !mAtlasName.empty()) {
        push ? push(this) : InitAtlas();
    }
    // InitAtlas may have run a script that destroyed this sprite.
    if (!IsBeingDestroyed()) UIBasicSprite::OnStart();
}

void UISprite::OnDisable() {
    // Makes the next UpdateRes go through OnStart again.
    dirty = true;
    UIBasicSprite::OnDisable();
}

void UISprite::OnInit() {
    // A false mFillCenter is turned into the center type once and then set to true, so a center
    // type chosen later is not overwritten by the next OnInit.
    if (!std::exchange(mFillCenter, true)) centerType = AdvancedType::Invisible;
    UIBasicSprite::OnInit();
    if (!mAtlas || GetSpriteType() == Type::Sliced || !PerfectAfterLoad) return;
    anchorType == AnchorType::None ? MakePixelPerfect() : MakePixelPerfectKeepingAnchors();
}

// Sizes the widget from its anchored place and then puts the anchor points back, so any change
// made to them on the way is undone. Values are copied, not pointers, so points shared with
// scripts remain the same objects.
void UISprite::MakePixelPerfectKeepingAnchors() {
    constexpr std::array kSides = {kLeft, kRight, kBottom, kTop};
    UpdateAnchors();
    std::array<AnchorPoint, kSides.size()> saved;
    for (const Side side : kSides) saved[side] = *GetAnchor(side);
    MakePixelPerfect();
    for (const Side side : kSides) *GetAnchor(side) = saved[side];
}

void UISprite::OnUpdate() {
    // A reload frees atlases under the sprites that still show them.
    if (!mAtlas) SetAtlas({});
}

void UISprite::OnFill(UIGeometry& geometry) {
    // Without an atlas or a matching sprite no geometry is added, and the widget shows nothing.
    if (const UISpriteData* sprite = GetAtlasSprite()) {
        FillFromPixels(geometry, Rect(sprite->x, sprite->y, sprite->width, sprite->height));
    }
}

}  // namespace ferro
