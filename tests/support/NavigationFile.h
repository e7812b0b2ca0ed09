#pragma once

#include "writers/NavigationWriter.h"

namespace ferro {

/// Makes it the map of MapInstance.
void UseMap(const MapPicture& rows);

}  // namespace ferro
