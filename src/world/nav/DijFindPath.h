#pragma once

#include "world/nav/SceneJumps.h"

namespace ferro {

/// Plans the cheapest route over a scene's jumps, with walking legs from MapInstance.
class DijFindPath {
public:
    explicit DijFindPath(SceneJumps jumps) : mJumps(std::move(jumps)) {}

    /// Empty when there is no route. One that ends beside a jump's take-off goes on with that jump.
    /// Throws when the scene's description does not hold together, or a position is off the map.
    Route FindPathList(Vector2 start, Vector2 end, float range) const;

private:
    /// All that one request adds to the graph, so that none of it can be left behind.
    struct Request {
        Vector2 start;
        Vector2 end;
        float range;
        int startNode;
        int endNode;
        SceneJumps::Edges legs;
    };

    using AreaPaths = std::vector<SceneJumps::AreaJumpPath>;

    Route FindPathListImpl(Request request) const;
    void CalculateSameAreaIndexList(Request& request, const AreaPaths& shortcuts) const;
    void CalculateDiffAreaIndexList(Request& request, const AreaPaths& ways) const;
    void CalculateStartAndEndAdjacencyList(Request& request, const SceneJumps::AreaJumpPath& way) const;
    std::vector<int> DijFindWay(const Request& request) const;

    int GetJumpCount() const { return static_cast<int>(mJumps.mSceneJumps.size()); }
    const SceneJumps::JumpPoint& GetJump(int number) const;
    const SceneJumps::Edge* FindEdge(const Request& request, int from, int to) const;
    float EstimateWalks(const Request& request, const SceneJumps::AreaJumpPath& way) const;

    SceneJumps mJumps;
};

}  // namespace ferro
