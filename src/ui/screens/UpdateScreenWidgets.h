#pragma once

#include "platform/engine/scene/Handle.h"

namespace ferro {

class GameObject;
class UITexture;
class UIWidget;

/// The members of the scripts' `UpdateRes` that need the toolkit. The update screen runs before the scripts have
/// their colour and vector types, so these take plain numbers.
struct UpdateScreenWidgets {
    /// Opaque.
    static void SetColor(UIWidget& widget, float r, float g, float b);
    static void SetTextureBorder(UITexture& texture, float x, float y, float z, float w);
    /// The object of the first UI root; none without one.
    static Handle<GameObject> GetRoot();
};

}  // namespace ferro
