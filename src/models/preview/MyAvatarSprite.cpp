/*
 * Shows the preview's texture on a UI sprite and turns the model when the sprite is dragged.
 * SetUiSprite comes first: it keeps the sprite, sizes it and its atlas entry, and hooks up
 * touches. CreateAvatarPreview then gives the atlas its material and puts it on the sprite. The
 * border, mask and single colour options swap the shader of that one material, FullAvatarMat.
 * ReleaseSprite undoes the link unless the sprite already shows something else.
 */
#include "assets/shaders/ShaderManager.h"
#include "core/LuaScriptMgr.h"
#include "models/preview/MyAvatar.h"
#include "platform/engine/base/Numbers.h"
#include "platform/engine/physics/Collider.h"
#include "ui/toolkit/UIEventListener.h"
#include "ui/widgets/UIExFrameASprite.h"

namespace ferro {
namespace {

constexpr const char* kSpriteName = "playerAvatar";
constexpr std::string_view kSoftBorderShader = "B/UI/UIHeadMaskAlphaBlend";
constexpr std::string_view kTextureMaskShader = "B/UI/UIHeadMask TextureMask";
constexpr std::string_view kSingleColorShader = "Unlit/Transparent Colored Single Color";
constexpr std::string_view kColoredShader = "Unlit/Transparent Colored";

const PropertyId kAlphaOffsetId = "_AlphaOffset";

}  // namespace

Handle<UIAtlas> MyAvatar::SetUiSprite(Handle<UISprite> uiSprite, bool isDrag) {
    if (!uiSprite) {
        BLog::LogWarningOrError("Create avatar failed, uiSprite is null");
        return {};
    }
    mUISprite = uiSprite;
    uiSprite->canDynamicBatch = false;
    // A sprite that has yet to start would take the size of the texture.
    uiSprite->PerfectAfterLoad = false;
    uiSprite->SetWidth(mWidth);
    uiSprite->SetHeight(mHeight);
    if (mAvatarAtlas) {
        // The atlas entry is stated in authored units, so the texture's pixels are divided by the
        // UI scale. With a scale of 2, 600 pixels would give 300.
        const auto authored = [](int pixels) {
            return ToInteger(static_cast<float>(pixels) / CommonConst::UIWebpScale);
        };
        // Assigning the whole list leaves one entry however often a sprite is set.
        mAvatarAtlas->spriteList = {
            {.name = kSpriteName, .width = authored(rtWidth()), .height = authored(rtHeight())}};
    }
    if (uiSprite) SetChildBoxCllider(isDrag);
    RecordRotation();
    return mAvatarAtlas;
}

void MyAvatar::CreateAvatarPreview(Handle<UISprite> uiSprite) {
    if (!uiSprite || !mAvatarAtlas) return;
    // Without a camera there is no picture to show, so the atlas gets no material.
    mAvatarAtlas->SetSpriteMaterial(FullAvatarCam ? FullAvatarMat : nullptr);
    // ShowSingleColor may have been called before the atlas had a material; the wish was only
    // stored then and takes effect here.
    if (mShowSingleColor) SetPictureShader(kSingleColorShader);
    if (auto* animated = Cast<UIExFrameASprite>(uiSprite.Get())) animated->Clear();
    uiSprite->SetAtlas(mAvatarAtlas);
    uiSprite->SetSpriteName(kSpriteName);
}

void MyAvatar::RebindSprite() {
    if (!mUISprite) return;
    mUISprite->MarkAsChanged();
    mUISprite->RebindPanel();
}

void MyAvatar::ReleaseSprite() {
    // Both handles are dropped before the check, so the preview lets go of the sprite even when it
    // leaves the sprite's atlas and handlers alone.
    const Handle<UISprite> sprite = std::exchange(mUISprite, {});
    const Handle<UIEventListener> listener = std::exchange(mEventListener, {});
    // Sprites are pooled, and scripts often show the next preview before they destroy the last.
    if (!sprite || (sprite->GetAtlas() && sprite->GetAtlas() != mAvatarAtlas)) return;
    if (listener) {
        listener->onPress = nullptr;
        listener->onDrag = nullptr;
    }
    sprite->SetAtlas({});
}

void MyAvatar::SetPictureShader(std::string_view name) {
    if (!FullAvatarMat) return;
    // An unknown shader leaves the current one in place.
    if (const Ref<Shader> shader = ShaderManager::GetInstance().FindShader(name)) FullAvatarMat->SetShader(shader);
}

void MyAvatar::ShowSingleColor(bool value) {
    mShowSingleColor = value;
    // Turning it off selects the plain coloured shader, whereas closing a border or a mask goes
    // back to kPictureShader.
    if (mAvatarAtlas && mAvatarAtlas->GetSpriteMaterial())
        SetPictureShader(value ? kSingleColorShader : kColoredShader);
}

void MyAvatar::OpenBorderTransparent(bool open, float top, float down, float left, float right) {
    if (!FullAvatarMat) return BLog::LogWarning("FullAvatarMat is null, avatar OpenBorderTransparent failed.");
    if (!open) return SetPictureShader(kPictureShader);
    SetPictureShader(kSoftBorderShader);
    // The shader's order differs from the parameters': top 0.1, down 0.2, left 0.3 and right 0.4
    // are passed as (0.3, 0.4, 0.2, 0.1).
    FullAvatarMat->SetVector(kAlphaOffsetId, {left, right, down, top});
    RebindSprite();
}

void MyAvatar::OpenTextureMask(bool open, Ref<Texture> texture) {
    if (!FullAvatarMat) return BLog::LogWarning("FullAvatarMat is null, avatar OpenTextureClip failed.");
    if (!open) return SetPictureShader(kPictureShader);
    // Opening without a texture changes nothing, so an earlier shader stays.
    if (!texture) return;
    SetPictureShader(kTextureMaskShader);
    FullAvatarMat->SetTexture(ShaderManager::MaskTexId, std::move(texture));
    RebindSprite();
}

void MyAvatar::SetChildBoxCllider(bool isDrag) {
    GameObject& object = mUISprite->GetGameObject();
    // A collider that the sprite already has keeps its size; SetBoxColliderInfo can change it.
    if (!object.GetComponent<BoxCollider>())
        object.AddComponent<BoxCollider>()->SetSize({mUISprite->GetWidth(), mUISprite->GetHeight(), 0});
    mEventListener = UIEventListener::Get(object);
    if (!isDrag) return;

    // The handlers hang on the sprite's object, which may outlive the preview. The weak pointer
    // keeps them from holding the preview alive, and the lock keeps it alive while a handler runs,
    // even if a script lets go of it.
    mEventListener->onPress = [weak = weak_from_this()](Handle<GameObject>, bool pressed) {
        if (const auto self = weak.lock()) self->OnPress(pressed);
    };
    mEventListener->onDrag = [weak = weak_from_this()](Handle<GameObject>, Vector2 delta) {
        if (const auto self = weak.lock()) self->OnDrag(delta);
    };
}

void MyAvatar::SetBoxColliderInfo(Vector3 center, Vector3 size) {
    if (!mUISprite) {
        return BLog::LogWarning(
            "Set Avatar info error: mUISprite is null, use SetUiSprite before SetBoxColliderInfo !!!");
    }
    if (const Handle<BoxCollider> collider = mUISprite->GetComponent<BoxCollider>()) {
        collider->SetSize(size);
        collider->SetCenter(center);
    }
}

void MyAvatar::OnPress(bool pressed) {
    // Scripts hear of both press and release, and get a null object once the model is gone.
    LuaScriptMgr::CallLuaFunction("OverallOnClickCall", GetFilmedObject());
    mCanRotate = pressed;
}

void MyAvatar::OnDrag(Vector2 delta) {
    // A drag counts only between press and release. The object check also covers mEntity, as
    // GetFilmedObject is null without it.
    if (!mCanRotate || !GetFilmedObject()) return;
    // Only the sideways part turns the model: a drag of 12 to the right passes -12.
    mEntity->SetRotateZ(-delta.x);
    RecordRotation();
}

// Of what RefreshAvatar turns: a rider's own angles would tip its mount over.
void MyAvatar::RecordRotation() {
    // With nothing to read, the last angles stay.
    const Handle<Transform> turned = GetFilmedObject() ? mEntity->GetTurningTarget() : nullptr;
    if (turned) mCurRotate = turned->GetEulerAngles();
}

}  // namespace ferro
