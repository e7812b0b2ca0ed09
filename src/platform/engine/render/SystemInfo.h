#pragma once

#include <string>

#include "platform/engine/render/TextureFormat.h"

namespace ferro {

/// Facts about the machine. Those about graphics open the window, and are empty or false when it cannot be opened.
class SystemInfo {
public:
    static std::string GetOperatingSystem();
    static std::string GetProcessorType();
    static std::string GetDeviceModel();
    /// The same on every run on one machine. It does not give away the machine's own id.
    static std::string GetDeviceUniqueId();
    /// In megabytes.
    static int GetMemorySize();

    static std::string GetGraphicsDeviceName();
    static std::string GetGraphicsDeviceVersion();
    /// In megabytes. A device that does not tell is taken to have a share of the main memory.
    static int GetGraphicsMemorySize();
    static bool HasGraphicsExtension(const char* name);
    static bool SupportsRenderTextureFormat(RenderTextureFormat format);
    /// Every format of the enumeration is part of OpenGL ES 3.0, so this opens nothing.
    static bool SupportsTextureFormat(TextureFormat format) { return GetBytesPerPixel(format) > 0; }
};

}  // namespace ferro
