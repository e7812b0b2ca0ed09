#pragma once

#include <string>
#include <string_view>

namespace ferro {

/// The full path of a file in tests/data.
///
/// colours.mp4 is one second of 64 by 32 pixels at 10 frames a second, with a tone of 440 Hz. Its lower half is blue;
/// its upper half is red for five frames and then green.
///
/// cut-short.ogg is the first 60 bytes of an Ogg Vorbis sound: its identification header, and the start of a page.
std::string TestDataPath(std::string_view name);

}  // namespace ferro
