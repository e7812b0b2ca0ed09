/*
 * Runs the whole client update against a local test server and reports how it ended. Prepare
 * offers a release's files and lists on the server and builds the configuration reply that names
 * them. Start opens the screen and sets the controller going, then Outcome ticks controller,
 * downloads and resource service until the controller reports an end. What the screen was told
 * stays in a Lua table, which Eval reads.
 */
#include "update/UpdateRun.h"

#include "core/ClientInfo.h"
#include "core/LuaScriptMgr.h"
#include "platform/engine/base/Settings.h"
#include "platform/engine/content/ZipArchive.h"
#include "support/Frames.h"
#include "update/download/DownloadManager.h"
#include "update/screen/UILoadPanel.h"

namespace ferro {
namespace {

// Each of these functions keeps only the arguments of its latest call, in `told` under its own
// name, so a later call replaces an earlier one.
constexpr const char* kView = R"(
    platform_update_setting = { platform_time_step = "0.05", platform_slider_step = 0.25 }
    default_language = "xx"
    LoadingModule_xx = { error_code = "code", request_mobile_config = "Asking", cancel_update_error = "Cancelled",
                         file_download_error = "No download" }
    told = {}
    for _, name in ipairs({ "OpenPlatformLoadingView", "ClosePlatformLoadingView", "ShowPlatformTopTips",
            "ShowPlatformUpdateTips", "ShowPlatformErrTips", "ShowPlatformSimpleTipsPanel",
            "ClosePlatformSimpletipsPanel", "popPlatformUpdateAlertView", "ShowConfirmUpdateButton",
            "ResetPlatformProcessbar", "SetPlatformProcess" }) do
        _G[name] = function(...) told[name] = { ... } end
    end
)";

}  // namespace

void StartUpdate() {
    ResService::GetInstance().Reset();
    UILoadPanel::Get().OpenView();
    UpdateControllerEx::GetInstance().Init();
    UpdateControllerEx::GetInstance().ToShowPanel();
}

// The controller goes first, so work it asks for can begin in the same tick, while its own Update
// sees the results one tick later.
void TickUpdate(float seconds) {
    UpdateControllerEx::GetInstance().Update(seconds);
    DownloadManager::GetInstance().Update();
    ResService::GetInstance().Update(seconds);
}

UpdateRun::UpdateRun() {
    folders.package.Write("platform/PlatformLoadingView.lua", kView);
    ClientInfo::ConfigUrl = server.Url("/config");
    ClientInfo::ConfigUrl2 = server.Url("/config2");
    SetHost({{"network", "wifi"}});
    // The controller is a singleton, so each new fixture replaces the callback with one that
    // counts in its own `reloads`.
    controller.reloadClient = [this] { ++reloads; };
}

void UpdateRun::SetHost(Json::Members host) {
    Settings::Replace(Json::Members{{"host", std::move(host)}});
}

std::string UpdateRun::Pack(const Resources& members) {
    std::vector<ZipFile> files;
    // The first character of each path is dropped, so "/a/b" is packed as "a/b". An empty path
    // would make substr throw.
    for (const auto& [path, resource] : members) files.push_back({path.substr(1), ToBytes(resource.content)});
    return std::string(AsText(WriteZip(files)));
}

std::string UpdateRun::Prepare(const Release& release) {
    const Resources& downloads = release.packs.empty() ? release.files : release.packs;
    Json::Array remaining;
    size_t size = 0;
    for (const auto& [path, resource] : downloads) {
        Offer(path, {resource.content});
        remaining.emplace_back(path);
        size += resource.content.size();
    }
    // Each list is turned into text once, and that text is both served and measured, so hash and
    // size match the body.
    const std::string remote = ListOf(release.files).ToText();
    const std::string remain = Json(remaining).ToText();
    Offer(ResService::GetRemoteListPath(), {remote});
    Offer(ResService::GetRemainListPath(), {remain});

    const Json files = Json::Members{{"list", ListOf(downloads)}, {"size", size}};
    const Json json = Json::Members{{"status", "0"},
                                    {"zip_mode", release.packs.empty() ? 0 : 1},
                                    {"diff_file_list", release.isDeferred ? Json(Json::Array()) : files},
                                    {"remote_file_md5", Md5Of(remote)},
                                    {"remote_file_size", std::to_string(remote.size())},
                                    {"remain_file_md5", Md5Of(remain)},
                                    {"remain_file_size", remain.size()}};
    // Doubled braces come out as single ones. The settings go in as raw Lua fields; when they are
    // empty, the comma before them is still valid Lua.
    return fmt::format(
        "brisova_json_start:{}brisova_json_end brisova_lua_start:MobileTable = {{ res_root = '{}', res_root_bak = "
        "'{}', "
        "remote_version = {}, {} }}brisova_lua_end",
        json.ToText(), server.Url("/main"), server.Url("/backup"), kRemoteVersion, release.settings);
}

bool UpdateRun::TickUntil(const std::function<bool()>& done) {
    return RunUntil([&] {
        TickUpdate(0);
        return done();
    });
}

std::string UpdateRun::Outcome() {
    if (!TickUntil([&] { return controller.IsUpdateFinish() || controller.IsUpdateError(); })) {
        return "stuck in " + std::string(controller.GetStateName());
    }
    // If no error line was shown, the empty table gives nil and the outcome reads "nil".
    return controller.IsUpdateFinish() ? "finished" : Eval("(told.ShowPlatformErrTips or {})[1]");
}

std::string UpdateRun::Start() {
    UILoadPanel::Get().Destroy();
    StartUpdate();
    return Outcome();
}

std::string UpdateRun::Retry() {
    Application::SetFocused(false);
    Application::SetFocused(true);
    return Outcome();
}

std::string UpdateRun::Eval(const std::string& expression) {
    const auto results = LuaScriptMgr::DoString("return tostring(" + expression + ")");
    return results ? results->front().ToString() : "failed";
}

}  // namespace ferro
