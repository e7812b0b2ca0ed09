#pragma once

#include <memory>
#include <string>

#include "platform/engine/audio/SampleStream.h"

namespace ferro {

/// The sound track of an MP4 file, in stereo; none when it has no such track. Throws when it cannot be read.
std::shared_ptr<SampleStream> OpenVideoSound(const std::string& path);

}  // namespace ferro
