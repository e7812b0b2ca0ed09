#pragma once

#include "platform/engine/scene/GameObject.h"

namespace ferro {

/// The five roots that models, their templates and their free instances hang from. All survive scene changes.
class ModelHierarchyManager {
public:
    static ModelHierarchyManager& GetInstance();

    /// These two only set the parent. Every Add ignores a missing object.
    void AddToInstanceRoot(Handle<GameObject> object);
    void AddtoTempGameObjectRoot(Handle<GameObject> object);
    /// These three also deactivate the object and move it far out of sight.
    void AddToInstancePoolRoot(Handle<GameObject> object);
    void AddToObjectTemplateRoot(Handle<GameObject> object);
    void AddToBoneTemplateRoot(Handle<GameObject> object);

    /// Listings for the debug log: a line for each child of the root.
    static void GetModelRootAllInfo(const GameObject& root);
    void GetModelTemplatePoolNodeAllInfo();
    void GetModelRootNodeAllInfo();

private:
    /// Made anew if a script has destroyed it.
    class Root {
    public:
        explicit Root(const char* name) : mName(name) { Get(); }
        GameObject& Get();
        void Adopt(Handle<GameObject> object);
        void Park(Handle<GameObject> object);

    private:
        const char* mName;
        Handle<GameObject> mObject;
    };

    Root mInstanceRootNode{"ModelInstanceRoot"};
    Root mInstancePoolNode{"ModelInstancePool"};
    Root mBoneTemplatePoolNode{"BoneTemplatePool"};
    Root mObjectTemplatePoolNode{"ModelTemplatePool"};
    Root mTempGameObjectRootNode{"TempGameObjectRoot"};
};

}  // namespace ferro
