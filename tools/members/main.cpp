// ferro-members: writes the list of everything that scripts can reach, as Markdown, to standard output.

#include <climits>

#include "platform/binding/LuaState.h"
#include "script_api/LuaBinder.h"

namespace ferro {
namespace {

constexpr const char* kIntroduction = R"(# Script members

Everything that is registered for the scripts, in the order of registration. [scripting.md](scripting.md) says how to use it.
This page is written by `scripts/list-members`; do not edit it.

- `.Name(2)` is a static function of two arguments, and `:Name(2)` is called on an object, which is not counted.
  `(1, 3)` are the counts that its forms take, and `(1+)` is one or more. `(...)` reads its arguments itself.
- A variable can be read and written unless it is marked.
- A class also has the members of its base. Where none is named, that is `System.Object`.
)";

// The counts that the forms of one kind take, static or called on an object.
std::string DescribeCounts(const MemberInfo& function, bool isStatic) {
    std::set<int> counts;
    bool isOpenEnded = false;
    for (const CallForm& form : function.forms) {
        if (form.isStatic != isStatic) continue;
        const bool takesTheRest = form.mostArguments == INT_MAX;
        if (takesTheRest && !form.matches) return "...";
        isOpenEnded |= takesTheRest;
        const int object = isStatic ? 0 : 1;
        const int most = takesTheRest ? form.fewestArguments : form.mostArguments;
        for (int count = form.fewestArguments; count <= most; ++count) counts.insert(std::max(count - object, 0));
    }
    if (function.name == "GetClassType") return "";
    const std::string text = fmt::format("{}{}", fmt::join(counts, ", "), isOpenEnded ? "+" : "");
    return text == "0" ? "" : text;
}

std::string DescribeMember(const MemberInfo& member) {
    if (member.kind == MemberInfo::Kind::Variable) {
        const char* mark = !member.set ? " (read-only)" : !member.get ? " (write-only)" : "";
        return fmt::format("`{}`{}", member.name, mark);
    }
    if (member.name.starts_with("__")) return fmt::format("`{}`", member.name);
    // A name may have static forms and forms called on an object; each kind is listed.
    std::vector<std::string> kinds;
    for (const bool isStatic : {true, false}) {
        if (std::ranges::none_of(member.forms, [&](const CallForm& form) { return form.isStatic == isStatic; }))
            continue;
        kinds.push_back(fmt::format("`{}{}({})`", isStatic ? '.' : ':', member.name, DescribeCounts(member, isStatic)));
    }
    return fmt::format("{}", fmt::join(kinds, ", "));
}

std::string_view GroupOf(const MemberInfo& member) {
    if (member.kind == MemberInfo::Kind::Variable) return member.isStatic ? "Static variables" : "Variables";
    if (member.kind == MemberInfo::Kind::DelegateConstructor) return "Delegate constructors";
    return member.name.starts_with("__") ? "Operators" : "Functions";
}

void PrintClass(const ClassInfo& type) {
    fmt::print("\n## {}\n\n", type.fullName);
    if (type.isStaticLibrary) {
        fmt::print("A static library.\n\n");
    } else if (!type.base) {
        if (&type != &ClassInfo::Of<SystemObject>()) fmt::print("A value type.\n\n");
    } else if (type.base != &ClassInfo::Of<SystemObject>()) {
        fmt::print("Base: `{}`.\n\n", type.base->fullName);
    }
    for (const char* group : {"Functions", "Delegate constructors", "Operators", "Variables", "Static variables"}) {
        std::vector<std::string> entries;
        for (const MemberInfo& member : type.members) {
            if (GroupOf(member) == group) entries.push_back(DescribeMember(member));
        }
        if (!entries.empty()) fmt::print("- {}: {}\n", group, fmt::join(entries, ", "));
    }
}

}  // namespace
}  // namespace ferro

int main() {
    ferro::LuaState lua;
    ferro::LuaBinder::Bind(lua);
    fmt::print("{}", ferro::kIntroduction);
    for (const ferro::ClassInfo* type : lua.GetClasses().GetAll()) ferro::PrintClass(*type);
}
