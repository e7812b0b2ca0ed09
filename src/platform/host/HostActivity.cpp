/*
 * Answers the game's requests to its host by looking their keys up in tables. CallPlatformFunc
 * tries the answers given in the settings, then kQuestions, whose functions return text, then
 * kOrders, whose functions return nothing. What an order has to tell comes later through
 * SendMessage, which queues it for the main thread, where Messages emits it. Many facts go through
 * Setting, so that the "host" section can replace what the machine reports.
 */
#include "platform/host/HostActivity.h"

#include <cmath>

#include "platform/engine/base/Application.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/base/Numbers.h"
#include "platform/engine/base/Settings.h"
#include "platform/engine/base/Text.h"
#include "platform/engine/base/Threads.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/render/SystemInfo.h"
#include "platform/host/Desktop.h"
#include "platform/host/HostErrands.h"
#include "platform/host/Machine.h"
#include "platform/host/PackagedFiles.h"

namespace ferro {
namespace {

// The game gives the light as a whole number up to this: "51" becomes 51 / 255 = 0.2. Text that is
// no number counts as 0, the dimmest.
constexpr float kFullLight = 255;

// Set by Restart and not cleared again, so that it can still be read once the game has ended.
bool gRestartRequested = false;

std::string Setting(std::string_view name, std::string_view absent = "") {
    return Settings::Get("host")[name].AsString(absent);
}

// Made anew for each use, so callers on different threads do not share one.
PackagedFiles Package() {
    return PackagedFiles(Application::Options.packagePath);
}

std::string AsAnswer(bool value) {
    return value ? "True" : "False";
}

// Without the setting, a machine with a network counts as being on "wifi". With "network" set to
// "4g", Is4GConnected answers "True" and the other three "False".
std::string IsConnectedBy(std::string_view network) {
    return AsAnswer(Setting("network", Machine::HasNetwork() ? "wifi" : "none") == network);
}

// 1920 pixels at 96 dots per inch give "20.00".
std::string Inches(double pixels) {
    return fmt::format("{:.2f}", pixels / Screen::GetDpi());
}

// Also the user id of the guest in LogIn, so another "deviceId" in the settings makes another
// guest.
std::string DeviceId() {
    return Setting("deviceId", SystemInfo::GetDeviceUniqueId());
}

// One text with commas between the names; an empty list gives "".
std::string ListScriptPackages(const std::string& folder) {
    return fmt::format("{}", fmt::join(Package().List(folder, ".pak"), ","));
}

// The request is a JSON object. Unless it says otherwise, "overwrite" counts as false.
std::string ExportPackagedFile(const std::string& data) {
    const Json request = Json::Parse(data);
    return AsAnswer(Package().Export(request["sourceFileName"].AsString(), request["desFileName"].AsString(),
                                     request["overwrite"].AsBool(false)));
}

using Data = const std::string&;

// The keys are what the game sends, so renaming one here turns its request into an unknown one.
// The functions must answer at once; DoGetRequest therefore returns only a ticket, and the reply
// follows as a message. A square window counts as "portrait".
const TextMap<std::string (*)(Data)> kQuestions = {
    {"GetNativeHeapAllocateSize", [](Data) { return std::to_string(Machine::GetHeap().used); }},
    {"GetNativeHeapFreeSize", [](Data) { return std::to_string(Machine::GetHeap().free); }},
    {"GetNativeHeapSize", [](Data) { return std::to_string(Machine::GetHeap().GetReserved()); }},
    {"GetVailMemory", [](Data) { return std::to_string(Machine::GetAvailableMemory()); }},
    {"GetSDCardAvailaleSize",
     [](Data) { return std::to_string(Machine::GetFreeStorage(Application::Options.writablePath)); }},
    {"CheckSDCardUsable", [](Data) { return AsAnswer(Machine::IsWritable(Application::Options.writablePath)); }},
    {"IsWifiConnected", [](Data) { return IsConnectedBy("wifi"); }},
    {"Is2GConnected", [](Data) { return IsConnectedBy("2g"); }},
    {"Is3GConnected", [](Data) { return IsConnectedBy("3g"); }},
    {"Is4GConnected", [](Data) { return IsConnectedBy("4g"); }},
    {"GetScreenWidth", [](Data) { return std::to_string(Screen::GetWidth()); }},
    {"GetScreenHeight", [](Data) { return std::to_string(Screen::GetHeight()); }},
    {"GetScreenMetricsWidth", [](Data) { return Inches(Screen::GetWidth()); }},
    {"GetScreenMetricsHeight", [](Data) { return Inches(Screen::GetHeight()); }},
    {"GetInches", [](Data) { return Inches(std::hypot(Screen::GetWidth(), Screen::GetHeight())); }},
    {"GetDPI", [](Data) { return std::to_string(RoundToInt(Screen::GetDpi())); }},
    {"GetOrientation",
     [](Data) { return std::string(Screen::GetWidth() > Screen::GetHeight() ? "landscape" : "portrait"); }},
    {"GetBatteryLevel", [](Data) { return std::to_string(Machine::GetBatteryLevel()); }},
    {"GetMacAddress", [](Data) { return Machine::GetMacAddress(); }},
    {"GetSdkVersion", [](Data) { return SystemInfo::GetOperatingSystem(); }},
    {"GetDeviceId", [](Data) { return DeviceId(); }},
    {"GetSignalId", [](Data) { return DeviceId(); }},
    {"GetPackageVersion", [](Data) { return Setting("packageVersion", "1.0.0"); }},
    {"GetChanelId", [](Data) { return Setting("channel", "desktop"); }},
    {"IsOpenObb", [](Data) { return std::string(Setting("expansionPath").empty() ? "0" : "1"); }},
    {"GetPakFiles", ListScriptPackages},
    {"ExportResourceFile2OtherPath", ExportPackagedFile},
    {"DoGetRequest", HostErrands::Fetch},
};

// Only notes the wish and quits; whoever started the game has to ask IsRestartRequested
// afterwards.
void Restart(Data) {
    gRestartRequested = true;
    Application::Quit();
}

// Does not quit by itself: a yes is sent to the game as "QuitGame", and a no sends nothing.
void AskWhetherToQuit(Data) {
    if (Desktop::Confirm(HostActivity::GetProductName(), "Leave the game?")) HostActivity::SendMessage("QuitGame");
}

// The "loginResult" setting replaces the guest's whole JSON text, not single members of it.
void LogIn(Data) {
    const Json guest = Json::Members{{"userId", DeviceId()}, {"userName", "guest"}};
    HostActivity::SendMessage("LoginResult", Setting("loginResult", guest.ToText()));
}

// A setting that is absent or empty sends nothing, so the game then gets no reply to its payment
// or logout.
void TellScripts(std::string_view setting) {
    if (const std::string message = Setting(setting); !message.empty()) {
        HostActivity::SendMessage("CallScriptFunc", message);
    }
}

// For services that a desktop does not have, and of which the game expects nothing.
void Accept(Data) {}

// Looked up after kQuestions, so a key that stood in both tables would never get here. The entries
// with Accept do nothing, but keep their requests from being logged as unknown.
const TextMap<void (*)(Data)> kOrders = {
    {"RebootApplication", Restart},
    {"RestartApp", Restart},
    {"ExitDialog", AskWhetherToQuit},
    {"JumpToLink", Desktop::OpenUrl},
    {"OpenBrowser", Desktop::OpenUrl},
    {"CopyToClipBoard", Desktop::CopyToClipboard},
    {"ShowProgress", [](Data) { Desktop::SetBusyCursor(true); }},
    {"CloseProgress", [](Data) { Desktop::SetBusyCursor(false); }},
    {"SetLight", [](Data light) { Desktop::SetBrightness(ParseInt(light).value_or(0) / kFullLight); }},
    {"ResetLight", [](Data) { Desktop::SetBrightness(1); }},
    {"ScheduleNotification", HostErrands::ScheduleNotification},
    {"OpenPhotoLibrary", HostErrands::PickPhoto},
    {"OpenCamera", HostErrands::PickPhoto},
    {"UpdatePhoto", HostErrands::AddToPhotoLibrary},
    {"ResizeJpegImage", HostErrands::ResizeJpegImage},
    {"OpenLogin", LogIn},
    {"OpenYYBLogin", LogIn},
    {"OpenPay", [](Data) { TellScripts("payResult"); }},
    {"Logout", [](Data) { TellScripts("logoutResult"); }},
    {"SetLanguage", Accept},
    {"CloseSplashDialog", Accept},
    {"InitSdk", Accept},
    {"SetUserInfo", Accept},
    {"SendStatistic", Accept},
    {"OpenUserPanel", Accept},
};

}  // namespace

std::string HostActivity::CallPlatformFunc(std::string_view key, std::string_view data) {
    std::string answer;
    Guarded(key, [&] {
        // Comes first, so a given answer also keeps an order from being carried out: one for
        // "OpenBrowser" means that no browser opens. Text is returned without quotes, other values
        // as JSON, such as 5 as "5".
        if (const Json& given = Settings::Get("host.answers")[key]; !given.IsNull()) {
            answer = given.IsString() ? given.AsString() : given.ToText();
        } else if (const auto question = kQuestions.find(key); question != kQuestions.end()) {
            answer = question->second(std::string(data));
        } else if (const auto order = kOrders.find(key); order != kOrders.end()) {
            order->second(std::string(data));
        } else {
            EngineLog::Warning("The host does not know the request \"{}\"", key);
        }
    });
    // Still "" after an order or an unknown key.
    return answer;
}

std::optional<Bytes> HostActivity::ReadBytesFromAssets4K(std::string_view path) {
    return Package().Read(path);
}

std::optional<Bytes> HostActivity::ReadObbBytesFromAssets4K(std::string_view path) {
    // A file in the expansion package hides the one with the same path in the main package, which
    // is read only when the first has none.
    std::optional<Bytes> bytes = PackagedFiles(Setting("expansionPath")).Read(path);
    return bytes ? std::move(bytes) : Package().Read(path);
}

void HostActivity::SendMessage(std::string name, std::string argument) {
    // Posted even when already on the main thread, so listeners do not run inside the request that
    // caused the message: OpenLogin returns "" before "LoginResult" arrives. The texts move into
    // the function because the caller's are gone by then.
    MainThread::Post([name = std::move(name), argument = std::move(argument)] { Messages().Emit(name, argument); });
}

Signal<const std::string&, const std::string&>& HostActivity::Messages() {
    return Immortal<Signal<const std::string&, const std::string&>>();
}

void HostActivity::ReportLifeCycle() {
    const auto comeForward = [] {
        SendMessage("OnStart");
        SendMessage("OnResume");
    };
    // The game hears "OnStart" and "OnResume" at once, as if just brought forward. A pause then
    // sends "OnPause" and "OnStop", the return "OnRestart", "OnStart" and "OnResume". The
    // subscription is never ended, so a second call would have each change reported twice.
    comeForward();
    Application::PauseChanged().SubscribeForever([comeForward](bool paused) {
        SendMessage(paused ? "OnPause" : "OnRestart");
        paused ? SendMessage("OnStop") : comeForward();
    });
}

HostActivity::WindowFrame HostActivity::GetWindowFrame() {
    const Settings::Value host = Settings::Get("host");
    // In a window 1080 high, a status bar of 40 and a keyboard of 300 leave rows 40 to 780.
    // Without these settings the whole height is visible.
    return {Screen::GetWidth(), Screen::GetHeight(), host["statusBarHeight"].AsInt(0, 0),
            Screen::GetHeight() - host["keyboardHeight"].AsInt(0, 0)};
}

bool HostActivity::IsRestartRequested() {
    return gRestartRequested;
}

std::string HostActivity::GetPackageName() {
    return Setting("packageName", "org.example.ferro");
}

std::string HostActivity::GetProductName() {
    return Setting("productName", "ferro-client");
}

std::string HostActivity::GetDeviceModel() {
    return Setting("deviceModel", SystemInfo::GetDeviceModel());
}

std::string HostActivity::GetSystemLanguage() {
    return Setting("language", Machine::GetLanguage());
}

}  // namespace ferro
