#pragma once

#include <functional>

#include "platform/binding/LuaValue.h"
#include "platform/engine/scene/Behaviour.h"
#include "platform/engine/scene/GameObject.h"
#include "ui/toolkit/UIEventHandler.h"

namespace ferro {

/// Passes the events of its object on to functions: the runtime's first, then the script's. Two fingers that are
/// dragged over one object give scroll events in place of drags, positive as they spread.
///
/// All but the drag events need an enabled collider on the object.
class UIEventListener final : public FerroBehaviour, public UIEventHandler {
    FERRO_OBJECT(UIEventListener, FerroBehaviour);

public:
    template <class... Args>
    using Delegate = std::function<void(Handle<GameObject>, Args...)>;

    /// The object's listener, which is added if it has none.
    static Handle<UIEventListener> Get(GameObject& object) { return object.GetOrAddComponent<UIEventListener>(); }

    Delegate<> onClick, onLongPress, onDragStart, onDragEnd;
    Delegate<bool> onPress, onHover, onSelect;
    Delegate<Vector2> onDrag;
    Delegate<float> onScroll;

    /// They get what the delegates get, but for `on_longPress`, which gets nothing.
    LuaFunction on_click, on_press, on_dragStart, on_drag, on_dragEnd, on_longPress;

    /// Drops all of the above.
    void Clear();

private:
    void OnDestroy() override { Clear(); }

    void OnHover(bool isOver) override;
    void OnPress(bool pressed) override;
    void OnClick() override;
    void OnLongPress() override;
    void OnDragStart() override;
    void OnDrag(Vector2 delta) override;
    void OnDragEnd() override;
    void OnScroll(float delta) override;
    void OnSelect(bool selected) override;

    template <class... Args>
    void Raise(Delegate<Args...> delegate, const LuaFunction& callback, Args... args);
    bool IsColliderEnabled() const;
    void Pinch(int finger);

    std::array<Vector2, 2> posArray;  ///< Where the two fingers were last, in UI units; zero before that.
    float preDis = -1;
};

}  // namespace ferro
