#pragma once

#include "platform/engine/scene/Asset.h"
#include "platform/engine/scene/GameObject.h"

namespace ferro {

/// An asset that owns a tree of objects to be copied. The tree lies outside the scene: it never starts, ticks or draws,
/// and it ends with the template, so hold the template and not only its root.
class Template final : public Asset {
    FERRO_OBJECT(Template, Asset);

public:
    /// A template of one bare object, to be filled through AddObject and the objects' own members.
    explicit Template(std::string name);

    GameObject& GetRoot() const { return *mRoot; }
    /// A new object under `parent`, which must be part of this template.
    GameObject& AddObject(std::string name, GameObject& parent);

    Handle<GameObject> Instantiate(Handle<Transform> parent = {}) const { return ferro::Instantiate(*mRoot, parent); }

private:
    void OnDestroy() override;

    Handle<GameObject> mRoot;
};

}  // namespace ferro
