#pragma once

#include "ui/toolkit/UILabel.h"
#include "ui/toolkit/UITexture.h"

namespace ferro {

/// Widgets that need no content, for the screens that the runtime builds itself.
struct PlainWidgets {
    /// A sliced rectangle of one colour, on a new child of that name.
    static Handle<UITexture> AddPlate(Handle<GameObject> parent, std::string name, Vector2 centre, Vector2 size,
                                      Color color, int depth);
    /// A white plate that takes clicks. Answers its caption, which is black and lies one depth above.
    static Handle<UILabel> AddButton(Handle<GameObject> parent, Vector2 centre, Vector2 size, int depth,
                                     std::function<void()> onClick);
};

}  // namespace ferro
