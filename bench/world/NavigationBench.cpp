/*
 * Measures path finding and area-of-interest updates, each against a baseline. A search through a
 * generated maze is compared with a plain A* that uses the same weights, a short search on a large
 * map with the same search on a small one, and an update among 10,000 markers with one among
 * 1,000. Two of the benchmarks also count allocations after the timing.
 */
#include <queue>
#include <random>

#include "platform/engine/base/EngineLog.h"
#include "support/Measure.h"
#include "world/aoi/Aoi.h"
#include "world/nav/AStarFindPath.h"

namespace ferro {
namespace {

// Corridors three cells wide between walls one cell thick, carved depth first.
std::shared_ptr<CellGrid> MakeMaze(int size) {
    constexpr int kRoom = 4;
    const auto maze = std::make_shared<CellGrid>(size, size);
    std::ranges::fill(maze->GetCells(), 1);
    // The fixed seed gives the same maze in each run of a build, so results can be compared.
    std::mt19937 random(1);
    std::vector<std::pair<AStarPoint, AStarPoint>> pending = {{}};
    while (!pending.empty()) {
        const auto [from, to] = pending.back();
        pending.pop_back();
        // Tested when a step is taken off the stack, since the room may have been carved after the
        // step was pushed. Skipping carved rooms leaves exactly one chain of rooms between any
        // two. Only the room's first corner is checked against the grid, so the size must leave a
        // remainder of 0 or 3 when divided by 4, or the carving would run over the edge.
        if (!maze->Contains(to.x, to.y) || maze->At(to.x, to.y) == 0) continue;
        // Carves both rooms and the wall between them: a step from (0, 0) to (4, 0) opens x from 0
        // to 6 and y from 0 to 2.
        for (int x = std::min(from.x, to.x); x < std::max(from.x, to.x) + kRoom - 1; ++x) {
            for (int y = std::min(from.y, to.y); y < std::max(from.y, to.y) + kRoom - 1; ++y) maze->At(x, y) = 0;
        }
        std::array<AStarPoint, 4> steps = {{{kRoom, 0}, {-kRoom, 0}, {0, kRoom}, {0, -kRoom}}};
        std::ranges::shuffle(steps, random);
        for (const AStarPoint step : steps) pending.push_back({to, {to.x + step.x, to.y + step.y}});
    }
    return maze;
}

// The textbook form, with the same costs.
bool FindWayPlainly(const CellGrid& grid, AStarPoint start, AStarPoint end) {
    struct Node {
        int64_t g = 0;
        int direction = -1;
        bool closed = false;
    };
    using Item = std::tuple<int64_t, int, int>;
    std::unordered_map<int, Node> nodes;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    for (open.emplace(0, start.x, start.y); !open.empty();) {
        const auto [f, x, y] = open.top();
        open.pop();
        // This reference stays valid while neighbours are inserted below, because an unordered_map
        // does not move its elements when it grows.
        Node& node = nodes[grid.IndexOf(x, y)];
        // A cell is pushed again whenever a cheaper way to it is found. The cheapest entry closes
        // it, and those left over are skipped here.
        if (std::exchange(node.closed, true)) continue;
        for (int direction = 0; direction < 9; ++direction) {
            // Directions 0 to 8 cover the 3 by 3 block: 5 gives (0, 1), and 4 is the cell itself,
            // which is already closed and so is skipped.
            const int nx = x + direction / 3 - 1, ny = y + direction % 3 - 1;
            if (!grid.Contains(nx, ny) || grid.At(nx, ny) != 0) continue;
            if (AStarPoint{nx, ny} == end) return true;
            Node& next = nodes[grid.IndexOf(nx, ny)];
            // A diagonal step is refused only when both cells beside it are blocked. For a
            // straight step one of the two is the current cell, which is open, so this test never
            // refuses it.
            if (next.closed || (grid.At(nx, y) != 0 && grid.At(x, ny) != 0)) continue;
            const int64_t g = node.g +
                              (nx != x && ny != y ? AStarFindPath::Diagonal_Weight : AStarFindPath::Straight_Weight) +
                              (node.direction >= 0 && node.direction != direction ? AStarFindPath::Turn_Penalty : 0);
            // A g of 0 marks a cell that has not been reached yet.
            if (next.g != 0 && next.g <= g) continue;
            next = {g, direction};
            const int64_t dx = std::abs(nx - end.x), dy = std::abs(ny - end.y);
            open.emplace(
                g + AStarFindPath::Straight_Weight * (dx + dy) + AStarFindPath::Diagonal_Factor * std::min(dx, dy), nx,
                ny);
        }
    }
    return false;
}

void MazeAgainstPlainSearch(benchmark::State& state) {
    EngineLog::SetConsoleEnabled(false);
    const auto maze = MakeMaze(512);
    const AStarPoint start{0, 0}, end{510, 510};
    AStarFindPath searcher;
    searcher.init(maze);
    // Checked before the timing, so that a maze without a way is reported as an error and not
    // measured.
    if (!searcher.FindWay(start, end)) return state.SkipWithError("the maze has no way");
    CompareWithBaseline(
        state, [&] { searcher.FindWay(start, end); },
        [&] { benchmark::DoNotOptimize(FindWayPlainly(*maze, start, end)); });

    searcher.FindWay(start, {1, 1});  // Logs the warning about the search before it.
    state.counters["allocations"] = static_cast<double>(CountAllocations([&] { searcher.FindWay(start, end); }));
}

// The search is the same on both maps, so a ratio well above 1 means that its cost grows with the
// size of the map.
void ShortSearchOnLargeAgainstSmallMap(benchmark::State& state) {
    AStarFindPath large, small;
    large.init(std::make_shared<CellGrid>(2048, 2048));
    small.init(std::make_shared<CellGrid>(64, 64));
    CompareWithBaseline(
        state,
        [&] {
            large.FindWay({10, 10}, {40, 25});
        },
        [&] {
            small.FindWay({10, 10}, {40, 25});
        });
}

void AoiTickWithTenTimesTheMarkers(benchmark::State& state) {
    std::array<Aoi, 2> services;
    for (size_t i = 0; i < services.size(); ++i) {
        services[i].SetEnable(true);
        // The spacing is 5 in both services, so the additional markers only lengthen the line,
        // away from the main role that moves between 0 and 100.
        for (int id = 0; id < (i == 0 ? 10'000 : 1'000); ++id)
            services[i].AddEntity(false, AoiType::NPC, id, {id * 5, 0});
    }
    const auto tick = [](Aoi& aoi) {
        for (const float x : {0.f, 100.f}) {
            aoi.EntityUpdate(aoi.AddEntity(true, AoiType::MainRole, 0, {}), {x, 0});
            aoi.OnUpdate();
        }
    };
    CompareWithBaseline(
        state, [&] { tick(services[0]); }, [&] { tick(services[1]); });
    state.counters["allocations"] = static_cast<double>(CountAllocations([&] { tick(services[0]); }));
}

BENCHMARK(MazeAgainstPlainSearch);
BENCHMARK(ShortSearchOnLargeAgainstSmallMap);
BENCHMARK(AoiTickWithTenTimesTheMarkers);

}  // namespace
}  // namespace ferro
