/*
 * Reads the table of bundle dependencies from JSON and flattens it for one bundle. The flattening
 * is a depth-first walk that keeps the names on the current way in a stack, so a name met again on
 * its own way ends that branch.
 */
#include "fx/effects/EffectDependInfo.h"

#include "core/BLog.h"
#include "core/JsonHelper.h"

namespace ferro {
namespace {

/// The ways through a tangled file can be far more than its entries.
constexpr int kMostVisits = 1024;

struct Walk {
    const EffectDependInfo& info;
    std::vector<std::string> found;
    std::vector<std::string_view> path;
    int visits = 0;
    bool cutShort = false;

    void Visit(std::string_view name) {
        const auto entry = info.m_ResourcesInfo.find(name);
        if (entry == info.m_ResourcesInfo.end()) return;
        if (std::ranges::find(path, name) != path.end() || ++visits > kMostVisits) {
            cutShort = true;
            return;
        }
        path.push_back(name);
        for (const std::string& dependency : entry->second) Visit(dependency);
        path.pop_back();
        // Added after the visits below it, which puts deeper needs first: if A needs B and B needs
        // C, a walk from A finds C, then B. A itself is not added.
        found.insert(found.end(), entry->second.begin(), entry->second.end());
    }
};

}  // namespace

EffectDependInfo EffectDependInfo::Parse(std::string_view text) {
    const Json file = JsonHelper::ToObject(text);
    EffectDependInfo info;
    for (const auto& [name, dependencies] : file["m_ResourcesInfo"].AsObject()) {
        std::vector<std::string>& list = info.m_ResourcesInfo[name];
        for (const Json& dependency : dependencies.AsArray()) list.push_back(dependency.AsString());
    }
    return info;
}

std::vector<std::string> EffectDependInfo::GetAllDepenList(std::string_view bundleName) const {
    Walk walk{*this};
    walk.Visit(bundleName);
    if (walk.cutShort) BLog::LogError("effect.json: the dependencies of {0} are cyclic or too many", bundleName);
    return std::move(walk.found);
}

}  // namespace ferro
