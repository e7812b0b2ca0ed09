/*
 * Compares AStarFindPath with a simple A* search on random grids. For each query both must agree
 * on whether a way exists, and for a found way they must give the same turning points at five
 * stopping ranges. In the plain search, FindWay expands cells through Relax and the heap until it
 * touches the end, leaving parent links in the nodes. GenerateInflexPoint follows those links from
 * the end to the start, so it needs a FindWay that returned true.
 */
#include <gtest/gtest.h>

#include <random>
#include <unordered_map>

#include "world/nav/AStarFindPath.h"
#include "world/nav/SceneConfig.h"

namespace ferro {
namespace {

// The search in its first, plain form: nodes in a map by cell, parents as pointers, a heap that swaps. Servers check
// the points they get, so a faster search must find exactly these ways, ties and all.
class PlainSearch {
public:
    explicit PlainSearch(const CellGrid& grid) : mGrid(grid) {}

    bool FindWay(AStarPoint start, AStarPoint end) {
        mNodes.clear();
        mHeap.clear();
        mStart = start;
        mEnd = end;
        if (IsBlocked(start) || IsBlocked(end) || start == end) return false;
        for (Node* current = &NodeAt(start);;) {
            current->closed = true;
            // The cell itself is visited too, but it is already closed and Relax skips it. The
            // order, x outside and y inside, helps to decide ties and must stay.
            for (int x = std::max(current->cell.x - 1, 0); x <= std::min(current->cell.x + 1, mGrid.GetWidth() - 1);
                 ++x) {
                for (int y = std::max(current->cell.y - 1, 0);
                     y <= std::min(current->cell.y + 1, mGrid.GetHeight() - 1); ++y) {
                    if (Relax(*current, NodeAt({x, y}))) return true;
                }
            }
            // A cell is pushed again whenever its cost improves, so older entries for it may
            // surface after it is closed; they are skipped.
            do {
                if (mHeap.empty()) return false;
                current = &NodeAt(Pop().cell);
            } while (current->closed);
        }
    }

    std::vector<AStarPoint> GenerateInflexPoint(float range) const {
        const Node* node = &mNodes.at(Key(mEnd));
        if (range > 0.001f && DistanceToEnd(mStart) <= range * range) return {mStart, mStart};
        if (range > 0.001f && !IsJump(node)) {
            // Moves the stop back towards the start while the parent is in range. With range 2.5
            // the limit is 6.25, so on a straight way distances 1 and 2 pass (1, 4) and 3 does not
            // (9).
            while (node->parent && DistanceToEnd(node->parent->cell) <= range * range && !IsJump(node->parent))
                node = node->parent;
        }
        std::vector<AStarPoint> points;
        const Node* previous = nullptr;
        int lastDirection = -1;
        // The loop below ignores turns on jump cells, so an end on a jump cell has to be recorded
        // here.
        if (IsJump(node)) {
            points.push_back(node->cell);
            lastDirection = node->direction;
            previous = std::exchange(node, node->parent);
        }
        for (; node; previous = std::exchange(node, node->parent)) {
            constexpr int kSwimOrFly = SceneConfig::ZONE_TYPE_SWIM | SceneConfig::ZONE_TYPE_FLY;
            const bool boundary = previous && (IsJump(node) != IsJump(previous) ||
                                               ((Zone(node->cell) ^ Zone(previous->cell)) & kSwimOrFly) != 0);
            if (boundary) points.push_back(previous->cell);
            // Direction 255 marks the start, which has no parent, so the start is added even when
            // the way does not turn there.
            if (boundary || (!IsJump(node) && node->direction != lastDirection) || node->direction == 255) {
                points.push_back(node->cell);
                lastDirection = node->direction;
            }
        }
        return points;
    }

private:
    struct Node {
        AStarPoint cell;
        int g = 0;
        int h = 0;
        bool closed = false;
        int direction = 255;
        Node* parent = nullptr;
    };
    struct Item {
        AStarPoint cell;
        int f;
    };

    bool Relax(Node& from, Node& to) {
        // Indexed by the step in x and y, each plus one: a step of 1,0 reads [2][1], which is 8.
        // The numbers are only compared for equality, to detect turns.
        static constexpr int kDirections[3][3] = {{1, 2, 3}, {4, 0, 6}, {7, 8, 9}};
        if (to.closed || IsBlocked(to.cell)) return false;
        const int direction = kDirections[to.cell.x - from.cell.x + 1][to.cell.y - from.cell.y + 1];
        // The end is taken at first touch, before costs and corners are looked at, so a step
        // between two blocked cells may finish a way.
        if (to.cell == mEnd) {
            to.parent = &from;
            to.direction = direction;
            return true;
        }
        const bool diagonal = to.cell.x != from.cell.x && to.cell.y != from.cell.y;
        // A turn costs 5001 extra, so a diagonal step that turns costs 19143. The first step from
        // the start has no direction to turn from.
        const int g =
            from.g + (diagonal ? 14142 : 10000) + (from.direction != 255 && from.direction != direction ? 5001 : 0);
        if (diagonal && IsBlocked({to.cell.x, from.cell.y}) && IsBlocked({from.cell.x, to.cell.y})) return false;
        // Zero means not reached yet. At equal cost the earlier parent stays, which settles ties
        // between ways.
        if (to.g != 0 && to.g <= g) return false;
        to.parent = &from;
        to.g = g;
        to.direction = direction;
        const int dx = std::abs(to.cell.x - mEnd.x), dy = std::abs(to.cell.y - mEnd.y);
        // The estimate counts diagonal steps first: for dx 3 and dy 1 it is 40000 - 5858 = 34142,
        // one diagonal and two straight steps.
        if (to.h == 0) to.h = 10000 * (dx + dy) - 5858 * std::min(dx, dy);
        Push({to.cell, g + to.h});
        return false;
    }

