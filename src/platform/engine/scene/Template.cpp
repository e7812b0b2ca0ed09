/*
 * Grows a tree from one root object whose mTemplate points back here, and destroys that tree
 * through its root.
 */
#include "platform/engine/scene/Template.h"

#include "platform/engine/scene/Describe.h"

namespace ferro {

FERRO_DESCRIBE(Template) {}

Template::Template(std::string name) : mRoot(new GameObject(name)) {
    SetName(std::move(name));
    mRoot->mTemplate = this;
}

GameObject& Template::AddObject(std::string name, GameObject& parent) {
    // Checked before the object is made, so a refused call leaves nothing behind.
    if (parent.GetOwningAsset() != this) throw std::invalid_argument("the parent is not part of this template");
    auto* object = new GameObject(std::move(name));
    object->AttachTo(&parent.GetTransform());
    return *object;
}

void Template::OnDestroy() {
    DestroyImmediate(mRoot);
}

}  // namespace ferro
