/*
 * Steps through a list of sprite names by setting the next one on the base sprite whenever enough
 * time has added up in OnUpdate. Index 0 counts as showing at the start, so the first step goes to
 * index 1. Stop and Play only halt and release the clock; the position stays until ResetToBegin.
 */
#include "ui/widgets/UIExFrameASprite.h"

#include "platform/engine/base/Time.h"
#include "platform/engine/scene/Describe.h"
#include "ui/toolkit/WexoTools.h"

namespace ferro {
namespace {

constexpr float kCreatedInterval = 0.3f;
constexpr float kEffectInterval = 0.15f;
/// More than any atlas holds; a script's mistake must not exhaust the memory.
constexpr int kMostEffectFrames = 100'000;

}  // namespace

FERRO_DESCRIBE(UIExFrameASprite) {
    type.Field<&UIExFrameASprite::mSprites>("frames")
        .Field<&UIExFrameASprite::mPlayStyle>("playStyle")
        .Field<&UIExFrameASprite::mIntervalSec>("interval")
        .Field<&UIExFrameASprite::frameEffect>("frameEffect");
}

Handle<UIExFrameASprite> UIExFrameASprite::Create(std::string name, Handle<GameObject> parent, std::string atlas,
                                                  std::string_view /*sprite*/) {
    if (!parent) return {};
    const auto made = WexoTools::AddChild(parent, std::move(name))->AddComponent<UIExFrameASprite>();
    made->PerfectAfterLoad = true;
    made->ignoreBatch = true;
    made->SetAtlasName(std::move(atlas));
    made->SetDepth(WexoTools::CalculateNextDepth(parent));
    made->mIntervalSec = kCreatedInterval;
    return made;
}

Handle<UIExFrameASprite> UIExFrameASprite::CreateFrameEffect(std::string name, Handle<GameObject> parent,
                                                             std::string atlas, int spriteLength) {
    const Handle<UIExFrameASprite> made = Create(std::move(name), parent, std::move(atlas), "");
    if (!made) return {};
    made->frameEffect = true;
    made->mIntervalSec = kEffectInterval;
    // Pads to three digits: 1 gives "001", 12 gives "012". A length of zero or less leaves the
    // list empty.
    for (int frame = 1; frame <= std::min(spriteLength, kMostEffectFrames); ++frame) {
        made->mSprites.push_back(fmt::format("{:03}", frame));
    }
    return made;
}

void UIExFrameASprite::AddSprite(std::string name) {
    // With "a" showing and no frames, adding "b" gives the frames "a" and "b". With nothing
    // showing, "b" is shown and becomes the only frame.
    if (mSprites.empty()) GetSpriteName().empty() ? SetSpriteName(name) : mSprites.push_back(GetSpriteName());
    mSprites.push_back(std::move(name));
}

void UIExFrameASprite::SetFirstFrame(std::string name) {
    SetSpriteName(name);
    if (mSprites.empty()) mSprites.emplace_back();
    mSprites.front() = std::move(name);
}

void UIExFrameASprite::ChangeSprite(int index, std::string name) {
    if (index < 0 || index >= std::ssize(mSprites)) return;
    // A single frame is not stepped, so its new name has to be shown here; among several, it shows
    // when its turn comes.
    if (mSprites.size() == 1) SetSpriteName(name);
    mSprites[index] = std::move(name);
}

void UIExFrameASprite::RemoveSprite(std::string_view name) {
    // Only the first match goes; a duplicate further on stays.
    if (const auto found = std::ranges::find(mSprites, name); found != mSprites.end()) mSprites.erase(found);
    if (mSprites.empty()) SetSpriteName("");
}

void UIExFrameASprite::Clear() {
    UISprite::Clear();
    mSprites.clear();
}

void UIExFrameASprite::SetPlayStyle(PlayStyle style) {
    mPlayStyle = style;
    Play();
}

void UIExFrameASprite::SetWidth(int width) {
    PerfectAfterLoad = false;
    UISprite::SetWidth(width);
}

void UIExFrameASprite::SetHeight(int height) {
    PerfectAfterLoad = false;
    UISprite::SetHeight(height);
}

void UIExFrameASprite::InitAtlas() {
    // An atlas that is there and not dirty is not requested again.
    if (GetAtlasName().empty() || (mAtlas && !dirty)) return CheckNeedOpenWindow();
    RequestAtlas(frameEffect);
}

void UIExFrameASprite::OnCreate() {
    mAtlas = nullptr;
    UISprite::OnCreate();
}

void UIExFrameASprite::OnUpdate() {
    UpdateRes();
    UISprite::OnUpdate();
    if (mStopPlaying || mPlayStyle == PlayStyle::None || mSprites.size() < 2) return;
    mSecTime += Time::GetDeltaTime();
    // Time beyond the interval is dropped: at 0.3, with updates of 0.125, it steps at 0.375 and
    // counts from 0 again.
    if (mSecTime <= mIntervalSec) return;
    mSecTime = 0;
    ShowNextFrame();
}

void UIExFrameASprite::ShowNextFrame() {
    if (++currentFrame >= std::ssize(mSprites)) {
        // After the last of three frames currentFrame is left at 3, so playing them once more
        // needs ResetToBegin as well as Play.
        if (mPlayStyle != PlayStyle::Loop) return Stop();
        currentFrame = 0;
    }
    SetSpriteName(mSprites[currentFrame]);
}

}  // namespace ferro
