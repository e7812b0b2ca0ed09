/*
 * Finds a way between two cells of a grid with A* and reduces it to its corner points. init sets
 * the grid, FindWay runs a search that leaves in each reached node the direction of the step into
 * it, and GenerateInflexPoint follows those directions back from the end. The nodes are reused
 * between searches: each carries the number of the search that last wrote it, and one with another
 * number counts as untouched. GenerateInflexPoint therefore needs a FindWay that returned true,
 * with no init or further search in between.
 */
#include "world/nav/AStarFindPath.h"

#include "core/BLog.h"
#include "world/nav/SceneConfig.h"

namespace ferro {
namespace {

constexpr float kSmallestRange = 0.001f;

// A direction numbers the nine cells around and including the one left, column by column.
uint8_t DirectionOf(int dx, int dy) {
    // A step of (1, -1) gives 2 * 3 + 0 = 6, and (0, 0) gives 4. ParentOf undoes this.
    return static_cast<uint8_t>((dx + 1) * 3 + dy + 1);
}

}  // namespace

void AStarFindPath::init(std::shared_ptr<const CellGrid> zones) {
    // A cell index has to fit into the index bits of an open item.
    static_assert(CellGrid::kMostCells <= int64_t{1} << Navigation::OpenItem::kIndexBits);
    if (!m_v) BLog::Log("KeyPath: AStar AllocPointInfoCache, m_max_pointInfo_cache = {0}", m_max_pointInfo_cache);
    // The node array grows but never shrinks, so a smaller grid uses just its front part.
    mNodes.resize(std::max(mNodes.size(), zones->GetCells().size()));
    m_v = std::move(zones);
    // Points into the grid that m_v keeps alive, so the two must be replaced together.
    mCells = m_v->GetCells().data();
    mHeight = m_v->GetHeight();
}

uint8_t AStarFindPath::GetZoneInfo(int x, int y) const {
    return m_v && m_v->Contains(x, y) ? m_v->At(x, y) : SceneConfig::ZONE_TYPE_BLOCK;
}

bool AStarFindPath::IsBlocked(int x, int y) const {
    return (m_v->At(x, y) & SceneConfig::ZONE_TYPE_BLOCK) != 0;
}

bool AStarFindPath::FindWay(AStarPoint start, AStarPoint end) {
    // Returns before Reset, so the nodes of the previous search stay as they were.
    if (!m_v || !m_v->Contains(start.x, start.y) || !m_v->Contains(end.x, end.y)) return false;
    Reset();
    m_start_point = start;
    m_end_point = end;
    if (IsBlocked(start.x, start.y) || IsBlocked(end.x, end.y) || start == end) return false;

    m_open_list.Add({static_cast<uint32_t>(m_v->IndexOf(start.x, start.y)), 0});
    while (!m_open_list.IsEmpty()) {
        const auto index = static_cast<int>(m_open_list.Remove().GetIndex());
        PointInfo& node = Visit(index);
        // A cell is added again whenever a cheaper way to it turns up, and the older items stay in
        // the list. Those that come out after the cell was closed are skipped here.
        if (node.closed) continue;
        node.closed = true;
        if (Expand(index)) return true;
    }
    return false;
}

void AStarFindPath::Reset() {
    // Going over the limit has no effect but this warning, as the nodes do not depend on it.
    if (mVisitedCount > m_max_pointInfo_cache) {
        BLog::LogWarning(
            "KeyPath:Max pointInfo cache info too small, some path finding used all cache. this may lead to many small "
            "memroy allocate. think about make bigger cahce count!!! MaxCacheCount={0}, UsedTotalCount ={1}",
            m_max_pointInfo_cache, mVisitedCount - 1);
    }
    mVisitedCount = 0;
    m_open_list.Clear();
    // Raising the number makes all nodes stale without writing to them. When the numbers run out
    // the nodes are really cleared, or leftovers of an old search with the same number would pass
    // for current ones.
    if (++mSearch == kSearchNumbers) {
        std::ranges::fill(mNodes, PointInfo());
        mSearch = 1;
    }
}

AStarFindPath::PointInfo& AStarFindPath::Visit(int index) {
    PointInfo& node = mNodes[index];
    if (node.search != mSearch) {
        node = PointInfo();
        node.search = mSearch;
        ++mVisitedCount;
    }
    return node;
}

// Scans the cells around in columns, and relaxes each that is open; the first that is the end ends the search.
bool AStarFindPath::Expand(int index) {
    // Kept in locals, which the writes to the nodes cannot change.
    PointInfo* const nodes = mNodes.data();
    const uint8_t* const cells = mCells;
    const int height = mHeight;
    const uint32_t search = mSearch;
    // Cells are stored column by column: with a height of 10, index 37 is x = 3, y = 7.
    const int cx = index / height;
    const int cy = index % height;
    const int64_t fromG = nodes[index].g;
    const auto fromDirection = static_cast<uint8_t>(nodes[index].dir);
    const int endIndex = m_v->IndexOf(m_end_point.x, m_end_point.y);
    const int lastX = std::min(cx + 1, m_v->GetWidth() - 1);
    const int firstY = std::max(cy - 1, 0);
    const int lastY = std::min(cy + 1, height - 1);
    const auto isBlocked = [cells](int at) { return (cells[at] & SceneConfig::ZONE_TYPE_BLOCK) != 0; };
    // Counted locally, so both ways out of the scan have to add it to mVisitedCount.
    int visited = 0;
    for (int x = std::max(cx - 1, 0); x <= lastX; ++x) {
        for (int y = firstY; y <= lastY; ++y) {
            const int at = x * height + y;
            PointInfo& node = nodes[at];
            if (node.search != search) {
                node = PointInfo();
                node.search = search;
                ++visited;
            }
            if (node.closed || isBlocked(at)) continue;
            const uint8_t direction = DirectionOf(x - cx, y - cy);
            // The end is accepted on first sight, before the diagonal test and without a cost. The
            // search thus stops at the first way that touches it and does not compare others.
            if (at == endIndex) {
                node.dir = direction;
                mVisitedCount += visited;
                return true;
            }
            // A diagonal step between two blocked cells is refused, and a turn costs extra.
            const bool isDiagonal = x != cx && y != cy;
            if (isDiagonal && isBlocked(x * height + cy) && isBlocked(cx * height + y)) continue;
            // The start has no direction, so the first step never counts as a turn.
            const bool turns = fromDirection != kNoDirection && fromDirection != direction;
            const int64_t g = fromG + (isDiagonal ? Diagonal_Weight : Straight_Weight) + (turns ? Turn_Penalty : 0);
            // A cost of 0 means not reached yet. The start has 0 as well, but it is closed before
            // its neighbours are scanned.
            if (node.g != 0 && static_cast<int64_t>(node.g) <= g) continue;
            node.g = static_cast<uint64_t>(g);
            node.dir = direction;
            m_open_list.Add({static_cast<uint32_t>(at), g + CalH(x, y)});
        }
    }
    mVisitedCount += visited;
    return false;
}

int64_t AStarFindPath::CalH(int x, int y) const {
    const int64_t dx = std::abs(x - m_end_point.x);
    const int64_t dy = std::abs(y - m_end_point.y);
    // For dx = 5 and dy = 2 this is 7 * Straight_Weight + 2 * Diagonal_Factor. Turns are not
    // estimated.
    return Straight_Weight * (dx + dy) + Diagonal_Factor * std::min(dx, dy);
}

uint8_t AStarFindPath::DirectionAt(AStarPoint cell) const {
    return static_cast<uint8_t>(mNodes[m_v->IndexOf(cell.x, cell.y)].dir);
}

AStarPoint AStarFindPath::ParentOf(AStarPoint cell) const {
    const uint8_t direction = DirectionAt(cell);
    // Direction 6 is the step (1, -1), so the parent of (4, 4) is (3, 5). The start has no parent,
    // so callers stop there.
    return {cell.x - (direction / 3 - 1), cell.y - (direction % 3 - 1)};
}

bool AStarFindPath::IsWithinRange(AStarPoint cell, float range) const {
    const auto dx = static_cast<float>(cell.x - m_end_point.x);
    const auto dy = static_cast<float>(cell.y - m_end_point.y);
    return dx * dx + dy * dy <= range * range;
}

// Walks back from the end while the next cell is within range and no jump cell, and stops at the
// first that fails. If the end itself is a jump cell, the way is not shortened.
AStarPoint AStarFindPath::Shorten(float range) const {
    const auto mayStopAt = [&](AStarPoint cell) {
        return IsWithinRange(cell, range) && (m_v->At(cell.x, cell.y) & SceneConfig::ZONE_TYPE_JUMP) == 0;
    };
    AStarPoint last = m_end_point;
    if (!mayStopAt(last)) return last;
    while (last != m_start_point && mayStopAt(ParentOf(last))) last = ParentOf(last);
    return last;
}

void AStarFindPath::GenerateInflexPoint(std::vector<AStarPoint>& points, float range) const {
    constexpr uint8_t kGrounds = SceneConfig::ZONE_TYPE_JUMP | SceneConfig::ZONE_TYPE_SWIM | SceneConfig::ZONE_TYPE_FLY;
    // A start that is within range already gives a way of two equal points.
    if (range > kSmallestRange && IsWithinRange(m_start_point, range)) return points.assign(2, m_start_point);

    AStarPoint cell = range > kSmallestRange ? Shorten(range) : m_end_point;
    // The points run from the end to the start.
    points.assign(1, cell);
    while (cell != m_start_point) {
        const AStarPoint previous = std::exchange(cell, ParentOf(cell));
        const uint8_t zone = m_v->At(cell.x, cell.y);
        const bool groundChanges = ((zone ^ m_v->At(previous.x, previous.y)) & kGrounds) != 0;
        // Compares the step into this cell with the step into the last noted point. On the way (0,
        // 0), (1, 0), (2, 0), (2, 1), cell (2, 0) has direction 7 and the end has 5, so it is a
        // corner; (1, 0) also has 7 and is left out. The result is (2, 1), (2, 0), (0, 0).
        const bool turns = (zone & SceneConfig::ZONE_TYPE_JUMP) == 0 && DirectionAt(cell) != DirectionAt(points.back());
        // A change of ground notes the cells on both sides of it. The previous one may be noted
        // already, so a point can appear twice in a row.
        if (groundChanges) points.push_back(previous);
        if (groundChanges || turns || cell == m_start_point) points.push_back(cell);
    }
}

}  // namespace ferro
