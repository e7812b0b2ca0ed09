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
    static constexpr uint8_t kNoDirection = 255;
    /// A search that looks at more cells is reported.
    static constexpr int m_max_pointInfo_cache = 10000;

    /// One for each cell. Its content counts only while `search` is the number of the running search.
    struct PointInfo {
        int64_t g = 0;  ///< 0 until the cell is reached.
        uint32_t search = 0;
        uint8_t dir = kNoDirection;  ///< Of the step that leads here, which also tells the parent.
        bool closed = false;
    };

    void Reset();
    PointInfo& Visit(int index);
    bool Expand(AStarPoint cell);
    void CalcWeight(AStarPoint from, AStarPoint to, uint8_t direction, PointInfo& node);
    int64_t CalH(AStarPoint cell) const;

    bool IsBlocked(int x, int y) const;
    uint8_t DirectionAt(AStarPoint cell) const;
    AStarPoint ParentOf(AStarPoint cell) const;
    bool IsWithinRange(AStarPoint cell, float range) const;
    AStarPoint Shorten(float range) const;

    std::shared_ptr<const CellGrid> m_v;
    std::vector<PointInfo> mNodes;
    Navigation::BinaryHeap m_open_list;
    AStarPoint m_start_point;
    AStarPoint m_end_point;
    uint32_t mSearch = 0;
    int mVisitedCount = 0;
};

}  // namespace ferro
