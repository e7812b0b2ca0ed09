#pragma once

#include <optional>

#include "platform/binding/LuaValue.h"
#include "world/nav/AStarFindPath.h"

namespace ferro {

/// What the scripts ask about the ground of the current map. Positions are in cells, and fall in the cell that cutting
/// towards zero gives. Outside the map, and before the first one, every cell is blocked.
///
/// A further object that a script makes shares the map, has a path of its own, and knows no area numbers.
class MapInstance {
public:
    static MapInstance& GetInstance();

    /// Takes the grids of a new map from a TerrainLoader; null counts as a map without cells, whose area numbers are
    /// all 0.
    void CreateZoneInfo(std::shared_ptr<const CellGrid> zones);
    /// Null, for a file without them, leaves the numbers of the map before.
    void CreateAreaNoInfo(const std::shared_ptr<const CellGrid>& areas);
    /// How large the array of area numbers is made, which spares a later and larger map the allocation.
    void SetMaxMapSize(int maxWidth, int maxHeight);

    /// The frame's tick, which has nothing to do.
    void Update() {}
    /// At quit.
    void OnDestroy();
    /// The map that every object shares, in `Immortal<std::shared_ptr<MapInstance::Kept>>()`. Where that is emptied,
    /// the next use finds none, and the array of area numbers at its first size.
    struct Kept;

    /// The `use_original` arguments change no answer.
    bool IsBlock(Vector2 position, bool use_original) const;
    bool IsBlockAt(int x, int y, bool use_original) const;
    bool IsSafeArea(Vector2 position) const;
    bool IsJumpArea(Vector2 position) const;
    bool IsFlyArea(Vector2 position) const;
    bool IsShadowArea(Vector2 position) const;
    /// Whether the cell has any of these zone bits.
    bool IsSpecialArea(Vector2 position, int special_type) const;
    /// Throws for a cell outside the array of area numbers, which may be larger than the map.
    int GetAreaNoOfPosition(int x, int y) const;

    /// Searches, and keeps the points for getPath. With a `range` the way stops that far short of the end.
    bool FindWay(Vector2 start, Vector2 end, float range, bool use_original);
    /// The end first. Planning a route replaces it too.
    const std::vector<AStarPoint>& getPath() const { return resultPathList; }
    int getPathLength() const { return static_cast<int>(resultPathList.size()); }

    /// Jump cells stop a straight walk unless `filterJump` is set.
    bool IsStraightLine(Vector2 start, Vector2 end, bool filterJump) const;
    /// The cell that a straight walk gets to, which is half a cell short of a free walk's full distance.
    Vector2 FindStraightEnd(Vector2 start, Vector2 direction, float max_distance, bool filterJump) const;

    /// See DijFindPath.
    void InitSceneJumps(const LuaTable& sceneJumps, const LuaTable& jumpWeights, const LuaTable& areaList);
    /// Calls back inside this call, with (true, segments, count, zero vector) or (false, nil, 0, zero vector).
    /// Throws, and calls nothing, for a request that the scene's jumps cannot serve.
    void FindPathListAsync(Vector2 start, Vector2 end, float range, const LuaFunction& callback);

private:
    void AllocNewArray(int maxWidth, int maxHeight);

    std::vector<AStarPoint> resultPathList;
    std::optional<CellGrid> m_area_no_info;
};

}  // namespace ferro