    void Push(Item item) {
        mHeap.push_back(item);
        for (size_t i = mHeap.size() - 1; i > 0 && mHeap[(i - 1) / 2].f > mHeap[i].f; i = (i - 1) / 2)
            std::swap(mHeap[(i - 1) / 2], mHeap[i]);
    }

    Item Pop() {
        const Item top = mHeap.front();
        mHeap.front() = mHeap.back();
        mHeap.pop_back();
        for (size_t i = 0; 2 * i + 1 < mHeap.size();) {
            const size_t left = 2 * i + 1, right = 2 * i + 2;
            // On equal values the right child is chosen, and the sinking item stops at a child
            // equal to it. Other choices would pop ties in another order and could change the ways
            // found.
            const size_t child = right < mHeap.size() && mHeap[left].f >= mHeap[right].f ? right : left;
            if (mHeap[child].f >= mHeap[i].f) break;
            std::swap(mHeap[child], mHeap[i]);
            i = child;
        }
        return top;
    }

    int Key(AStarPoint cell) const { return cell.x + cell.y * mGrid.GetWidth(); }
    Node& NodeAt(AStarPoint cell) {
        Node& node = mNodes[Key(cell)];
        node.cell = cell;
        return node;
    }
    uint8_t Zone(AStarPoint cell) const { return mGrid.At(cell.x, cell.y); }
    bool IsBlocked(AStarPoint cell) const { return (Zone(cell) & SceneConfig::ZONE_TYPE_BLOCK) != 0; }
    bool IsJump(const Node* node) const { return (Zone(node->cell) & SceneConfig::ZONE_TYPE_JUMP) != 0; }
    float DistanceToEnd(AStarPoint cell) const {
        const auto dx = static_cast<float>(cell.x - mEnd.x), dy = static_cast<float>(cell.y - mEnd.y);
        return dx * dx + dy * dy;
    }

    const CellGrid& mGrid;
    // Parents point into this map. That works because unordered_map keeps its elements in place
    // when it grows.
    std::unordered_map<int, Node> mNodes;
    std::vector<Item> mHeap;
    AStarPoint mStart, mEnd;
};

TEST(SearchOrder, FindsTheWaysOfThePlainSearch) {
    std::mt19937 random(7);
    int found = 0;
    for (int map = 0; map < 200; ++map) {
        const auto grid = std::make_shared<CellGrid>(5 + random() % 60, 5 + random() % 60);
        const auto blocked = static_cast<int>(random() % 45);
        for (uint8_t& zone : grid->GetCells()) {
            // Subtracting `blocked` makes it the percentage of walls. With 20, rolls 0-19 are
            // blocked, 20-27 jump, 28-31 swim, 32-34 fly, and the rest plain ground.
            const auto roll = static_cast<int>(random() % 100) - blocked;
            zone = roll < 0    ? SceneConfig::ZONE_TYPE_BLOCK
                   : roll < 8  ? SceneConfig::ZONE_TYPE_JUMP
                   : roll < 12 ? SceneConfig::ZONE_TYPE_SWIM
                   : roll < 15 ? SceneConfig::ZONE_TYPE_FLY
                               : SceneConfig::ZONE_TYPE_NONE;
        }
        AStarFindPath searcher;
        searcher.init(grid);
        PlainSearch plain(*grid);
        for (int query = 0; query < 40; ++query) {
            const auto cell = [&] {
                return AStarPoint{static_cast<int>(random() % grid->GetWidth()),
                                  static_cast<int>(random() % grid->GetHeight())};
            };
            const AStarPoint start = cell(), end = cell();
            const bool isFound = plain.FindWay(start, end);
            ASSERT_EQ(searcher.FindWay(start, end), isFound);
            if (!isFound) continue;
            ++found;
            // 0.001 is not above the threshold, so like 0 it must leave the way at full length.
            for (const float range : {0.f, 0.001f, 1.f, 2.5f, 7.3f}) {
                std::vector<AStarPoint> points;
                searcher.GenerateInflexPoint(points, range);
                ASSERT_EQ(points, plain.GenerateInflexPoint(range)) << "map " << map << ", query " << query;
            }
        }
    }
    // Of the 8000 queries, enough must find a way, or the comparison of points would hardly be
    // exercised.
    EXPECT_GT(found, 3000);
}

}  // namespace
}  // namespace ferro
