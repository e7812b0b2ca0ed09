#pragma once

#include <string>
#include <string_view>

#include "platform/binding/LuaValue.h"

namespace ferro {

/// What the scripts may ask about themselves and about this build; a base of `Util`. Main thread only.
struct ScriptHelpers {
    static void DoLuaString(std::string_view s);
    /// Whether the dotted name is a script function.
    static bool IsFunctionExist(std::string_view funName);
    /// Whether this build has the capability of that name.
    static bool IsFunExist(std::string_view funName);
    /// Whether the class, or a base of it, offers the scripts that member.
    static bool IsMemExist(const ClassInfo& t, std::string_view m);
    static bool ObjectIsExisted(const LuaValue& /*o*/) { return true; }
    static void SetUpdateInterval(int interval);

    /// How many of the runtime's objects the scripts hold, and how many of those are destroyed.
    static int GetLuaObjectCount() { return ObjectTranslator::GetObjCnt(); }
    static int GetLuaNullObjectCount() { return ObjectTranslator::GetNullObjCnt(); }
    /// While the object statistic is on, lists them in "snap<N>.txt" of the writable area.
    static void PrintLuaObject() { ObjectTranslator::PrintLuaObject(); }

    /// The native call stack, one frame a line.
    static std::string StackTrace();
    /// The named ones of its functions as "a()->b()->c()", the outermost first.
    static std::string GetStackTraceModelName();
    /// Logs `content`, with `args` in place of "{0}", "{1}" ..., if `flag` is set.
    static void Iflog(bool flag, std::string_view content, const LuaVarargs& args);
    /// Always throws, for trying out the error window and the error reports.
    static void TestRuntimeError();

    // Scripts call these, and there is nothing to do.
    static void ClearLuaPak() {}
    static void Upgrade() {}
    static void PauseEditor(std::optional<bool> /*flag*/) {}
    static void ClearUrlCache() {}
};

}  // namespace ferro
