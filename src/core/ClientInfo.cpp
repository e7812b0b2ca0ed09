/*
 * Answers questions about the client from two sources: hooks that the resource service fills, and
 * the scripts' configuration tables. The configuration readers first split the key with
 * GetTableName, then look the field up in a ConfigSection. They differ mainly in what an absent
 * field does to the caller's value.
 */
#include "core/ClientInfo.h"

#include "core/BLog.h"
#include "core/ConfigSection.h"
#include "platform/engine/base/Immortal.h"

namespace ferro {

ClientInfo::ResourceHooks& ClientInfo::GetResourceHooks() {
    return Immortal<ResourceHooks>();
}

int ClientInfo::localResVersion() {
    const auto& get = GetResourceHooks().getGlobalVersion;
    return get ? get() : 0;
}

void ClientInfo::SetLocalResVersion(int version) {
    if (const auto& set = GetResourceHooks().setGlobalVersion) set(version);
}

int ClientInfo::ResLevel() {
    const auto& get = GetResourceHooks().getLocalLevel;
    return get ? get() : 0;
}

void ClientInfo::SetResLevel(int level) {
    if (const auto& set = GetResourceHooks().setLocalLevel) set(level);
}

int ClientInfo::AllowDownloadSqlite() {
    const auto& needsDatabase = GetResourceHooks().needsDataDatabase;
    // The short circuit keeps the database check from running unless the level is negative.
    // Without hooks the level is 0, and so is the answer.
    return ResLevel() < 0 && needsDatabase && needsDatabase() ? 1 : 0;
}

const std::string& ClientInfo::GetErrorUrl() {
    if (!error_url.empty()) return error_url;
    // Runs again on each call while the address is empty, so a table that appears later is still
    // picked up.
    if (const ConfigSection platform("PlatformTable.common"); platform) {
        error_url = platform.GetText("upload_error_url").value_or("");
    } else {
        BLog::LogError("获取PlatformTable.common.upload_error_url，webgl平台请检查是否能连上服务器");
    }
    return error_url;
}

void ClientInfo::ReadConfigNumber(std::string_view key, int& value) {
    // A configured 0 looks like an absent field: a value of 30 stays 30. FindConfigNumber can tell
    // them apart.
    if (const int number = ReadConfigNumber(key); number != 0) value = number;
}

int ClientInfo::ReadConfigNumber(std::string_view key) {
    // GetTableName shortens `key` to the field's name, so it must run before the lookup.
    const ConfigSection section(GetTableName(key));
    return section.GetInt(key).value_or(0);
}

void ClientInfo::ReadConfigBool(std::string_view key, bool& value) {
    const ConfigSection section(GetTableName(key));
    // An absent field gives false, but one that cannot be converted keeps `value`.
    value = !section.Lacks(key) && section.GetSwitch(key).value_or(value);
}

bool ClientInfo::ReadConfigBool(std::string_view key) {
    return ReadConfigNumber(key) == 1;
}

void ClientInfo::ReadConfigFloat(std::string_view key, float& value) {
    // Seeded with the old value, so that one ReadConfigDouble leaves alone comes back unchanged.
    double wide = value;
    ReadConfigDouble(key, wide);
    value = static_cast<float>(wide);
}

void ClientInfo::ReadConfigDouble(std::string_view key, double& value) {
    const ConfigSection section(GetTableName(key));
    value = section.Lacks(key) ? 0 : section.GetNumber(key).value_or(value);
}

void ClientInfo::ReadConfigString(std::string_view key, std::string& value) {
    const ConfigSection section(GetTableName(key));
    if (section.Lacks(key)) ConfigSection::Complain("there is no such field", key);
    value = section.GetText(key).value_or(value);
}

std::optional<double> ClientInfo::FindConfigNumber(std::string_view key) {
    const ConfigSection section(GetTableName(key));
    return section.GetNumber(key);
}

std::string ClientInfo::GetTableName(std::string_view& key) {
    // Splits at the last dot: "Login.Server.url" gives "ConfigTable.Login.Server" and leaves
    // "url"; a plain "url" lies in "ConfigTable" itself.
    const size_t dot = key.rfind('.');
    if (dot == key.npos) return "ConfigTable";
    const std::string table = "ConfigTable." + std::string(key.substr(0, dot));
    key.remove_prefix(dot + 1);
    return table;
}

}  // namespace ferro
