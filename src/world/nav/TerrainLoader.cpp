/*
 * Turns the bytes of a map file into the two cell grids. loadMapFile turns what the parsing throws
 * into a logged error and false. AnalyseFileToMgr checks the fixed header and inflates the body,
 * and AnalyseMapInfo walks that body in file order, since the grids lie behind records whose
 * strings make their length variable. The grid members are assigned only after those records, so a
 * failure before that point keeps the old ones. The cell size must be set before the load.
 */
#include "world/nav/TerrainLoader.h"

#include "core/BLog.h"
#include "core/DataDeflate.h"
#include "core/TReadStream.h"
#include "world/nav/SceneConfig.h"

namespace ferro {
namespace {

// TakeGrid uses one byte a cell, so this leaves room for two of the largest grids and as much
// again for the records.
constexpr uint32_t kLargestBody = 4 * CellGrid::kMostCells;
constexpr size_t kGridRecordSize = 16;

// The records that only lie in the way of the grids, a letter a field: n is a number of four bytes, s a string.
constexpr std::string_view kMiniMapBase = "nns";
constexpr std::string_view kBackGroundBase = "snnnnnnn";
constexpr std::string_view kTileSpriteBase = "nsnnnnnnnnnnn";
constexpr std::string_view kWaterObjectBase = "snsn";

struct TerFileHeader {
    uint32_t fourcc;
    uint32_t version;
    uint32_t orient_length;
};

struct SceneBase {
    int32_t map_height = 0, map_width = 0;
    int32_t tile_sprite_count = 0, particle_count = 0, water_count = 0, grid_count = 0;
};

// Reads and discards, because a string's length is known only once it is read. "snsn" with a count
// of 2 makes eight reads; a count of zero or less makes none.
void Skip(TReadStream& stream, std::string_view fields, int count = 1) {
    int32_t number = 0;
    std::string text;
    for (int record = 0; record < count; ++record) {
        for (const char field : fields) field == 's' ? stream.Read(text) : stream.Read(number);
    }
}

SceneBase ReadSceneBase(TReadStream& stream) {
    SceneBase scene;
    Skip(stream, "ns");
    stream.Read(scene.map_height);
    stream.Read(scene.map_width);
    Skip(stream, "nnn");
    stream.Read(scene.tile_sprite_count);
    stream.Read(scene.particle_count);
    Skip(stream, "n");
    stream.Read(scene.water_count);
    stream.Read(scene.grid_count);
    Skip(stream, "s");
    return scene;
}

// Rounds up, so that a partly covered last cell counts: with cells of 32, a size of 96 gives 3 and
// 100 gives 4. The sum has 64 bits because a size near the int limit would overflow.
int CountCells(int mapSize, int cellSize) {
    if (mapSize < 0 || cellSize <= 0) throw DataError("the map's size is out of range");
    return static_cast<int>((int64_t{mapSize} + cellSize - 1) / cellSize);
}

// Cells that `rest` does not reach stay 0.
std::shared_ptr<const CellGrid> TakeGrid(ByteView& rest, int width, int height) {
    const auto grid = std::make_shared<CellGrid>(width, height);
    const size_t count = std::min(rest.size(), grid->GetCells().size());
    std::ranges::copy(rest.first(count), grid->GetCells().begin());
    // Moves the caller's view past this grid, so that a second call starts at the next one.
    rest = rest.subspan(count);
    return grid;
}

}  // namespace

void TerrainLoader::SetGridSize(int x, int y) {
    grid_size_x = x;
    grid_size_y = y;
}

bool TerrainLoader::loadMapFile(ByteView file) {
    if (file.empty()) {
        BLog::LogWarning("No map file set!");
        return false;
    }
    try {
        return AnalyseFileToMgr(file);
    } catch (const std::exception& failure) {
        BLog::LogError("TerrainLoader AnalyseFileToMgr Error ! Please check the map file! {0}", failure.what());
        return false;
    }
}

bool TerrainLoader::AnalyseFileToMgr(ByteView file) {
    const auto header = StructOperateHelper::ByteToStruct<TerFileHeader>(file);
    if (!header) throw DataError("the file is shorter than its header");
    if (header->fourcc != SceneConfig::WINCLIENT_SCENE_FILE) {
        BLog::LogWarning("TerrianFile Format Error!");
        return false;
    }
    if (header->version != SceneConfig::SCENE_FILE_VERSION) {
        BLog::LogWarning("TerrianFile Need Update!");
        return false;
    }
    // The size comes from the file, so it is bounded before a buffer of that size is allocated.
    if (header->orient_length > kLargestBody) throw DataError("the body's size is out of range");

    Bytes body(header->orient_length);
    // Also a body that holds more than the header says.
    if (DataDeflate::Inflate(file.subspan(sizeof(TerFileHeader)), body) < 0)
        throw DataError("the body is damaged or not of the size that the header gives");
    AnalyseMapInfo(body);
    return true;
}

void TerrainLoader::AnalyseMapInfo(ByteView body) {
    TReadStream stream(body);
    const SceneBase scene = ReadSceneBase(stream);
    Skip(stream, kMiniMapBase);
    Skip(stream, kBackGroundBase);
    // The product is unsigned, so a negative count would become a huge distance without the clamp.
    stream.Seek(std::max(scene.grid_count, 0) * kGridRecordSize);
    Skip(stream, kTileSpriteBase, scene.tile_sprite_count);
    Skip(stream, kTileSpriteBase, scene.particle_count);
    Skip(stream, kWaterObjectBase, scene.water_count);

    const int mask_width = CountCells(scene.map_width, grid_size_x);
    const int mask_height = CountCells(scene.map_height, grid_size_y);
    ByteView rest = body.last(stream.GetSpace());
    m_v = TakeGrid(rest, mask_width, mask_height);
    // The second grid is taken only if exactly one grid of bytes is left: for 100 by 50 cells,
    // 5000 bytes give one, 4999 or 5001 give null.
    m_area_no = rest.size() == m_v->GetCells().size() ? TakeGrid(rest, mask_width, mask_height) : nullptr;
}

}  // namespace ferro
