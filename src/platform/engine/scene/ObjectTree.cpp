/*
 * Builds object trees in two passes, from JSON into a template or from a living tree into a copy.
 * The first pass makes the objects and components and notes each component with its source; the
 * second fills the components' fields, when the whole tree exists for them to refer to. A copy
 * stays inactive and apart until its fields, name and parent are set, and only then is its
 * activity refreshed, which lets callbacks run.
 */
#include "platform/engine/scene/ObjectTree.h"

#include <fmt/format.h>

#include "platform/engine/base/Layers.h"

namespace ferro {
namespace {

int ReadLayer(const Json& data) {
    const int layer = data.IsString() ? Layers::Find(data.AsString()) : data.AsInt();
    // Thrown here because SetLayer would merely log a bad number and leave the old layer.
    if (!Layers::IsValid(layer)) throw DataError(fmt::format("there is no layer {}", data.ToText()));
    return layer;
}

// Fields may refer to any object of the tree, so they are read only when all of it stands.
class TreeReader {
public:
    TreeReader(Template& target, const AssetResolver& assets) : mTarget(target), mContext(assets, target.GetRoot()) {}

    void ReadShape(GameObject& object, const Json& data) {
        // The name is read first, wherever it stands in the data, so that errors in the other
        // members can cite it.
        object.SetName(data["name"].AsString(object.GetName()));
        for (const auto& [key, value] : data.AsObject()) {
            if (key == "name" || key == "children") continue;
            try {
                ReadMember(object, key, value);
            } catch (const DataError& failure) {
                throw DataError(fmt::format("'{}': {}", object.GetName(), failure.what()));
            }
        }
        for (const Json& child : data["children"].AsArray()) ReadShape(mTarget.AddObject("Object", object), child);
    }

    void ReadFields() {
        for (const auto& [component, data] : mComponents) {
            const TypeInfo& type = component->GetType();
            try {
                type.LoadFields(*component, *data, mContext);
            } catch (const DataError& failure) {
                throw DataError(fmt::format("'{}': {}: {}", component->GetName(), type.GetName(), failure.what()));
            }
        }
    }

private:
    void ReadMember(GameObject& object, const std::string& key, const Json& value) {
        if (key == "tag") {
            object.SetTag(value.AsString());
        } else if (key == "layer") {
            object.SetLayer(ReadLayer(value));
        } else if (key == "active") {
            object.SetActive(value.AsBool());
        } else if (key == "components") {
            for (const Json& component : value.AsArray()) AddComponent(object, component);
        } else {
            // Another key is offered to the transform as an object of one member, so "position":
            // [0, 1, 0] is read at once and does not wait for ReadFields.
            Transform::StaticType().LoadFields(object.GetTransform(), Json::Members{{key, value}}, mContext);
        }
    }

    void AddComponent(GameObject& object, const Json& data) {
        const TypeInfo* type = TypeInfo::Find(data["type"].AsString());
        if (!type) throw DataError(fmt::format("there is no component type {}", data["type"].AsString()));
        // Only the address of the data is kept, so the JSON must outlive ReadFields.
        mComponents.emplace_back(object.AddComponent(*type), &data);
    }

    Template& mTarget;
    LoadContext mContext;
    std::vector<std::pair<Handle<Component>, const Json*>> mComponents;
};

}  // namespace

Ref<Template> ObjectTree::Load(std::string name, const Json& data, const AssetResolver& assets) {
    const Ref<Template> result = MakeAsset<Template>(std::move(name));
    TreeReader reader(*result, assets);
    reader.ReadShape(result->GetRoot(), data);
    reader.ReadFields();
    return result;
}

Handle<GameObject> ObjectTree::Copy(const GameObject& original, std::string name, Handle<Transform> parent) {
    if (!original.IsAlive()) ThrowMissingObject();
    CloneMap clones;
    Pairs components;
    GameObject& copy = CopyShape(original, clones, components);
    // The clone map now covers the whole tree, so a reference can be led to its twin even if that
    // twin was made later than the component being filled.
    for (const auto& [to, from] : components) from->GetType().CopyFields(*to, *from, clones);

    copy.SetName(std::move(name));
    copy.AttachTo(nullptr);
    copy.GetTransform().SetParent(parent, false);
    // This comes last because callbacks must see the final name, parent and fields. One of them
    // may even destroy the copy, and then the returned handle is dead.
    copy.RefreshActivity();
    return copy;
}

GameObject& ObjectTree::CopyShape(const GameObject& original, CloneMap& clones, Pairs& components) {
    auto& copy = *new GameObject(original.mName);
    copy.mTag = original.mTag;
    copy.mLayer = original.mLayer;
    copy.mActiveSelf = original.mActiveSelf;
    clones.Add(original, copy);

    for (const Component* component : original.mComponents) {
        // The new object already has its transform, which is paired with the original's and not
        // attached a second time.
        Component& twin = component == original.mTransform ? *copy.mTransform : copy.Attach(component->GetType());
        clones.Add(*component, twin);
        components.emplace_back(&twin, component);
    }
    for (const Transform* child : original.mTransform->GetChildren()) {
        CopyShape(child->GetGameObject(), clones, components).AttachTo(copy.mTransform);
    }
    return copy;
}

Handle<GameObject> Instantiate(const GameObject& original, Handle<Transform> parent) {
    return ObjectTree::Copy(original, original.GetName() + "(Clone)", parent);
}

}  // namespace ferro
