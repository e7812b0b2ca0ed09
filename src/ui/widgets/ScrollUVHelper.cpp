/*
 * Moves a texture's UV rectangle with time and copies a sprite's fill amount to the texture each
 * frame, doing nothing while either widget is missing.
 */
#include "ui/widgets/ScrollUVHelper.h"

#include "core/BLog.h"
#include "platform/engine/base/Time.h"
#include "platform/engine/scene/Describe.h"
#include "ui/toolkit/UISprite.h"
#include "ui/toolkit/UITexture.h"

namespace ferro {

FERRO_DESCRIBE(ScrollUVHelper) {
    type.Field<&ScrollUVHelper::uiTexture>("texture")
        .Field<&ScrollUVHelper::uiSprite>("sprite")
        .Field<&ScrollUVHelper::speedX>("speedX")
        .Field<&ScrollUVHelper::speedY>("speedY");
}

void ScrollUVHelper::OnStart() {
    if (!uiSprite) uiSprite = GetComponent<UISprite>();
    if (!uiSprite) BLog::LogError("ScrollUVHelper's uiSprite Can't be null!");
    if (!uiTexture) uiTexture = GetGameObject().GetComponentInChildren<UITexture>();
    if (!uiTexture) return BLog::LogError("ScrollUVHelper's UITexture Can't be null!");
    // OnFrame writes the whole rectangle, so the texture's own size has to be taken over here; its
    // x and y are not.
    mUvRect.width = uiTexture->GetUvRect().width;
    mUvRect.height = uiTexture->GetUvRect().height;
}

void ScrollUVHelper::OnFrame() {
    if (!uiTexture || !uiSprite) return;
    // At a speed of 0.1, x has grown by 1 after ten seconds.
    mUvRect.x += Time::GetDeltaTime() * speedX;
    mUvRect.y += Time::GetDeltaTime() * speedY;
    uiTexture->SetFillAmount(uiSprite->GetFillAmount());
    uiTexture->SetUvRect(mUvRect);
}

}  // namespace ferro
