#pragma once

#include "platform/engine/base/Math.h"
#include "platform/engine/scene/Behaviour.h"

namespace ferro {

class UISprite;
class UITexture;

/// Makes a texture widget's picture flow, and fills it as far as a sprite is filled.
class ScrollUVHelper final : public FerroBehaviour {
    FERRO_OBJECT(ScrollUVHelper, FerroBehaviour);

public:
    /// Unless they are set by its start: the first texture widget at or below its object, and the sprite beside it.
    Handle<UITexture> uiTexture;
    Handle<UISprite> uiSprite;
    /// In widths and heights of the texture a second.
    float speedX = 0.1f;
    float speedY = 0.1f;

private:
    void OnStart() override;
    void OnFrame() override;

    Rect mUvRect;
};

}  // namespace ferro
