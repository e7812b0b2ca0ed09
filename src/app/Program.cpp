#include "app/Program.h"

#include <unistd.h>

#include <csignal>
#include <cstring>

#include "app/CommandLine.h"
#include "app/FirstScene.h"
#include "core/BLog.h"
#include "core/WebGL_Confing.h"
#include "platform/engine/base/Settings.h"
#include "platform/engine/base/Time.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/render/Window.h"
#include "platform/engine/scene/FrameLoop.h"
#include "platform/host/HostActivity.h"
#include "platform/host/Machine.h"
#include "platform/host/MemoryWatch.h"
#include "platform/host/PackagedFiles.h"

namespace ferro {
namespace {

namespace fs = std::filesystem;

constexpr int kFailed = 1;
constexpr int kBadUsage = 2;

std::string CheckedUrl(const std::string& url) {
    if (!url.starts_with("http://") && !url.starts_with("https://")) {
        throw std::runtime_error(fmt::format("{} is no URL, which this variant needs for a package", url));
    }
    return url.substr(0, url.find_last_not_of('/') + 1);
}

std::string CheckedBuiltInFolder(const std::string& settingsFile) {
    if (settingsFile.empty()) throw std::runtime_error("this variant needs --settings, for its built-in resources");
    const fs::path folder = fs::absolute(settingsFile).parent_path() / Settings::Get("builtin_resources").AsString(".");
    if (!fs::is_directory(folder)) throw std::runtime_error("there are no built-in resources in " + folder.string());
    return fs::canonical(folder);
}

std::string CheckedPackage(const LaunchOptions& launch) {
    if (launch.variant != Variant::Phone) return CheckedUrl(launch.packagePath);
    const std::string platformFile = WebGL_Confing::GetPlatformFile();
    if (!fs::is_regular_file(fs::path(launch.packagePath) / platformFile)) {
        throw std::runtime_error(fmt::format("{} is not a package: it has no {}", launch.packagePath, platformFile));
    }
    return fs::canonical(launch.packagePath);
}

fs::path UserDataFolder() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return data;
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share";
    throw std::runtime_error("there is no home folder: give --writable");
}

std::string CreatedWritableArea(const std::string& given) {
    const fs::path folder = given.empty() ? UserDataFolder() / HostActivity::GetPackageName() : fs::path(given);
    std::error_code failure;
    fs::create_directories(folder, failure);
    if (failure || !Machine::IsWritable(folder)) throw std::runtime_error("cannot write to " + folder.string());
    return fs::canonical(folder);
}

void Apply(const CommandLine& line) {
    LaunchOptions& options = Application::Options = line.launch;
    options.packagePath = CheckedPackage(line.launch);
    if (!line.settingsFile.empty()) {
        Settings::Load(line.settingsFile);
    } else if (const std::string packaged = options.packagePath + "/settings.json"; fs::exists(packaged)) {
        Settings::Load(packaged);
    }
    const bool isPhone = options.variant == Variant::Phone;
    if (!isPhone) PackagedFiles::builtInFolder = CheckedBuiltInFolder(line.settingsFile);
    if (isPhone || !options.writablePath.empty()) options.writablePath = CreatedWritableArea(options.writablePath);
    Time::SetStep(line.step);
}

void HandleSignals() {
    for (const int signal : {SIGINT, SIGTERM}) std::signal(signal, [](int) { Application::Quit(); });
    std::signal(SIGPIPE, SIG_IGN);
}

int Play(const CommandLine& line) {
    if (!Window::Open()) return kFailed;
    BuildFirstScene();
    HostActivity::ReportLifeCycle();
    MemoryWatch::StartForDesktop();
    const int status = FrameLoop::Run(line.frames);
    return line.screenshotFile.empty() || Screen::SaveScreenshot(line.screenshotFile) ? status : kFailed;
}

/// The setting refused may be one that the paths read, which a second reading refuses again.
void OpenLogToComplain() {
    try {
        WebGL_Confing::Init();
    } catch (const DataError&) {
        BLog::OpenLog();
    }
}

int Complain(std::string_view problem, int status) {
    fmt::print(stderr, "ferro-client: {}\n", problem);
    return status;
}

}  // namespace

int RunClient(int argc, char** argv) {
    std::optional<CommandLine> line;
    try {
        line = CommandLine::Parse(argc, argv);
        if (!line) return 0;
        Apply(*line);
    } catch (const std::exception& failure) {
        return Complain(failure.what(), kBadUsage);
    }

    HandleSignals();
    int status = kBadUsage;
    try {
        status = Play(*line);
    } catch (const DataError&) {
        // A setting read before the first frame, where no component catches it; it is reported below.
        if (!Settings::GetComplaint()) throw;
    }
    const std::optional<std::string> complaint = Settings::GetComplaint();
    if (complaint) {
        // A setting read before the first frame ends the client before its root has opened the log file.
        if (BLog::GetGameLogPath().empty()) OpenLogToComplain();
        BLog::LogWarningOrError("[keypath] The client ends for its settings: {0}", *complaint);
    }
    FrameLoop::Shutdown();
    if (complaint) return Complain(*complaint, kBadUsage);
    if (!HostActivity::IsRestartRequested()) return status;

    execv("/proc/self/exe", argv);
    return Complain(fmt::format("cannot restart: {}", std::strerror(errno)), kFailed);
}

}  // namespace ferro
