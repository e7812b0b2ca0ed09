/*
 * Turns the picture into a packed navigation file, loads that, and hands the loader's two results
 * to the shared MapInstance.
 */
#include "support/NavigationFile.h"

#include "world/nav/MapInstance.h"
#include "world/nav/TerrainLoader.h"

namespace ferro {

void UseMap(const MapPicture& rows) {
    TerrainLoader loader;
    loader.loadMapFile(PackNavigationFile(MakeNavigationBody(rows)));
    MapInstance::GetInstance().CreateZoneInfo(loader.m_v);
    MapInstance::GetInstance().CreateAreaNoInfo(loader.m_area_no);
}

}  // namespace ferro
