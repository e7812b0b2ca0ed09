#pragma once

#include <memory>

#include "platform/binding/ClassInfo.h"
#include "platform/engine/scene/Asset.h"

namespace ferro {

/// What a script holds of a C++ object: the content of its user data.
struct ScriptHandle {
    static constexpr uint64_t kTag = 0x4665'7272'6F4F'626A;

    struct Origin {
        int number;
        std::string name;
        std::string scriptStack;
    };

    /// Null for any other value.
    static ScriptHandle* At(lua_State* L, int index) {
        auto* handle = static_cast<ScriptHandle*>(lua_touserdata(L, index));
        return handle && lua_objlen(L, index) == sizeof(ScriptHandle) && handle->tag == kTag ? handle : nullptr;
    }

    /// False once the object is destroyed, returned to its pool or released.
    bool IsAlive() const { return object && (!isTracked || identity); }

    /// The object as a `wanted`, or null when it is of another class or not alive.
    /// An engine object is answered as an `Object*`.
    void* As(const ClassInfo& wanted) const {
        if (!IsAlive()) return nullptr;
        if (engineType) return wanted.engineType && engineType->IsA(*wanted.engineType) ? object : nullptr;
        return type == &wanted ? object : AsPlainBase(wanted);
    }
    /// Whether it is, or was, a `wanted`.
    bool IsA(const ClassInfo& wanted) const;
    void* AsPlainBase(const ClassInfo& wanted) const;

    uint64_t tag = kTag;
    const ClassInfo* type = nullptr;
    const TypeInfo* engineType = nullptr;
    void* object = nullptr;
    Handle<Tracked> identity;
    bool isTracked = false;
    std::shared_ptr<void> owner;
    Ref<Asset> asset;
    std::unique_ptr<const Origin> origin;  ///< Only while the statistic is on.
};

/// Maps C++ objects to script handles. An object has one handle at a time, of its most derived registered class.
///
///  - An engine object or other Tracked object is held weakly; an asset, or the template of a part, is kept loaded.
///  - An object pushed as a shared pointer, or one that enables shared_from_this, is shared with the script.
///  - Any other object is only pointed to, so it must last as long as the program, as a singleton does.
class ObjectTranslator {
public:
    /// Nil for null and for a destroyed object.
    template <class T>
    static void Push(lua_State* L, T* object, std::shared_ptr<void> owner = {}) {
        if constexpr (std::derived_from<T, Object>) {
            PushEngineObject(L, object);
        } else if (!object) {
            lua_pushnil(L);
        } else {
            ScriptHandle handle{.type = &ClassInfo::Of<T>(), .object = object, .owner = std::move(owner)};
            if constexpr (requires { object->weak_from_this(); }) {
                if (!handle.owner) handle.owner = object->weak_from_this().lock();
            }
            if constexpr (std::derived_from<T, Tracked>) {
                handle.identity = object;
                handle.isTracked = true;
            }
            if constexpr (std::is_polymorphic_v<T>)
                UseDerivedClass(handle, typeid(*object), dynamic_cast<void*>(object));
            PushHandle(L, AddressOf(object), std::move(handle));
        }
    }

    /// Boxes a value of its own, which the script's setters then change in place.
    template <class T>
    static void PushCopy(lua_State* L, T value) {
        auto box = std::make_shared<T>(std::move(value));
        PushNewHandle(L, {.type = &ClassInfo::Of<T>(), .object = box.get(), .owner = box});
    }

    /// Null, without a log line, unless a living `T` is there.
    template <class T>
    static T* Find(lua_State* L, int index) {
        const ScriptHandle* handle = ScriptHandle::At(L, index);
        void* object = handle ? handle->As(ClassInfo::Of<T>()) : nullptr;
        if constexpr (std::derived_from<T, Object>) return static_cast<T*>(static_cast<Object*>(object));
        return static_cast<T*>(object);
    }

    /// The same, but a value that is neither nil nor a `T` is logged.
    template <class T>
    static T* Fetch(lua_State* L, int index) {
        T* object = Find<T>(L, index);
        if (!object) LogIfWrongType(L, index, ClassInfo::Of<T>());
        return object;
    }

    /// True for nil and for a handle, living or not, of that class.
    static bool Accepts(lua_State* L, int index, const ClassInfo& type);

    /// Kills the script's handle of an object, if it has one. A later push makes a new one.
    template <class T>
    static void Release(lua_State* L, T* object) {
        if (object) ReleaseAt(L, AddressOf(object));
    }

    /// The object's name and class, or "null" for a dead handle.
    static std::string ToText(const ScriptHandle& handle);

    // Statistics of the state made last, for finding leaks in scripts. Boxed values do not count.

    /// How many objects the scripts hold, and how many of those are no longer alive.
    static int GetObjCnt();
    static int GetNullObjCnt();
    /// From now on, notes for each object what it was called and where the script stood when it got the object.
    static void OpenLuaObjectStatistic();
    /// Once that is on, writes the held objects with their notes to the next `snap<N>.txt` of the writable area.
    static void PrintLuaObject();

private:
    friend class LuaState;

    template <class T>
    static void* AddressOf(T* object) {
        if constexpr (std::is_polymorphic_v<T>) return dynamic_cast<void*>(object);
        return object;
    }

    static inline bool openLuaNilDebug = false;

    static void Open(lua_State* L);
    static void UseDerivedClass(ScriptHandle& handle, const std::type_info& derived, void* whole);
    static void PushEngineObject(lua_State* L, Object* object);
    static void PushHandle(lua_State* L, void* address, ScriptHandle handle);
    static void PushNewHandle(lua_State* L, ScriptHandle handle);
    static void Adopt(lua_State* L, void* address, ScriptHandle handle);
    static void ReleaseAt(lua_State* L, void* address);
    static void LogIfWrongType(lua_State* L, int index, const ClassInfo& type);
};

}  // namespace ferro
