/*
 * Opens the FFmpeg libraries at run time and fills a table of function pointers from them. The
 * first call of Get does the work, and later calls return the same table.
 */
#include "platform/engine/video/Codecs.h"

#include <dlfcn.h>
#include <fmt/format.h>

#include <stdexcept>
#include <vector>

namespace ferro {
namespace {

/// The versions whose headers we were compiled against. The first brings the codecs and the resampler with it.
constexpr const char* kLibraries[] = {"libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR),
                                      "libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR),
                                      "libswresample.so." AV_STRINGIFY(LIBSWRESAMPLE_VERSION_MAJOR)};

void* FindFunction(const std::vector<void*>& libraries, const char* name) {
    for (void* library : libraries) {
        // On a library handle, dlsym also searches the libraries it depends on, so functions of
        // libavcodec and libavutil are found too.
        if (void* const function = dlsym(library, name)) return function;
    }
    throw std::runtime_error(fmt::format("the video libraries lack {}", name));
}

Codecs Load() {
    std::vector<void*> libraries;
    for (const char* name : kLibraries) {
        // The handles are not closed after success, because the pointers in the table lead into
        // these libraries.
        libraries.push_back(dlopen(name, RTLD_LAZY | RTLD_LOCAL));
        if (!libraries.back()) throw std::runtime_error(fmt::format("video cannot be played: {}", dlerror()));
    }
    Codecs codecs;
#define FERRO_FIND(name) codecs.name = reinterpret_cast<decltype(codecs.name)>(FindFunction(libraries, #name));
    FERRO_CODEC_FUNCTIONS(FERRO_FIND)
#undef FERRO_FIND
    codecs.av_log_set_level(AV_LOG_QUIET);
    return codecs;
}

}  // namespace

const Codecs& Codecs::Get() {
    // The language makes concurrent first calls wait for one another. If Load throws, the next
    // call tries again.
    static const Codecs codecs = Load();
    return codecs;
}

}  // namespace ferro
