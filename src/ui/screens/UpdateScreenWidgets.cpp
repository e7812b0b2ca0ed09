/*
 * Turns plain numbers into the toolkit's colours and borders, and looks up the object of the
 * active UI root, with an empty handle if there is none.
 */
#include "ui/screens/UpdateScreenWidgets.h"

#include "ui/toolkit/UIRoot.h"
#include "ui/toolkit/UITexture.h"

namespace ferro {

void UpdateScreenWidgets::SetColor(UIWidget& widget, float r, float g, float b) {
    widget.SetColor({r, g, b, 1});
}

void UpdateScreenWidgets::SetTextureBorder(UITexture& texture, float x, float y, float z, float w) {
    texture.SetBorder({x, y, z, w});
}

Handle<GameObject> UpdateScreenWidgets::GetRoot() {
    const Handle<UIRoot> root = UIRoot::ActiveMainRoot();
    return root ? &root->GetGameObject() : nullptr;
}

}  // namespace ferro
