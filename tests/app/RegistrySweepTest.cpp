/*
 * Throws senseless arguments at the members that the scripting registry offers, to show that none
 * of them crashes or hangs the client. The registry is turned into Lua tables, and a script that
 * receives them does the calling, while the client runs one frame whenever the script yields. Log
 * text reaches the script through one shared string. At the end the script's count of members is
 * checked against the registry.
 */
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "ScriptedClient.h"
#include "core/LuaScriptMgr.h"
#include "platform/binding/Debugger.h"
#include "platform/engine/base/Files.h"
#include "support/OwnProcess.h"
#include "support/TestData.h"

namespace ferro {
namespace {

constexpr const char* kMain = R"(
    function traceback() return "" end
    for _, name in ipairs{"start", "update", "OnCreateUiManager", "OnNetRecv", "Stop"} do _G[name] = function() end end
)";

/// The sweep hands nonsense to functions that connect and open links, so this process gives up sockets and programs.
bool ForbidSocketsAndPrograms() {
    // Jump numbers say how many instructions to skip. A match on socket skips 2 and a match on
    // execve skips 1, so both land on the last rule, which fails the call with EACCES; other calls
    // fall through to the allow rule. A rule added in between changes these numbers.
    sock_filter rules[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_socket, 2, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_execve, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EACCES),
    };
    const sock_fprog filter{std::size(rules), rules};
    // The kernel takes a filter from an unprivileged process only once no_new_privs is set, hence
    // the order. Neither step can be undone.
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

LuaTable Describe(LuaState& lua, const MemberInfo& member) {
    const LuaTable description = lua.NewTable(), counts = lua.NewTable();
    description.Set("name", member.name);
    description.Set("isVariable", member.kind == MemberInfo::Kind::Variable);
    description.Set("isStatic", member.isStatic);
    description.Set("counts", counts);
    constexpr int kLongestList = 3;
    for (const CallForm& form : member.forms) {
        // A form without an upper limit is described with up to three extra arguments: one that
        // needs at least 1 gives the counts 1 to 4. Where two forms share a count, the later one's
        // isStatic stays.
        const int most = form.mostArguments == INT_MAX ? form.fewestArguments + kLongestList : form.mostArguments;
        for (int count = form.fewestArguments; count <= most; ++count) counts.Set(count, form.isStatic);
    }
    return description;
}

LuaTable DescribeRegistry(LuaState& lua) {
    const LuaTable classes = lua.NewTable();
    for (const ClassInfo* type : lua.GetClasses().GetAll()) {
        const LuaTable description = lua.NewTable();
        description.Set("name", type->name);
        description.Set("fullName", type->fullName);
        description.Set("class", lua.GetGlobal(type->fullName));
        description.Set("isComponent", type->engineType && type->engineType->IsA(Component::StaticType()));
        for (const MemberInfo& member : type->members) {
            description.Set(description.GetLength() + 1, Describe(lua, member));
        }
        classes.Set(classes.GetLength() + 1, description);
    }
    return classes;
}

LuaValue AsScriptFunction(lua_CFunction function) {
    lua_State* const L = LuaScriptMgr::GetState();
    const LuaStackGuard guard(L);
    lua_pushcfunction(L, function);
    return {L, -1};
}

std::string gComplaints;

int TakeComplaints(lua_State* L) {
    // Hands over the text and leaves the string empty, so a call reports only what was logged
    // since the one before.
    Push(L, std::exchange(gComplaints, {}));
    return 1;
}

// The sweep is a coroutine that yields for each frame, and at last answers how many members it has been through.
void Sweep() {
    ASSERT_TRUE(ForbidSocketsAndPrograms());
    ScriptedClient client;
    client.AddEffect("run");
    client.AddWindow("run", "run", "run");
    client.AddMap("run");
    // Texts that are taken for paths are relative.
    std::filesystem::current_path(client.writable.Path());
    ASSERT_TRUE(client.Boot(kMain));
    // Replaced only after Boot, so text logged during booting is not collected as a complaint.
    Debugger::luaLog = [](int, const std::string& text) { gComplaints += text; };
    EngineLog::SetConsoleEnabled(false);

    LuaState& lua = LuaScriptMgr::GetInstance().lua;
    const auto script = lua.LuaLoadBuffer(ReadFile(TestDataPath("registry_sweep.lua")).value(), "registry_sweep");
    ASSERT_TRUE(script);
    const LuaFunction step(script->at(0));
    const LuaTable classes = DescribeRegistry(lua);
    const LuaValue takeComplaints = AsScriptFunction(TakeComplaints);
    // A boolean answer asks for one more frame and another step. Any other value ends the loop,
    // and so does a failed call, which leaves the answer empty for the assertion after it.
    std::optional<LuaValue> answer;
    while ((answer = step.Invoke<LuaValue>(classes, takeComplaints)) && answer->GetType() == LUA_TBOOLEAN) RunFrames(1);
    ASSERT_TRUE(answer);

    size_t members = 0;
    for (const ClassInfo* type : lua.GetClasses().GetAll()) members += type->members.size();
    EXPECT_EQ(answer->ToInt(), members);
    FrameLoop::Shutdown();
}

// What the sweep gives up, and whatever its nonsense changes, cannot be put back; so it runs in a process of its own.
TEST(RegistrySweep, NoArgumentCrashesOrHangsTheClient) {
    test::InOwnProcess(Sweep);
}

}  // namespace
}  // namespace ferro
