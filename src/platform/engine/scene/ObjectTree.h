#pragma once

#include "platform/engine/scene/Fields.h"
#include "platform/engine/scene/Template.h"

namespace ferro {

/// Builds whole trees of objects, with every field set before any component is called back.
class ObjectTree {
public:
    /// Reads a template. An object is written as below; every member may be left out, and "layer" may be a number.
    ///
    ///     {"name": "Torch", "tag": "Prop", "layer": "Default", "active": true,
    ///      "position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
    ///      "components": [{"type": "Spinner", "speed": 2, "target": "Flame"}],
    ///      "children": [{"name": "Flame"}]}
    ///
    /// Throws DataError, naming the object and the field.
    static Ref<Template> Load(std::string name, const Json& data, const AssetResolver& assets = {});

    /// Instantiate with a name of one's own choice, which the copy has before its callbacks run.
    static Handle<GameObject> Copy(const GameObject& original, std::string name, Handle<Transform> parent = {});

private:
    using Pairs = std::vector<std::pair<Component*, const Component*>>;

    static GameObject& CopyShape(const GameObject& original, CloneMap& clones, Pairs& components);
};

}  // namespace ferro
