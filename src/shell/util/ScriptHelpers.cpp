/*
 * Runs script code, looks up functions and class members by name, and gives the scripts native
 * stack traces and formatted logging. For the short trace, FunctionNameAt turns each return
 * address into a bare name, and those found in kHiddenFunctions are left out.
 */
#include "shell/util/ScriptHelpers.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <fmt/args.h>

#include "core/BLog.h"
#include "core/LuaScriptMgr.h"
#include "platform/engine/base/EngineLog.h"

namespace ferro {
namespace {

constexpr std::string_view kHiddenFunctions = "ResponseWrite,ResponseWriteError,";

// Without its scope, template arguments and parameters. Empty where the program exports no name.
std::string FunctionNameAt(void* address) {
    Dl_info symbol{};
    if (!dladdr(address, &symbol) || !symbol.dli_sname) return "";
    std::string name;
    int nesting = 0;
    for (const char letter : EngineLog::ReadableName(symbol.dli_sname)) {
        // From "ferro::Box<int>::Add(int)" this makes "Add": the name starts over at each colon or
        // space, "<int>" is skipped while `nesting` is above 0, and the parenthesis ends it.
        nesting += (letter == '<') - (letter == '>');
        if (nesting > 0 || letter == '>') continue;
        if (letter == '(') break;
        name = letter == ':' || letter == ' ' ? "" : name + letter;
    }
    return name;
}

}  // namespace

void ScriptHelpers::DoLuaString(std::string_view s) {
    LuaScriptMgr::DoString(s);
}

bool ScriptHelpers::IsFunctionExist(std::string_view funName) {
    return LuaScriptMgr::IsFuncExists(funName);
}

bool ScriptHelpers::IsMemExist(const ClassInfo& t, std::string_view m) {
    return t.FindMember(m) != nullptr;
}

void ScriptHelpers::SetUpdateInterval(int interval) {
    LuaScriptMgr::SetUpdateInterval(interval);
}

std::string ScriptHelpers::StackTrace() {
    return EngineLog::CaptureStackTrace();
}

std::string ScriptHelpers::GetStackTraceModelName() {
    std::array<void*, 64> frames{};
    std::vector<std::string> calls;
    // backtrace puts the innermost call first, so counting down begins with the outermost. Frame 0
    // is this method and is left out. Of a stack deeper than 64 frames the outermost ones are
    // missing.
    for (int i = backtrace(frames.data(), frames.size()) - 1; i > 0; --i) {
        const std::string name = FunctionNameAt(frames[i]);
        // An empty name is found at position 0 of any text, which is how frames without a name
        // drop out.
        if (kHiddenFunctions.find(name) == std::string_view::npos) calls.push_back(name + "()");
    }
    return fmt::format("{}", fmt::join(calls, "->"));
}

void ScriptHelpers::Iflog(bool flag, std::string_view content, const LuaVarargs& args) {
    if (!flag) return;
    fmt::dynamic_format_arg_store<fmt::format_context> texts;
    for (const LuaValue& argument : args) {
        texts.push_back(argument.GetType() == LUA_TBOOLEAN ? BLog::Format("{0}", argument.ToBoolean())
                                                           : argument.ToString());
    }
    // Without arguments Fill is skipped, so braces in the content need no matching values.
    BLog::Log(args.empty() ? std::string(content) : BLog::Fill(content, texts));
}

void ScriptHelpers::TestRuntimeError() {
    ThrowMissingObject();
}

}  // namespace ferro
