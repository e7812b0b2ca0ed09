#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/base/Bytes.h"

namespace ferro {

/// Typed questions and orders to the host activity. An answer that is not of the expected form throws DataError.
/// Main thread only, except for the two readers of packaged files.
class Ferro3DHelper {
public:
    /// In megabytes.
    static float getNativeHeapAllocateSize();
    static float getNativeHeapFreeSize();
    static float getNativeHeapSize();
    static float memory_vail();
    static float getNativeVirtualSize() { return 0; }

    /// In bytes.
    static int64_t getSDCardAvailaleSize();
    static bool checkSDCardUsable();

    static bool isWifiConnected();
    static bool is2GConnected();
    static bool is3GConnected();
    static bool is4GConnected();

    static float getScreenWidth();
    static float getScreenHeight();
    static float getScreenMetricsWidth();
    static float getScreenMetricsHeight();
    static float getScreenInches();
    static int getDPI();
    static int getBatteryLevel();

    static std::string getMacAddress();
    static std::string getSdkVersion();
    static std::string getDeviceId();
    static std::string getStaticDeviceid();
    static std::string getPackageVersion();
    static std::string getPackageName();

    static void JumpToLink(std::string_view url);
    static void OpenBowser(std::string_view url);
    /// Adds a picture to the device's photo library.
    static void UpdateLibrary(std::string_view fileName);
    static void copyToClipBoard(std::string_view text);
    static void showProgress(std::string_view msg);
    static void closeProgress();
    static void restartApp();

    /// Copies a packaged file into the writable area.
    static bool ExportResourceFile2OtherPath(std::string_view sourceFileName, std::string_view desFileName,
                                             bool overwrite);
    /// The script packages in a packaged folder. Where there are none, the list holds one empty name.
    static std::vector<std::string> GetPakFiles(std::string_view directoryName);
    static std::optional<Bytes> readBytesFromAssets4K(std::string_view path);
    static std::optional<Bytes> readObbBytesFromAssets4K(std::string_view path);

    static std::string GetAppid() { return ""; }
    static std::string GetHardwareOS() { return "android"; }
    static std::string GetBenchmarkLevel() { return "0"; }
    static void SetCanvas2RawScreenSize(float /*scale*/) {}
    /// The page, which the game fills. On a phone each of these logs that there is none, and answers 0.
    static float GetWebScreenWidth();
    static float GetWebScreenHeight();
    static float GetWebScreenAvailWidth();
    static float GetWebScreenAvailHeight();
};

}  // namespace ferro
