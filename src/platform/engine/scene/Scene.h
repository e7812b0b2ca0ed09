#pragma once

#include <string>
#include <vector>

#include "platform/engine/base/Signal.h"

namespace ferro {

class GameObject;

/// The one scene, which owns every object that is not part of a template.
class Scene {
public:
    static const std::string& GetName();
    /// In no particular order. Copy it before a walk that may create, move or destroy objects.
    static const std::vector<GameObject*>& GetRoots();

    /// Begins a new scene: destroys, inside this call, every tree that is not kept across scenes.
    static void Replace(std::string name);
    /// Inside Replace, when the old scene is gone and the new one still empty.
    static Signal<>& Replaced();
    /// Destroys the kept ones too.
    static void Clear();

private:
    friend class Transform;

    static void AddRoot(GameObject& object);
    static void RemoveRoot(GameObject& object);
};

}  // namespace ferro
