#pragma once

#include <string>
#include <vector>

#include "platform/engine/base/Bytes.h"

namespace ferro {

/// A map drawn a row a text, row 0 first: `#` is blocked, `J` jump, `S` swim, a digit walkable ground of that area.
using MapPicture = std::vector<std::string>;

/// The body of its navigation file, with one record of each kind in front of the zone grid and the area grid.
Bytes MakeNavigationBody(const MapPicture& rows);
/// Puts the header on a body and compresses it.
Bytes PackNavigationFile(ByteView body);

}  // namespace ferro
