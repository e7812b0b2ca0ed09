/*
 * Answers questions about the machine from the kernel's files, uname, SDL and the OpenGL ES
 * driver. Facts read from files have a fallback for when the file or the line is missing. The
 * graphics queries go through Window::Open first, because the driver answers only with a current
 * context.
 */
#include "platform/engine/render/SystemInfo.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <fmt/format.h>
#include <sys/utsname.h>

#include <fstream>

#include "platform/engine/base/Text.h"
#include "platform/engine/render/Window.h"

namespace ferro {
namespace {

constexpr GLenum kDedicatedVideoKilobytes = 0x9047;  // Of GL_NVX_gpu_memory_info.
constexpr int kSharedMemoryDivisor = 4;

utsname ReadSystemName() {
    utsname name{};
    uname(&name);
    return name;
}

/// What follows `key` on the first line that begins with it.
std::string ReadFact(const char* file, std::string_view key = {}) {
    std::ifstream stream(file);
    for (std::string line; std::getline(stream, line);) {
        // For "model name : X" this gives "X". Without a key the whole first line counts. A file
        // that cannot be opened yields no lines, and so an empty text.
        if (line.starts_with(key)) return std::string(Trim(line.substr(key.empty() ? 0 : line.find(':') + 1)));
    }
    return {};
}

std::string OrElse(std::string fact, std::string fallback) {
    return fact.empty() ? fallback : fact;
}

std::string ReadDeviceText(GLenum name) {
    const GLubyte* text = Window::Open() ? glGetString(name) : nullptr;
    return text ? reinterpret_cast<const char*>(text) : "";
}

/// FNV-1a, whose result does not depend on the standard library's version.
uint64_t Digest(std::string_view text) {
    uint64_t hash = 0xCBF29CE484222325;
    // The byte is unsigned, as a negative char would be sign-extended and change the upper bits of
    // the hash.
    for (const unsigned char byte : text) hash = (hash ^ byte) * 0x100000001B3;
    return hash;
}

}  // namespace

std::string SystemInfo::GetOperatingSystem() {
    const utsname name = ReadSystemName();
    return fmt::format("{} {}", name.sysname, name.release);
}

std::string SystemInfo::GetProcessorType() {
    return OrElse(ReadFact("/proc/cpuinfo", "model name"), ReadSystemName().machine);
}

std::string SystemInfo::GetDeviceModel() {
    return OrElse(ReadFact("/sys/devices/virtual/dmi/id/product_name"), "PC");
}

std::string SystemInfo::GetDeviceUniqueId() {
    // Without a machine id the host name is digested, so the result then changes when the host is
    // renamed.
    return fmt::format("{:016x}", Digest("ferro" + OrElse(ReadFact("/etc/machine-id"), ReadSystemName().nodename)));
}

int SystemInfo::GetMemorySize() {
    return SDL_GetSystemRAM();
}

std::string SystemInfo::GetGraphicsDeviceName() {
    return ReadDeviceText(GL_RENDERER);
}

std::string SystemInfo::GetGraphicsDeviceVersion() {
    return ReadDeviceText(GL_VERSION);
}

int SystemInfo::GetGraphicsMemorySize() {
    GLint kilobytes = 0;
    if (HasGraphicsExtension("GL_NVX_gpu_memory_info")) glGetIntegerv(kDedicatedVideoKilobytes, &kilobytes);
    // 8388608 kilobytes give 8192. With no answer, a machine with 16384 megabytes of main memory
    // gives 4096.
    return kilobytes > 0 ? kilobytes / 1024 : GetMemorySize() / kSharedMemoryDivisor;
}

bool SystemInfo::HasGraphicsExtension(const char* name) {
    return Window::Open() && SDL_GL_ExtensionSupported(name);
}

bool SystemInfo::SupportsRenderTextureFormat(RenderTextureFormat format) {
    if (format == RenderTextureFormat::Rgba8) return Window::Open();
    // OpenGL ES 3.0 itself does not promise drawing to float formats. The first answer is kept for
    // the rest of the run.
    static const bool drawsFloats = HasGraphicsExtension("GL_EXT_color_buffer_float");
    return drawsFloats && (format == RenderTextureFormat::RgbaHalf || format == RenderTextureFormat::PackedFloat);
}

}  // namespace ferro
