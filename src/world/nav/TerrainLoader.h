#pragma once

#include <memory>

#include "world/nav/CellGrid.h"

namespace ferro {

/// Reads a map's navigation file (see docs/content.md) for its two grids, which then go to MapInstance.
class TerrainLoader {
public:
    /// False for a bad file, whose fault is logged; it leaves the grids of the last good one, which a caller must not
    /// take for those of the map the file was meant for.
    bool loadMapFile(ByteView file);
    /// The size of a cell in map units, for the files read afterwards.
    void SetGridSize(int x, int y);

    /// The zone bits of SceneConfig. Null until a file has been read.
    std::shared_ptr<const CellGrid> m_v;
    /// The number of the walkable area that each cell belongs to. Null when the file has none.
    std::shared_ptr<const CellGrid> m_area_no;

private:
    bool AnalyseFileToMgr(ByteView file);
    void AnalyseMapInfo(ByteView body);

    int grid_size_x = 32;
    int grid_size_y = 32;
};

}  // namespace ferro
