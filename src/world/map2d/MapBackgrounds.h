#pragma once

#include "platform/binding/LuaValue.h"
#include "platform/engine/base/Text.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/scene/GameObject.h"

namespace ferro {

/// The quads that stand free around a map: backgrounds, a mask over it, and the minimap's ground.
/// A base of Scene2DLoadManager.
class MapBackgrounds {
public:
    /// A quad in the plane of x and z that faces up.
    static Ref<Mesh> CreateMesh(std::string name, float width, float height);

    /// Each has a material of its own, which is known by the object's name. These throw when a living one has it.
    Handle<GameObject> CreateBackgroundObj(std::string name, bool isDynamicScene);
    Handle<GameObject> CreateDynamicBackgroundObj(std::string name);
    Handle<GameObject> CreateMapMask(std::string name);
    void RemoveBackgroundObj(GameObject& object);

    /// These throw for an unknown name, and pass over what the material's shader lacks.
    void SetBackgroundAlpha(std::string_view name, float value);
    void SetBackgroundSpeed(std::string_view name, float xSpeed, float ySpeed);

    /// The picture appears when its bundle is in. The second makes it repeat.
    static void SetBackgroundImage(Handle<GameObject> object, std::string backgroundID);
    static void SetDynamicBackgroundImage(Handle<GameObject> object, std::string backgroundID);

    /// The object is empty until the bundle is in; then `completeCallback` is called, unless the load failed.
    static Handle<GameObject> CreateMinimapGroundNoDecode(float width, float height, std::string_view assetsPath,
                                                          std::string mapName, LuaFunction completeCallback);

    /// Shows the object, waits, fades the "_Alpha" of its own renderers and hides it.
    static void ObjShowForSeconds(Handle<GameObject> object, float seconds);

protected:
    static constexpr Vector2 kScreenQuadSize{35.5625f, 20};

private:
    struct Background {
        Handle<GameObject> object;
        Ref<Material> material;
    };

    Handle<GameObject> Create(std::string name, Ref<Mesh> mesh, std::string_view shader);
    void SetIfDeclared(std::string_view name, PropertyId property, float value);

    Ref<Mesh> sharedBackgroundMesh = CreateMesh("SceneBackGroundMesh", kScreenQuadSize.x, kScreenQuadSize.y);
    TextMap<Background> MatDic;
};

}  // namespace ferro
