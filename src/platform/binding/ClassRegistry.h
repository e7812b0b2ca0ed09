#pragma once

#include <unordered_map>

#include "platform/binding/ClassInfo.h"

namespace ferro {

/// The modules and classes of one state. Registrations use it through Class (see Class.h).
class ClassRegistry {
public:
    explicit ClassRegistry(lua_State* mainThread) : mThread(mainThread) {}

    void BeginModule(std::string_view name);
    void EndModule();

    /// Creates the class's table in the open module. Its base may be registered later. Throws without an open module.
    void BeginClass(ClassInfo& type, std::string_view name);
    /// Publishes the members that `type` now has, also through the classes derived from it.
    void EndClass(const ClassInfo& type);

    /// In the order of registration.
    const std::vector<const ClassInfo*>& GetAll() const { return mOrder; }
    /// By full name, or else by its own name; null when there is none.
    const ClassInfo* Find(std::string_view name) const;
    /// The class that a type object, a class table or a name stands for; null for any other value.
    const ClassInfo* FindAt(lua_State* L, int index) const;
    /// The class itself, or its nearest base that is registered.
    const ClassInfo& FindNearest(const TypeInfo& type) const;

    /// For the handles of that class; those of a class that is not registered get `System.Object`'s.
    void PushMetatable(lua_State* L, const ClassInfo& type) const;

private:
    /// References into the registry.
    struct Tables {
        int classTable;
        int metatable;
        int ownMembers;
        int allMembers;  ///< With the inherited ones, so that a look-up is one step however deep the class lies.
        const void* classTableAddress;
    };

    struct Module {
        int table;
        std::string prefix;
    };

    int MakeMetatable(int allMembers, int classTable);
    void PublishMember(const Tables& tables, const MemberInfo& member);
    void InheritMembers(const ClassInfo& type, int allMembers);

    lua_State* mThread;
    std::vector<Module> mOpenModules;
    std::vector<const ClassInfo*> mOrder;
    std::unordered_map<const ClassInfo*, Tables> mTables;
};

/// The scripts' `System.Object`: the base of every class that names no other.
struct SystemObject {};

}  // namespace ferro
