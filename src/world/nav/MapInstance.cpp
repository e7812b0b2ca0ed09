/*
 * Answers questions about the ground and hands path requests to the grid search or the jump
 * planner. The zone grid, the planner and the remembered array size are shared by all objects,
 * while the area numbers and the last path belong to each object. A new map goes through
 * CreateZoneInfo first, which makes the array that CreateAreaNoInfo fills. Routes over jumps also
 * need InitSceneJumps, and the planner takes its walks and area numbers from the object of
 * GetInstance, whichever object was asked.
 */
#include "world/nav/MapInstance.h"

#include "core/BLog.h"
#include "platform/engine/base/Immortal.h"
#include "world/nav/DijFindPath.h"
#include "world/nav/SceneConfig.h"

namespace ferro {
namespace {

// Must not exceed one cell: consecutive samples then lie in the same cell or in neighbours, which
// IsCornerShut relies on.
constexpr float kSampleDistance = 0.5f;

// What all facades share.
struct SharedMap {
    AStarFindPath m_find_way;
    std::unique_ptr<DijFindPath> mDij;
    int m_mask_map_width = 100;
    int m_mask_map_height = 100;
};

}  // namespace

struct MapInstance::Kept : SharedMap {};

namespace {

SharedMap& Map() {
    return Renewed<MapInstance::Kept>();
}

AStarPoint CellOf(Vector2 position) {
    return {ToInteger(position.x), ToInteger(position.y)};
}

// True when at least one of the bits is set, so a mask of 0 is never matched. Outside the grid
// only the block bit is found.
bool HasZone(AStarPoint cell, int bits) {
    return (Map().m_find_way.GetZoneInfo(cell.x, cell.y) & bits) != 0;
}

// A diagonal step from (3,3) to (4,4) is shut when both (3,4) and (4,3) carry the bit; one open
// side is enough to pass.
bool IsCornerShut(AStarPoint from, AStarPoint to, int bit) {
    return from.x != to.x && from.y != to.y && HasZone({from.x, to.y}, bit) && HasZone({to.x, from.y}, bit);
}

struct StraightWalk {
    bool isFree;
    AStarPoint end;
};

// Samples the line every half cell, without testing the start cell itself. From (0,0) along x for
// 3 cells on open ground, the last sample falls in cell 3 but the reported end is cell 2, from the
// sample at 2.5. An endless distance stops at the map's edge, where cells count as blocked.
StraightWalk HandleStraightLine(Vector2 start, Vector2 direction, float maxDistance, bool filterJump) {
    AStarPoint reached = CellOf(start);
    // Also catches a NaN distance.
    if (!(maxDistance > 0)) return {true, reached};
    if (glm::any(glm::isnan(start))) return {false, reached};

    direction = Normalized(direction);
    // Without a direction the walk would never leave the map, and every sample is like the first.
    if (direction == Vector2(0)) maxDistance = kSampleDistance;
    const int jump = filterJump ? SceneConfig::ZONE_TYPE_NONE : SceneConfig::ZONE_TYPE_JUMP;
    for (int sample = 1;; ++sample) {
        // Multiplying instead of adding up keeps rounding errors from growing, and the minimum
        // puts the last sample exactly at the full distance.
        const float distance = std::min(static_cast<float>(sample) * kSampleDistance, maxDistance);
        const AStarPoint cell = CellOf(start + direction * distance);
        // The two corner tests stay apart, so a blocked cell on one side and a jump cell on the
        // other do not shut a corner together.
        if (HasZone(cell, SceneConfig::ZONE_TYPE_BLOCK | jump) ||
            IsCornerShut(reached, cell, SceneConfig::ZONE_TYPE_BLOCK) || IsCornerShut(reached, cell, jump)) {
            return {false, reached};
        }
        if (distance >= maxDistance) return {true, reached};
        reached = cell;
    }
}

}  // namespace

MapInstance& MapInstance::GetInstance() {
    return Immortal<MapInstance>();
}

void MapInstance::CreateZoneInfo(std::shared_ptr<const CellGrid> zones) {
    if (!zones) {
        // The map's file is bad or did not come: the areas of the map before must not answer for it.
        if (m_area_no_info) std::ranges::fill(m_area_no_info->GetCells(), 0);
        zones = std::make_shared<CellGrid>(0, 0);
    }
    // The array is kept for a map that fits in it, along with its old numbers until
    // CreateAreaNoInfo writes over them.
    if (!m_area_no_info || zones->GetWidth() > m_area_no_info->GetWidth() ||
        zones->GetHeight() > m_area_no_info->GetHeight()) {
        AllocNewArray(zones->GetWidth(), zones->GetHeight());
    }
    Map().m_find_way.init(std::move(zones));
}

void MapInstance::AllocNewArray(int maxWidth, int maxHeight) {
    SharedMap& map = Map();
    const int width = std::max(map.m_mask_map_width, maxWidth);
    const int height = std::max(map.m_mask_map_height, maxHeight);
    // Taking the larger of each side can pass the limit although both maps are within it: 8192 x
    // 1024 and 1024 x 8192 would give 2^26 cells, above 2^24. The new map's own size is used then.
    const bool fits = CellGrid::IsPossibleSize(width, height);
    map.m_mask_map_width = fits ? width : maxWidth;
    map.m_mask_map_height = fits ? height : maxHeight;
    BLog::LogWarning(
        "KeyPath: AStar AllocNewArray. For better performance, this should be executed only one time !!! width={0}, "
        "height={1}",
        map.m_mask_map_width, map.m_mask_map_height);
    m_area_no_info.emplace(map.m_mask_map_width, map.m_mask_map_height);
}

void MapInstance::CreateAreaNoInfo(const std::shared_ptr<const CellGrid>& areas) {
    if (!areas) return;
    if (!m_area_no_info) return BLog::LogError("m_area_no_info is null !");
    // Copied cell by cell because the heights may differ: with heights of 80 and 100, cell (1,0)
    // is at index 80 in one grid and 100 in the other.
    for (int x = 0; x < std::min(areas->GetWidth(), m_area_no_info->GetWidth()); ++x) {
        for (int y = 0; y < std::min(areas->GetHeight(), m_area_no_info->GetHeight()); ++y) {
            m_area_no_info->At(x, y) = areas->At(x, y);
        }
    }
}

// Only stores the size for the next AllocNewArray. Until the shared object has its array, the
// given size replaces the default, even with a smaller one.
void MapInstance::SetMaxMapSize(int maxWidth, int maxHeight) {
    SharedMap& map = Map();
    const bool onlyGrows = GetInstance().m_area_no_info.has_value();
    map.m_mask_map_width = onlyGrows ? std::max(map.m_mask_map_width, maxWidth) : maxWidth;
    map.m_mask_map_height = onlyGrows ? std::max(map.m_mask_map_height, maxHeight) : maxHeight;
    BLog::Log("SetMaxMapSize: maxWidth = {0}, maxHeight = {1}", map.m_mask_map_width, map.m_mask_map_height);
}

void MapInstance::OnDestroy() {
    BLog::Log("DijFindPathAsync thread stop.");
    // Ground queries go on working, but FindPathListAsync throws until InitSceneJumps is called
    // again.
    Map().mDij.reset();
}

bool MapInstance::IsBlock(Vector2 position, bool) const {
    return IsSpecialArea(position, SceneConfig::ZONE_TYPE_BLOCK);
}

bool MapInstance::IsBlockAt(int x, int y, bool) const {
    return HasZone({x, y}, SceneConfig::ZONE_TYPE_BLOCK);
}

bool MapInstance::IsSafeArea(Vector2 position) const {
    return IsSpecialArea(position, SceneConfig::ZONE_TYPE_SAFE);
}

bool MapInstance::IsJumpArea(Vector2 position) const {
    return IsSpecialArea(position, SceneConfig::ZONE_TYPE_JUMP);
}

bool MapInstance::IsFlyArea(Vector2 position) const {
    return IsSpecialArea(position, SceneConfig::ZONE_TYPE_FLY);
}

bool MapInstance::IsShadowArea(Vector2 position) const {
    return IsSpecialArea(position, SceneConfig::ZONE_TYPE_SHADOW);
}

bool MapInstance::IsSpecialArea(Vector2 position, int special_type) const {
    return HasZone(CellOf(position), special_type);
}

int MapInstance::GetAreaNoOfPosition(int x, int y) const {
    if (!m_area_no_info) return 0;
    if (!m_area_no_info->Contains(x, y)) throw std::out_of_range(fmt::format("the cell {},{} is off the map", x, y));
    return m_area_no_info->At(x, y);
}

bool MapInstance::FindWay(Vector2 start, Vector2 end, float range, bool) {
    resultPathList.clear();
    if (!Map().m_find_way.FindWay(CellOf(start), CellOf(end))) return false;
    Map().m_find_way.GenerateInflexPoint(resultPathList, range);
    // A lone point makes no segment to walk, so it counts as no way.
    return resultPathList.size() != 1;
}

bool MapInstance::IsStraightLine(Vector2 start, Vector2 end, bool filterJump) const {
    const float distance = glm::distance(start, end);
    // A walk of no length is free even on a blocked cell, as no sample is taken.
    return std::isfinite(distance) && HandleStraightLine(start, end - start, distance, filterJump).isFree;
}

Vector2 MapInstance::FindStraightEnd(Vector2 start, Vector2 direction, float max_distance, bool filterJump) const {
    if (direction == Vector2(0)) return start;
    const AStarPoint end = HandleStraightLine(start, direction, max_distance, filterJump).end;
    return {end.x, end.y};
}

void MapInstance::InitSceneJumps(const LuaTable& sceneJumps, const LuaTable& jumpWeights, const LuaTable& areaList) {
    // The new planner is complete before it replaces the old one, which therefore survives if
    // reading throws.
    Map().mDij = std::make_unique<DijFindPath>(SceneJumps::Read(sceneJumps, jumpWeights, areaList));
}

void MapInstance::FindPathListAsync(Vector2 start, Vector2 end, float range, const LuaFunction& callback) {
    if (!Map().mDij) throw std::logic_error("a route was asked for before InitSceneJumps");
    std::vector<std::shared_ptr<FWMovement>> route;
    for (const FWMovement& segment : Map().mDij->FindPathList(start, end, range)) {
        route.push_back(std::make_shared<FWMovement>(segment));
    }
    route.empty() ? callback(false, nullptr, 0, Vector2()) : callback(true, route, route.size(), Vector2());
}

}  // namespace ferro
