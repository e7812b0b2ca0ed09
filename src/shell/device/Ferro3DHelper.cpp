/*
 * Gives typed access to the host activity, whose answers arrive as text. Most questions go through
 * CallHost and then AskFor, which parses the answer or throws; plain strings are returned as they
 * came, and orders ignore the answer. The package name and the two readers of packaged files call
 * HostActivity directly. The page sizes do not involve the host: they come from Screen in a
 * browser and are 0 elsewhere.
 */
#include "shell/device/Ferro3DHelper.h"

#include "core/BLog.h"
#include "core/WebGL_Confing.h"
#include "platform/engine/base/Json.h"
#include "platform/engine/base/Text.h"
#include "platform/engine/render/Screen.h"
#include "platform/host/HostActivity.h"
#include "shell/bridge/PlatformSDK.h"

namespace ferro {
namespace {

constexpr float kBytesPerMegabyte = 1024 * 1024;

// Accepts "True" and "False" in either case and with spaces around them. Other text, such as "1"
// or an empty answer, gives no value, which makes AskFor throw.
std::optional<bool> ParseBool(std::string_view text) {
    if (EqualsIgnoringCase(Trim(text), "True")) return true;
    if (EqualsIgnoringCase(Trim(text), "False")) return false;
    return std::nullopt;
}

// The result type follows from the parser, so passing ParseInt yields an int and ParseBool a bool.
// An unreadable answer throws instead of becoming 0 or false, which a caller could not tell from a
// real answer.
template <class T>
T AskFor(std::optional<T> (*parse)(std::string_view), std::string_view key, std::string_view data = "") {
    const std::string answer = CallHost(key, data);
    if (const std::optional<T> value = parse(answer)) return *value;
    throw DataError(fmt::format("the host's answer to {} cannot be parsed: \"{}\"", key, answer));
}

float AskForFloat(std::string_view key) {
    // Parsed as a double and then narrowed, so digits beyond a float's precision are lost.
    return static_cast<float>(AskFor(ParseDouble, key));
}

// The host answers in whole bytes: "52428800" becomes 50. Since the parser is the one for
// integers, an answer with a fraction is an error here.
float AskForMegabytes(std::string_view key) {
    return static_cast<float>(AskFor(ParseInt64, key)) / kBytesPerMegabyte;
}

// Stands in for the page size where there is no browser; the operation's name appears twice in the
// warning.
float WithoutBrowser(std::string_view operation) {
    BLog::Log("Ferro3DHelper.{0}: warning, this is android without {0}.", operation);
    return 0;
}

}  // namespace

float Ferro3DHelper::getNativeHeapAllocateSize() {
    return AskForMegabytes("GetNativeHeapAllocateSize");
}

float Ferro3DHelper::getNativeHeapFreeSize() {
    return AskForMegabytes("GetNativeHeapFreeSize");
}

float Ferro3DHelper::getNativeHeapSize() {
    return AskForMegabytes("GetNativeHeapSize");
}

float Ferro3DHelper::memory_vail() {
    // Also converted from bytes to megabytes, but the answer is read as a floating-point number,
    // so a fraction is accepted, unlike in the heap queries.
    return AskForFloat("GetVailMemory") / kBytesPerMegabyte;
}

int64_t Ferro3DHelper::getSDCardAvailaleSize() {
    return AskFor(ParseInt64, "GetSDCardAvailaleSize");
}

bool Ferro3DHelper::checkSDCardUsable() {
    return AskFor(ParseBool, "CheckSDCardUsable");
}

bool Ferro3DHelper::isWifiConnected() {
    return AskFor(ParseBool, "IsWifiConnected");
}

bool Ferro3DHelper::is2GConnected() {
    return AskFor(ParseBool, "Is2GConnected");
}

bool Ferro3DHelper::is3GConnected() {
    return AskFor(ParseBool, "Is3GConnected");
}

bool Ferro3DHelper::is4GConnected() {
    return AskFor(ParseBool, "Is4GConnected");
}

float Ferro3DHelper::getScreenWidth() {
    return AskForFloat("GetScreenWidth");
}

float Ferro3DHelper::getScreenHeight() {
    return AskForFloat("GetScreenHeight");
}

float Ferro3DHelper::getScreenMetricsWidth() {
    return AskForFloat("GetScreenMetricsWidth");
}

float Ferro3DHelper::getScreenMetricsHeight() {
    return AskForFloat("GetScreenMetricsHeight");
}

float Ferro3DHelper::getScreenInches() {
    return AskForFloat("GetInches");
}

int Ferro3DHelper::getDPI() {
    return AskFor(ParseInt, "GetDPI");
}

int Ferro3DHelper::getBatteryLevel() {
    return AskFor(ParseInt, "GetBatteryLevel");
}

// This and the other string queries below return the answer unchecked, so an empty answer reaches
// the caller as an empty string.
std::string Ferro3DHelper::getMacAddress() {
    return CallHost("GetMacAddress");
}

std::string Ferro3DHelper::getSdkVersion() {
    return CallHost("GetSdkVersion");
}

std::string Ferro3DHelper::getDeviceId() {
    return CallHost("GetDeviceId");
}

std::string Ferro3DHelper::getStaticDeviceid() {
    // The host knows this value under a key that differs from the method's name.
    return CallHost("GetSignalId");
}

std::string Ferro3DHelper::getPackageVersion() {
    return CallHost("GetPackageVersion");
}

// Asks HostActivity directly, without passing through CallPlatformFunc.
std::string Ferro3DHelper::getPackageName() {
    return HostActivity::GetPackageName();
}

void Ferro3DHelper::JumpToLink(std::string_view url) {
    CallHost("JumpToLink", url);
}

void Ferro3DHelper::OpenBowser(std::string_view url) {
    CallHost("OpenBrowser", url);
}

void Ferro3DHelper::UpdateLibrary(std::string_view fileName) {
    // The key names a photo, not a library; it has to match what the host listens for.
    CallHost("UpdatePhoto", fileName);
}

void Ferro3DHelper::copyToClipBoard(std::string_view text) {
    CallHost("CopyToClipBoard", text);
}

void Ferro3DHelper::showProgress(std::string_view msg) {
    CallHost("ShowProgress", msg);
}

void Ferro3DHelper::closeProgress() {
    CallHost("CloseProgress");
}

void Ferro3DHelper::restartApp() {
    CallHost("RestartApp");
}

bool Ferro3DHelper::ExportResourceFile2OtherPath(std::string_view sourceFileName, std::string_view desFileName,
                                                 bool overwrite) {
    // The host takes a single text per request, so the three arguments are packed into one JSON
    // object.
    const Json request =
        Json::Members{{"sourceFileName", sourceFileName}, {"desFileName", desFileName}, {"overwrite", overwrite}};
    // A false answer from the host is returned to the caller, while an answer that is neither true
    // nor false throws.
    return AskFor(ParseBool, "ExportResourceFile2OtherPath", request.ToText());
}

std::vector<std::string> Ferro3DHelper::GetPakFiles(std::string_view directoryName) {
    const std::string answer = CallHost("GetPakFiles", directoryName);
    // Only a warning: the empty answer is still split below.
    if (answer.empty()) BLog::LogWarning("GetPakFiles is empty!");
    const std::vector<std::string_view> names = Split(answer, ',');
    // The pieces are views into the local answer, so they are copied into strings before it goes
    // out of scope. "a,b" gives two names.
    return {names.begin(), names.end()};
}

// Bypasses CallHost and with it the shared PlatformSDK object, which is for the main thread only.
// The same holds for the reader below.
std::optional<Bytes> Ferro3DHelper::readBytesFromAssets4K(std::string_view path) {
    return HostActivity::ReadBytesFromAssets4K(path);
}

std::optional<Bytes> Ferro3DHelper::readObbBytesFromAssets4K(std::string_view path) {
    return HostActivity::ReadObbBytesFromAssets4K(path);
}

float Ferro3DHelper::GetWebScreenWidth() {
    return WebGL_Confing::IsWebglRuntime ? static_cast<float>(Screen::GetWidth()) : WithoutBrowser("GetWebScreenWidth");
}

float Ferro3DHelper::GetWebScreenHeight() {
    return WebGL_Confing::IsWebglRuntime ? static_cast<float>(Screen::GetHeight())
                                         : WithoutBrowser("GetWebScreenHeight");
}

// The game fills the page, so the available size is read from the same source as the full size and
// equals it.
float Ferro3DHelper::GetWebScreenAvailWidth() {
    return WebGL_Confing::IsWebglRuntime ? static_cast<float>(Screen::GetWidth())
                                         : WithoutBrowser("GetWebScreenAvailWidth");
}

float Ferro3DHelper::GetWebScreenAvailHeight() {
    return WebGL_Confing::IsWebglRuntime ? static_cast<float>(Screen::GetHeight())
                                         : WithoutBrowser("GetWebScreenAvailHeight");
}

}  // namespace ferro
