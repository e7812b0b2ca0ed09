#pragma once

#include <map>

#include "platform/binding/LuaValue.h"
#include "world/nav/FWMovement.h"

namespace ferro {

/// A scene's jump points and the graph between them, as the scripts describe them (see docs/scripting.md).
/// With n jumps, jump k takes off at node k and lands at node k + n; both count from 1.
struct SceneJumps {
    static constexpr int MAXNUM = 64;  ///< Nodes, with the unused node 0 and the two of a request.

    struct JumpPoint {
        Vector2 start;
        Vector2 end;
        bool isSpecialJump = false;
    };

    struct Edge {
        float weight = 0;  ///< A negative one is as good as no edge.
        Route segments;
    };

    /// A way from one walkable area to another, or a shortcut inside one.
    struct AreaJumpPath {
        int sIndex = 0;  ///< The jump to take off with.
        int eIndex = 0;  ///< The jump to land with.
        float weight = 0;
    };

    using Edges = std::map<std::pair<int, int>, Edge>;

    /// An entry that cannot be read is logged and left out.
    static SceneJumps Read(const LuaTable& sceneJumps, const LuaTable& jumpWeights, const LuaTable& areaList);

    std::vector<JumpPoint> mSceneJumps;
    Edges MGraph;                                                        ///< By the nodes from and to.
    std::map<std::pair<int, int>, std::vector<AreaJumpPath>> mAreaList;  ///< By the areas from and to.
};

}  // namespace ferro
