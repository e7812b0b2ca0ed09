/*
 * Plans a route as a cheapest path over a small graph of jumps and walks. With n jumps, jump k
 * takes off at node k and lands at node k + n, while a request's start and end are nodes 2n + 1
 * and 2n + 2. The area numbers of the two positions decide which walking legs tie the request to
 * the scene's graph. Dijkstra's algorithm then picks the nodes, and the segments of the edges
 * between them are strung together.
 */
#include "world/nav/DijFindPath.h"

#include <bitset>
#include <cfloat>

#include "core/BLog.h"
#include "world/nav/MapInstance.h"

namespace ferro {
namespace {

constexpr float INFINITE = -1;  // The weight of a missing edge, and the distance of a node not reached.
constexpr float jumoPointRange = 2;

// From (0,0) to (10,0) with a range of 3, the straight walk ends at (7,0). A range that covers the
// whole distance gives one segment of no length rather than an empty leg, because empty means that
// no way was found.
Route FindWalkingLeg(Vector2 start, Vector2 end, float range) {
    MapInstance& map = MapInstance::GetInstance();
    if (map.IsStraightLine(start, end, true)) {
        return {{start, range >= glm::distance(start, end) ? start : end - Normalized(end - start) * range}};
    }
    Route leg;
    if (!map.FindWay(start, end, range, false)) return leg;
    const std::vector<AStarPoint>& points = map.getPath();
    // The points run from end to start, so they are read backwards: E, B, S become the segments S
    // to B and B to E.
    for (size_t i = points.size() - 1; i > 0; --i) {
        leg.push_back({{points[i].x, points[i].y}, {points[i - 1].x, points[i - 1].y}});
    }
    return leg;
}

float CalcMovePathWeight(const Route& leg) {
    float weight = 0;
    for (const FWMovement& segment : leg) weight += glm::distance(segment.start_point, segment.end_point);
    return weight;
}

// A leg that found no way adds no edge, and FindEdge then returns null for it. Braces evaluate
// from left to right, so the weight is taken before the leg is moved away.
void AddLeg(SceneJumps::Edges& legs, int from, int to, Route leg) {
    if (!leg.empty()) legs[{from, to}] = {CalcMovePathWeight(leg), std::move(leg)};
}

int AreaOf(Vector2 position) {
    return MapInstance::GetInstance().GetAreaNoOfPosition(ToInteger(position.x), ToInteger(position.y));
}

}  // namespace

Route DijFindPath::FindPathList(Vector2 start, Vector2 end, float range) const {
    const int count = GetJumpCount();
    Route route = count == 0 ? FindWalkingLeg(start, end, range)
                             : FindPathListImpl({start, end, range, 2 * count + 1, 2 * count + 2});
    for (int number = 1; number <= count && !route.empty(); ++number) {
        const SceneJumps::JumpPoint& jump = GetJump(number);
        // The lowest-numbered jump within two cells wins, and the break below keeps it to one.
        if (glm::distance(route.back().end_point, jump.start) > jumoPointRange) continue;
        route.push_back(
            {jump.start, jump.end, jump.isSpecialJump ? FWMoveType::SPECIALJUMP : FWMoveType::CONTINUESJUMP, number});
        break;
    }
    return route;
}

Route DijFindPath::FindPathListImpl(Request request) const {
    if (request.endNode >= SceneJumps::MAXNUM) throw std::length_error("a scene can have at most 30 jump points");
    const std::pair areas(AreaOf(request.start), AreaOf(request.end));
    const auto listed = mJumps.mAreaList.find(areas);
    const bool isListed = listed != mJumps.mAreaList.end();
    // Inside one area the direct walk is tried even when no shortcut is listed. Between areas a
    // listed way is required.
    if (areas.first == areas.second) {
        CalculateSameAreaIndexList(request, isListed ? listed->second : AreaPaths());
    } else if (isListed) {
        CalculateDiffAreaIndexList(request, listed->second);
    } else {
        return {};
    }

    Route route;
    const std::vector<int> nodes = DijFindWay(request);
    for (size_t i = 1; i < nodes.size(); ++i) {
        const Route& segments = FindEdge(request, nodes[i - 1], nodes[i])->segments;
        if (segments.empty())
            throw std::logic_error(fmt::format("the edge from {} to {} has no segments", nodes[i - 1], nodes[i]));
        route.insert(route.end(), segments.begin(), segments.end());
    }
    return route;
}

void DijFindPath::CalculateSameAreaIndexList(Request& request, const AreaPaths& shortcuts) const {
    AddLeg(request.legs, request.startNode, request.endNode, FindWalkingLeg(request.start, request.end, request.range));
    // The direct walk is the only leg so far, so begin() is that walk.
    const float toBeat = request.legs.empty() ? FLT_MAX : request.legs.begin()->second.weight;
    for (const SceneJumps::AreaJumpPath& shortcut : shortcuts) {
        const float walks = EstimateWalks(request, shortcut);
        const SceneJumps::Edge* jump = FindEdge(request, shortcut.sIndex, shortcut.sIndex + GetJumpCount());
        // The estimate spares grid searches for shortcuts that look too long. Against a direct
        // walk of 40, walks of 22 and a jump of 15 give 37 and earn their legs; a jump of 20 gives
        // 42 and does not. DijFindWay still decides with the real weights.
        if (walks + (jump ? jump->weight : INFINITE) < toBeat) CalculateStartAndEndAdjacencyList(request, shortcut);
    }
}

// Needs at least one way, since the result of min_element is dereferenced; SceneJumps::Read makes
// a list only when it has a way to put in it.
void DijFindPath::CalculateDiffAreaIndexList(Request& request, const AreaPaths& ways) const {
    const auto estimate = [&](const SceneJumps::AreaJumpPath& way) { return EstimateWalks(request, way) + way.weight; };
    CalculateStartAndEndAdjacencyList(request, *std::ranges::min_element(ways, {}, estimate));
}

void DijFindPath::CalculateStartAndEndAdjacencyList(Request& request, const SceneJumps::AreaJumpPath& way) const {
    const Vector2 takeOff = GetJump(way.sIndex).start;
    const Vector2 landing = GetJump(way.eIndex).end;
    // The walk to the take-off must arrive, hence the range of 0; only the last leg may stop
    // short.
    AddLeg(request.legs, request.startNode, way.sIndex, FindWalkingLeg(request.start, takeOff, 0));
    AddLeg(request.legs, way.eIndex + GetJumpCount(), request.endNode,
           FindWalkingLeg(landing, request.end, request.range));
}

std::vector<int> DijFindPath::DijFindWay(const Request& request) const {
    std::array<float, SceneJumps::MAXNUM> distance{};
    std::array<int, SceneJumps::MAXNUM> predecessor{};
    std::bitset<SceneJumps::MAXNUM> done;
    distance.fill(INFINITE);
    distance[request.startNode] = 0;

    while (!done[request.endNode]) {
        int nearest = -1;
        for (int node = 0; node < SceneJumps::MAXNUM; ++node) {
            // An unreached node holds -1, which would win as the smallest distance without the
            // test for >= 0.
            if (!done[node] && distance[node] >= 0 && distance[node] < (nearest < 0 ? FLT_MAX : distance[nearest]))
                nearest = node;
        }
        if (nearest < 0) break;
        done[nearest] = true;
        for (int node = 0; node < SceneJumps::MAXNUM; ++node) {
            const SceneJumps::Edge* edge = done[node] ? nullptr : FindEdge(request, nearest, node);
            // Written as a negation so that a NaN weight is skipped along with the negative ones.
            if (!edge || !(edge->weight >= 0)) continue;
            if (distance[node] != INFINITE && distance[node] <= edge->weight + distance[nearest]) continue;
            distance[node] = edge->weight + distance[nearest];
            predecessor[node] = nearest;
        }
    }
    if (distance[request.endNode] == INFINITE) {
        BLog::Log("Can't find the path from {0} to {1}", request.startNode, request.endNode);
        return {};
    }
    // With five jumps, predecessors may lead from 12 over 8 and 3 to 11; reversed, that is start,
    // take-off, landing, end.
    std::vector<int> nodes = {request.endNode};
    while (nodes.back() != request.startNode) nodes.push_back(predecessor[nodes.back()]);
    std::ranges::reverse(nodes);
    return nodes;
}

const SceneJumps::JumpPoint& DijFindPath::GetJump(int number) const {
    // Area lists are not checked against the jumps when they are read, so a wrong number surfaces
    // here.
    if (number < 1 || number > GetJumpCount()) throw std::out_of_range(fmt::format("there is no jump {}", number));
    return mJumps.mSceneJumps[number - 1];
}

const SceneJumps::Edge* DijFindPath::FindEdge(const Request& request, int from, int to) const {
    // Scene edges are not consulted for these nodes, as the scene's tables may use the same
    // numbers.
    const SceneJumps::Edges& edges = from == request.startNode || to == request.endNode ? request.legs : mJumps.MGraph;
    const auto found = edges.find({from, to});
    return found == edges.end() ? nullptr : &found->second;
}

float DijFindPath::EstimateWalks(const Request& request, const SceneJumps::AreaJumpPath& way) const {
    return glm::distance(request.start, GetJump(way.sIndex).start) +
           glm::distance(request.end, GetJump(way.eIndex).end);
}

}  // namespace ferro
