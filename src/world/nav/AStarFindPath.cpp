#include "world/nav/AStarFindPath.h"

#include "core/BLog.h"
#include "world/nav/SceneConfig.h"

namespace ferro {
namespace {

constexpr float kSmallestRange = 0.001f;

// A direction numbers the nine cells around and including the one left, column by column.
uint8_t DirectionOf(int dx, int dy) {
    return static_cast<uint8_t>((dx + 1) * 3 + dy + 1);
}

}  // namespace

void AStarFindPath::init(std::shared_ptr<const CellGrid> zones) {
    if (!m_v) BLog::Log("KeyPath: AStar AllocPointInfoCache, m_max_pointInfo_cache = {0}", m_max_pointInfo_cache);
    mNodes.resize(std::max(mNodes.size(), zones->GetCells().size()));
    m_v = std::move(zones);
}

uint8_t AStarFindPath::GetZoneInfo(int x, int y) const {
    return m_v && m_v->Contains(x, y) ? m_v->At(x, y) : SceneConfig::ZONE_TYPE_BLOCK;
}

bool AStarFindPath::IsBlocked(int x, int y) const {
    return (m_v->At(x, y) & SceneConfig::ZONE_TYPE_BLOCK) != 0;
}

bool AStarFindPath::FindWay(AStarPoint start, AStarPoint end) {
    if (!m_v || !m_v->Contains(start.x, start.y) || !m_v->Contains(end.x, end.y)) return false;
    Reset();
    m_start_point = start;
    m_end_point = end;
    if (IsBlocked(start.x, start.y) || IsBlocked(end.x, end.y) || start == end) return false;

    m_open_list.Add({start.x, start.y});
    while (!m_open_list.IsEmpty()) {
        const Navigation::OpenItem next = m_open_list.Remove();
        const bool wasClosed = std::exchange(Visit(m_v->IndexOf(next.x, next.y)).closed, true);
        if (!wasClosed && Expand({next.x, next.y})) return true;
    }
    return false;
}

void AStarFindPath::Reset() {
    if (mVisitedCount > m_max_pointInfo_cache) {
        BLog::LogWarning(
            "KeyPath:Max pointInfo cache info too small, some path finding used all cache. this may lead to many small "
            "memroy allocate. think about make bigger cahce count!!! MaxCacheCount={0}, UsedTotalCount ={1}",
            m_max_pointInfo_cache, mVisitedCount - 1);
    }
    mVisitedCount = 0;
    m_open_list.Clear();
    if (++mSearch == 0) {
        std::ranges::fill(mNodes, PointInfo());
        mSearch = 1;
    }
}

AStarFindPath::PointInfo& AStarFindPath::Visit(int index) {
    PointInfo& node = mNodes[index];
    if (node.search != mSearch) {
        node = {.search = mSearch};
        ++mVisitedCount;
    }
    return node;
}

bool AStarFindPath::Expand(AStarPoint cell) {
    const int lastX = std::min(cell.x + 1, m_v->GetWidth() - 1);
    const int lastY = std::min(cell.y + 1, m_v->GetHeight() - 1);
    for (int x = std::max(cell.x - 1, 0); x <= lastX; ++x) {
        for (int y = std::max(cell.y - 1, 0); y <= lastY; ++y) {
            PointInfo& node = Visit(m_v->IndexOf(x, y));
            if (node.closed || IsBlocked(x, y)) continue;
            const uint8_t direction = DirectionOf(x - cell.x, y - cell.y);
            if (AStarPoint{x, y} == m_end_point) {
                node.dir = direction;
                return true;
            }
            CalcWeight(cell, {x, y}, direction, node);
        }
    }
    return false;
}

void AStarFindPath::CalcWeight(AStarPoint from, AStarPoint to, uint8_t direction, PointInfo& node) {
    const bool isDiagonal = to.x != from.x && to.y != from.y;
    if (isDiagonal && IsBlocked(to.x, from.y) && IsBlocked(from.x, to.y)) return;

    const PointInfo& parent = mNodes[m_v->IndexOf(from.x, from.y)];
    const bool turns = parent.dir != kNoDirection && parent.dir != direction;
    const int64_t g = parent.g + (isDiagonal ? Diagonal_Weight : Straight_Weight) + (turns ? Turn_Penalty : 0);
    if (node.g != 0 && node.g <= g) return;
    node.g = g;
    node.dir = direction;
    m_open_list.Add({to.x, to.y, g + CalH(to)});
}

int64_t AStarFindPath::CalH(AStarPoint cell) const {
    const int64_t dx = std::abs(cell.x - m_end_point.x);
    const int64_t dy = std::abs(cell.y - m_end_point.y);
    return Straight_Weight * (dx + dy) + Diagonal_Factor * std::min(dx, dy);
}

uint8_t AStarFindPath::DirectionAt(AStarPoint cell) const {
    return mNodes[m_v->IndexOf(cell.x, cell.y)].dir;
}

AStarPoint AStarFindPath::ParentOf(AStarPoint cell) const {
    const uint8_t direction = DirectionAt(cell);
    return {cell.x - (direction / 3 - 1), cell.y - (direction % 3 - 1)};
}

bool AStarFindPath::IsWithinRange(AStarPoint cell, float range) const {
    const auto dx = static_cast<float>(cell.x - m_end_point.x);
    const auto dy = static_cast<float>(cell.y - m_end_point.y);
    return dx * dx + dy * dy <= range * range;
}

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
    if (range > kSmallestRange && IsWithinRange(m_start_point, range)) return points.assign(2, m_start_point);

    AStarPoint cell = range > kSmallestRange ? Shorten(range) : m_end_point;
    points.assign(1, cell);
    while (cell != m_start_point) {
        const AStarPoint previous = std::exchange(cell, ParentOf(cell));
        const uint8_t zone = m_v->At(cell.x, cell.y);
        const bool groundChanges = ((zone ^ m_v->At(previous.x, previous.y)) & kGrounds) != 0;
        const bool turns = (zone & SceneConfig::ZONE_TYPE_JUMP) == 0 && DirectionAt(cell) != DirectionAt(points.back());
        if (groundChanges) points.push_back(previous);
        if (groundChanges || turns || cell == m_start_point) points.push_back(cell);
    }
}

}  // namespace ferro
