/*
 * Builds scene objects, attaches their components and takes both apart again. A change of activity
 * first corrects the flags of the whole subtree and collects the components concerned, then
 * reconciles them one by one. Searches go through the tree depth first. Teardown runs callbacks
 * before it detaches and retires anything, and leaves the memory to Disposal, since a caller may
 * still be running inside the object.
 */
#include "platform/engine/scene/GameObject.h"

#include "platform/engine/base/EngineLog.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/base/Layers.h"
#include "platform/engine/scene/Describe.h"
#include "platform/engine/scene/Disposal.h"
#include "platform/engine/scene/Scene.h"
#include "platform/engine/scene/Template.h"

namespace ferro {
namespace {

// The components that wait for an activation callback. Nested activations share it like a stack.
struct AffectedComponents : std::vector<Component*> {};

// An inactive object ends the search of its branch, as nothing below it can be active. An object
// is tried before its children.
template <class Match>
Handle<GameObject> FindActiveBelow(GameObject& object, const Match& match) {
    if (!object.IsActiveInHierarchy()) return {};
    if (const Handle<GameObject> found = match(object)) return found;
    for (const Transform* child : object.GetTransform().GetChildren()) {
        if (const Handle<GameObject> found = FindActiveBelow(child->GetGameObject(), match)) return found;
    }
    return {};
}

template <class Match>
Handle<GameObject> FindActive(const Match& match) {
    for (GameObject* root : Scene::GetRoots()) {
        if (const Handle<GameObject> found = FindActiveBelow(*root, match)) return found;
    }
    return {};
}

}  // namespace

FERRO_DESCRIBE(GameObject) {}

// The transform takes index 0 of the components, which SpreadActivity relies on when it skips that
// entry. It is also its own transform, so that mTransform is set on it as on other components.
GameObject::GameObject(std::string name)
    : mName(std::move(name)), mTransform(new Transform()), mComponents{mTransform} {
    mTransform->mGameObject = this;
    mTransform->mTransform = mTransform;
}

Handle<GameObject> GameObject::Create(std::string name, Handle<Transform> parent) {
    auto* object = new GameObject(std::move(name));
    object->AttachTo(nullptr);
    object->mTransform->SetParent(parent, false);
    // Activity depends on the parent, so it is worked out only once the object has its place in
    // the tree.
    object->RefreshActivity();
    return object;
}

Handle<GameObject> GameObject::Find(std::string_view path) {
    const bool fromRoot = path.starts_with('/');
    if (fromRoot) path.remove_prefix(1);
    const size_t slash = path.find('/');
    return FindActive([&](GameObject& object) -> Handle<GameObject> {
        // For "/A/B/C", "A" must be a root, and "B/C" is then looked up from it. Without the
        // leading slash, "A" may be at any depth. A candidate that lacks the rest of the path is
        // passed over, so a later "A" can still match.
        if (object.mName != path.substr(0, slash) || (fromRoot && object.mTransform->mParent)) return {};
        const Handle<Transform> end = object.mTransform->Find(slash == path.npos ? "" : path.substr(slash + 1));
        // The search has checked only the first object of the path, so the last one needs its own
        // check.
        return end && end->GetGameObject().mActiveInHierarchy ? &end->GetGameObject() : nullptr;
    });
}

Handle<GameObject> GameObject::FindWithTag(std::string_view tag) {
    return FindActive([&](GameObject& object) { return Handle<GameObject>(object.mTag == tag ? &object : nullptr); });
}

void GameObject::SetLayer(int layer) {
    if (Layers::IsValid(layer)) {
        mLayer = layer;
    } else {
        EngineLog::Error("'{}' cannot be put on layer {}: there is no such layer", mName, layer);
    }
}

void GameObject::SetLayerWithChildren(int layer) {
    SetLayer(layer);
    // A refused layer leaves mLayer as it was, which stops the walk after one error instead of one
    // per child.
    if (mLayer != layer) return;
    for (const Transform* child : mTransform->mChildren) child->GetGameObject().SetLayerWithChildren(layer);
}

Asset* GameObject::GetOwningAsset() {
    // The template is read from the root, so any object of the tree gives the same answer.
    return mTransform->GetRoot().GetGameObject().mTemplate;
}

void GameObject::SetActive(bool active) {
    if (std::exchange(mActiveSelf, active) != active) RefreshActivity();
}

void GameObject::RefreshActivity() {
    // All flags are right before the first callback runs, whatever that callback then does to the tree.
    auto& affected = Immortal<AffectedComponents>();
    const size_t first = affected.size();
    const Transform* parent = mTransform->mParent;
    // Without a parent, only an object registered as a root of the scene can be active.
    SpreadActivity(parent ? parent->GetGameObject().mActiveInHierarchy : mRootIndex != kNoRoot, affected);
    // A callback may re-enter this method and grow the vector, so the loop uses indexes. If an
    // outer call holds three entries, the nested one works from index 3 and cuts back to 3,
    // leaving the outer entries intact.
    for (size_t i = first; i < affected.size(); ++i) affected[i]->Reconcile();
    affected.resize(first);
}

void GameObject::SpreadActivity(bool parentActive, std::vector<Component*>& affected) {
    // An object being destroyed counts as inactive. That is how the refresh at the start of
    // TearDown switches off the subtree.
    const bool active = parentActive && mActiveSelf && !IsBeingDestroyed();
    // Children depend on this flag and their own, so if it has not changed, those below are
    // already right.
    if (std::exchange(mActiveInHierarchy, active) == active) return;
    affected.insert(affected.end(), mComponents.begin() + 1, mComponents.end());
    for (const Transform* child : mTransform->mChildren) child->GetGameObject().SpreadActivity(active, affected);
}

void GameObject::KeepAcrossScenes() {
    mTransform->GetRoot().GetGameObject().mKeptAcrossScenes = true;
}

bool GameObject::IsKeptAcrossScenes() const {
    return mTransform->GetRoot().GetGameObject().mKeptAcrossScenes;
}

Handle<Component> GameObject::AddComponent(const TypeInfo& type) {
    Component& component = Attach(type);
    // Attach alone does not reconcile, which leaves room to set fields before the first callbacks.
    component.Reconcile();
    return component;
}

Component& GameObject::Attach(const TypeInfo& type) {
    if (!IsAlive()) ThrowMissingObject();
    if (!type.IsA(Component::StaticType())) throw DataError(fmt::format("{} is no component", type.GetName()));
    // The type check above makes this cast valid. From here the object owns the component through
    // a raw pointer, until DestroyComponent or TearDown hands it to Disposal.
    auto* component = static_cast<Component*>(type.Create().release());
    component->mGameObject = this;
    component->mTransform = mTransform;
    mComponents.push_back(component);
    return *component;
}

Handle<Component> GameObject::GetComponent(const TypeInfo& type) const {
    for (Component* component : mComponents) {
        if (component->GetType().IsA(type)) return component;
    }
    return {};
}

Handle<Component> GameObject::GetComponent(std::string_view typeName) const {
    const TypeInfo* type = TypeInfo::Find(typeName);
    return type ? GetComponent(*type) : nullptr;
}

Handle<Component> GameObject::GetComponentInChildren(const TypeInfo& type, Inactive inactive) const {
    if (const Handle<Component> own = GetComponent(type)) return own;
    for (const Transform* child : mTransform->mChildren) {
        const GameObject& object = child->GetGameObject();
        // Tests the child's own flag, not the hierarchy's, so a search that starts in an inactive
        // object still reaches its children.
        if (inactive == Inactive::Skip && !object.mActiveSelf) continue;
        if (const Handle<Component> found = object.GetComponentInChildren(type, inactive)) return found;
    }
    return {};
}

Handle<Component> GameObject::GetComponentInParent(const TypeInfo& type, Inactive inactive) const {
    for (const Transform* above = mTransform; above; above = above->mParent) {
        const GameObject& object = above->GetGameObject();
        // The starting object is searched even when inactive. Inactive ancestors are passed over,
        // not a reason to stop, since one further up may be active.
        if (inactive == Inactive::Skip && !object.mActiveInHierarchy && &object != this) continue;
        if (const Handle<Component> found = object.GetComponent(type)) return found;
    }
    return {};
}

void GameObject::SendMessage(std::string_view name, const MessageValue& value, Receiver receiver) {
    bool taken = false;
    // A handler may add or destroy components, hence the copy. The checks below are repeated for
    // each component because an earlier handler may have destroyed it or deactivated the object.
    for (Component* component : std::vector(mComponents)) {
        const TypeInfo::MessageHandler handler = component->GetType().FindMessage(name);
        if (!handler || !component->IsAlive() || !mActiveInHierarchy) continue;
        taken = true;
        Guarded(name, [&] { handler(*component, value); });
    }
    if (!taken && receiver == Receiver::Required)
        EngineLog::Error("'{}' has no receiver for the message {}", mName, name);
}

void GameObject::DestroyComponent(Component& component) {
    if (&component == mTransform) {
        // The transform lives on, so its mark of destruction is taken back.
        component.mBeingDestroyed = false;
        EngineLog::Error("The transform of '{}' can only be destroyed with its object", mName);
        return;
    }
    component.Finish();
    if (!component.IsAlive()) return;  // Its callback destroyed the whole object.
    component.Retire();
    std::erase(mComponents, &component);
    // The component may have asked for its own destruction and still be executing, so its memory
    // must outlast this call.
    Disposal::FreeAfterFrame(std::unique_ptr<Tracked>(&component));
}

void GameObject::DestroyChildren() {
    // Callbacks may move children out of here to save them, or add new ones.
    while (!mTransform->mChildren.empty()) {
        // Destroying or moving a child changes the list, so each pass walks a copy. Afterwards
        // only children that arrived meanwhile remain, and the outer loop takes those.
        for (Transform* child : std::vector(mTransform->mChildren)) {
            if (child->mParent == mTransform) DestroyImmediate(child->GetGameObject());
            // One that is still here is itself inside its destruction, further up the call stack.
            if (child->mParent == mTransform) child->Detach();
        }
    }
}

void GameObject::TearDown() {
    // Deactivation comes first, while components, children and parent are all still in place for
    // the callbacks.
    RefreshActivity();
    for (Component* component : std::vector(mComponents)) {
        component->mBeingDestroyed = true;
        component->Finish();
    }
    DestroyChildren();

    mTransform->Detach();
    // This reads the current list, not the earlier copy. A component that a callback destroyed has
    // left it and already belongs to Disposal; handing it over twice would free it twice.
    for (Component* component : mComponents) {
        component->Retire();
        Disposal::FreeAfterFrame(std::unique_ptr<Tracked>(component));
    }
    Retire();
    Disposal::FreeAfterFrame(std::unique_ptr<Tracked>(this));
    // Members can still be read here, because Disposal has only queued the memory. The pointer is
    // cleared before the template's destruction begins.
    DestroyImmediate(std::exchange(mTemplate, nullptr));
}

}  // namespace ferro
