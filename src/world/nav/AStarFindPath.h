#pragma once

#include <memory>

#include "world/nav/BinaryHeap.h"
#include "world/nav/CellGrid.h"

namespace ferro {

/// A cell of the zone grid.
struct AStarPoint {
    int32_t x = 0;
    int32_t y = 0;

    bool operator==(const AStarPoint&) const = default;
};

/// Finds a way over the zone grid, to eight neighbours and with a price on turning. It stops when it first touches the
/// end, so the way is not always the shortest. A search allocates nothing once the open list has grown to its size.
class AStarFindPath {
public:
    static constexpr int Straight_Weight = 10000;
    static constexpr int Diagonal_Weight = 14142;
    static constexpr int Diagonal_Factor = Diagonal_Weight - 2 * Straight_Weight;
    static constexpr int Turn_Penalty = 5001;

    /// Takes the grid of a new map.
    void init(std::shared_ptr<const CellGrid> zones);

    /// ZONE_TYPE_BLOCK outside the grid, and before the first one.
    uint8_t GetZoneInfo(int x, int y) const;

    /// False also when the two are the same cell, or either is blocked.
    bool FindWay(AStarPoint start, AStarPoint end);

    /// After a FindWay that succeeded: the cells where the way turns or the ground changes between jump, swim, fly and
    /// plain, the end first. With a `range` the way stops that far short of the end.
    void GenerateInflexPoint(std::vector<AStarPoint>& points, float range) const;

private:
    static constexpr uint8_t kNoDirection = 15;
    /// A search that looks at more cells is reported.
    static constexpr int m_max_pointInfo_cache = 10000;

    /// One for each cell, in eight bytes so that a large map's nodes stay near in the caches. Its content counts only
    /// while `search` is the number of the running search. A cost fits in 40 bits: a way of 2^24 cells costs less.
    struct PointInfo {
        uint64_t g : 40 = 0;  ///< 0 until the cell is reached.
        uint64_t search : 16 = 0;
        uint64_t dir : 4 = kNoDirection;  ///< Of the step that leads here, which also tells the parent.
        uint64_t closed : 1 = false;
    };
    static constexpr uint32_t kSearchNumbers = 1 << 16;

    void Reset();
    PointInfo& Visit(int index);
    bool Expand(int index);
    int64_t CalH(int x, int y) const;

    bool IsBlocked(int x, int y) const;
    uint8_t DirectionAt(AStarPoint cell) const;
    AStarPoint ParentOf(AStarPoint cell) const;
    bool IsWithinRange(AStarPoint cell, float range) const;
    AStarPoint Shorten(float range) const;

    std::shared_ptr<const CellGrid> m_v;
    const uint8_t* mCells = nullptr;  ///< Those of `m_v`, which the search reads most.
    int mHeight = 0;
    std::vector<PointInfo> mNodes;
    Navigation::BinaryHeap m_open_list;
    AStarPoint m_start_point;
    AStarPoint m_end_point;
    uint32_t mSearch = 0;
    int mVisitedCount = 0;
};

}  // namespace ferro
