#pragma once

#include <string>
#include <string_view>

#include "platform/engine/base/Math.h"
#include "shell/device/Ferro3DHelper.h"

namespace ferro {

enum class MovieControl;
enum class MovieScaling;

enum class Platform { WINDOWS = 0, ANDROID = 3, IPHONE = 4, IPAD = 5, WEBGL = 6, UNKNOW = 7 };

/// The device as the scripts and the runtime see it. What asks the host throws DataError for a malformed answer.
/// Main thread only.
class TDevice {
public:
    static TDevice& GetInstance();

    // Answers that are the same on every device.
    static Platform getTargetPlatform() { return Platform::ANDROID; }
    bool isHttp() const { return true; }
    bool isHttps() const { return false; }
    std::string getDeviceSystemInfo() const { return Ferro3DHelper::GetHardwareOS(); }
    std::string GetManufacturer() const { return "Apple"; }
    int GetResLevel() const { return 0; }
    std::string GetTextFormClipBoard() const { return ""; }

    // Who this is.
    std::string getDeviceId() const { return Ferro3DHelper::getDeviceId(); }
    std::string getStaticDeviceid() const { return Ferro3DHelper::getStaticDeviceid(); }
    std::string getMacAddress() const { return Ferro3DHelper::getMacAddress(); }
    std::string getSdkVersion() const { return Ferro3DHelper::getSdkVersion(); }
    std::string GetPackageName() const { return Ferro3DHelper::getPackageName(); }
    std::string getChannelId() const;
    std::string getDeviceModel() const;
    std::string GetPlatForm() const;
    int GetLocalResVersion() const;

    // Memory, in megabytes.
    int GetUsedMemory() const;
    float getNativeHeapAllocateSize() const { return Ferro3DHelper::getNativeHeapAllocateSize(); }
    float getNativeHeapSize() const { return Ferro3DHelper::getNativeHeapSize(); }
    float getNativeHeapFreeSize() const { return Ferro3DHelper::getNativeHeapFreeSize(); }
    float getNativeVirtualSize() const { return Ferro3DHelper::getNativeVirtualSize(); }

    // Network and power.
    bool isWifiConnected() const { return Ferro3DHelper::isWifiConnected(); }
    bool is2GConnected() const { return Ferro3DHelper::is2GConnected(); }
    bool is3GConnected() const { return Ferro3DHelper::is3GConnected(); }
    bool is4GConnected() const { return Ferro3DHelper::is4GConnected(); }
    int GetBatteryLevel() const { return Ferro3DHelper::getBatteryLevel(); }

    // The screen.
    Vector2 getScreenSize() const;
    Vector2 getScreenPhysicsSize() const;
    double getScreenInches() const { return Ferro3DHelper::getScreenInches(); }
    int getDPI() const { return Ferro3DHelper::getDPI(); }
    Vector2 GetWebGLScreenSize() const;
    Vector2 GetWebGLScreenAvailSize() const;

    // Files.
    std::string getCachePath() const;
    std::string getWriteablePath(std::string_view url) const;
    /// By its full path.
    bool IsFileExist(const std::string& fileName) const;
    /// Creates the folder in which this file of the writable area would lie.
    bool CreateDictionary(std::string_view file) const;

    /// The one the player saved; else what the scripts' LanguageMapTable makes of the system's; else their
    /// default_language; else "en".
    std::string getLocalLanguage() const;
    std::string GetLanguagePrefsKey() const;
    void saveLanguage(std::string_view lang) const;
    std::string getSystemLanguage() const;

    // Actions.
    void jumpToLink(std::string_view url) const { Ferro3DHelper::JumpToLink(url); }
    void OpenBowser(std::string_view url) const;
    void CopyToClipBoard(std::string_view text) const { Ferro3DHelper::copyToClipBoard(text); }
    void UpdateLibrary(std::string_view fileName) const;
    void Vibrate() const;
    static void VibrateV(int /*type*/) {}
    /// The path is a full one, or that of a resource.
    void PlayMovie(const std::string& path, Color bgColor, MovieControl controlMode, MovieScaling scalingMode) const;
    void restartApp() const { Ferro3DHelper::restartApp(); }

    // Uploads.
    void PostUploadLog(std::string_view platUserName) const;
    void PostUploadLogcat(std::string_view platUserName) const;
    void PostProfilerData(std::string_view url) const;
    void PostNetProfilerData() const;

private:
    // What the first answers left; the answers of this device do not change.
    mutable std::string deviceModel;
    mutable Vector2 m_WebGLScreenSize;
    mutable Vector2 m_WebGLScreenAvailSize;
    mutable bool firstGet = false;
    mutable bool readConfig = false;
};

}  // namespace ferro
