/*
 * Reads the scripts' three tables into the jumps, graph edges and area lists that DijFindPath
 * plans with. Each top-level entry is read under LogFailure, so a DataError in one is logged and
 * reading goes on with the next. The helpers below throw that error when a value has the wrong
 * type or a node number is out of range. The tables are not checked against each other; a jump
 * number that does not exist shows up when a route is planned.
 */
#include "world/nav/SceneJumps.h"

#include "core/BLog.h"
#include "platform/engine/base/Json.h"

namespace ferro {
namespace {

// Compares the exact Lua type, so a number written as a string is refused. The result refers to
// the argument and must not outlive it.
const LuaValue& Expect(const LuaValue& value, int type, std::string_view what) {
    if (value.GetType() != type) throw DataError(fmt::format("{} is missing or of the wrong type", what));
    return value;
}

LuaTable ExpectTable(const LuaValue& value, std::string_view what) {
    return LuaTable(Expect(value, LUA_TTABLE, what));
}

float ReadFloat(const LuaTable& table, std::string_view key) {
    return static_cast<float>(Expect(table[key], LUA_TNUMBER, key).ToNumber());
}

// The scripts' positions are 3D, with the map in the plane of x and z.
Vector2 ReadPosition(const LuaTable& table, std::string_view key) {
    // The height is dropped: (12, 3, 40) becomes (12, 40).
    const auto position = ExpectTable(table[key], key).As<Vector3>();
    return {position.x, position.z};
}

int ReadNode(const LuaValue& key) {
    const int node = key.ToInt();
    // DijFindWay keeps its arrays at MAXNUM entries and visits no node beyond them.
    if (node < 0 || node >= SceneJumps::MAXNUM) throw DataError(fmt::format("there is no node {}", node));
    return node;
}

template <class Visit>
void ForEachElement(const LuaTable& sequence, const Visit& visit) {
    // Lua sequences count from 1 and include their length.
    for (int i = 1, length = sequence.GetLength(); i <= length; ++i) visit(sequence[i]);
}

// The points on the way and the effects are for the scripts that play a jump; planning only demands that they are
// sound.
SceneJumps::JumpPoint ReadJumpPoint(const LuaTable& entry) {
    // The positions read here are thrown away; the call matters only for the error it may throw.
    ForEachElement(ExpectTable(entry["ContinuesPoint"], "ContinuesPoint"),
                   [](const LuaValue& point) { ReadPosition(ExpectTable(point, "a point"), "Point"); });
    return {ReadPosition(entry, "StartPoint"), ReadPosition(entry, "EndPoint"),
            Expect(entry["IsSpecialJump"], LUA_TBOOLEAN, "IsSpecialJump").ToBoolean()};
}

// The type's number is not compared with the named ones; FWMovement::ToString prints an unknown
// one as a number.
FWMovement ReadSegment(const LuaTable& entry) {
    return {ReadPosition(entry, "start_point"), ReadPosition(entry, "end_point"),
            FWMoveType{entry["move_type"].ToInt()}, entry["way_config"].ToInt()};
}

void ReadEdgesFrom(SceneJumps& jumps, int from, const LuaTable& targets) {
    for (const auto& [to, value] : targets.GetEntries()) {
        const LuaTable entry = ExpectTable(value, "an edge");
        // Read before the edge is created, so a bad weight leaves no edge behind. A negative
        // weight is accepted, and DijFindWay treats that edge as missing.
        const float weight = ReadFloat(entry, "weight");
        SceneJumps::Edge& edge = jumps.MGraph[{from, ReadNode(to)}];
        edge.weight = weight;
        ForEachElement(ExpectTable(entry["path_list"], "path_list"), [&](const LuaValue& segment) {
            edge.segments.push_back(ReadSegment(ExpectTable(segment, "a segment")));
        });
    }
}

SceneJumps::AreaJumpPath ReadAreaPath(const LuaValue& value, bool insideOneArea) {
    // Inside one area an entry is just a jump's number: 4 becomes {4, 4, 0}. The weight of 0 is
    // not used there, since the planner takes the jump's weight from the graph.
    if (insideOneArea) return {Expect(value, LUA_TNUMBER, "a jump number").ToInt(), value.ToInt(), 0};
    const LuaTable entry = ExpectTable(value, "a way between areas");
    return {entry["sindex"].ToInt(), entry["eindex"].ToInt(), ReadFloat(entry, "weight")};
}

void ReadAreaPathsFrom(SceneJumps& jumps, int from, const LuaTable& targets) {
    for (const auto& [key, paths] : targets.GetEntries()) {
        const int to = key.ToInt();
        ForEachElement(ExpectTable(paths, "an area's list"), [&](const LuaValue& value) {
            const SceneJumps::AreaJumpPath path = ReadAreaPath(value, from == to);
            // The order of the scripts is kept, and between ways with equal estimates the planner
            // takes the first.
            jumps.mAreaList[{from, to}].push_back(path);
        });
    }
}

// Other kinds of exception pass through and end the whole reading.
template <class Action>
void LogFailure(std::string_view format, const Action& action) {
    try {
        action();
    } catch (const DataError& failure) {
        BLog::Log(format, failure.what());
    }
}

}  // namespace

SceneJumps SceneJumps::Read(const LuaTable& sceneJumps, const LuaTable& jumpWeights, const LuaTable& areaList) {
    SceneJumps jumps;
    // Without jumps the planner falls back to plain walks, so the other two tables are not needed.
    if (!sceneJumps) return jumps;
    // The place in this list becomes the jump's number, starting from 1.
    ForEachElement(sceneJumps, [&](const LuaValue& entry) {
        LogFailure("Parse SceneJumps Table Error. ex:{0}",
                   [&] { jumps.mSceneJumps.push_back(ReadJumpPoint(ExpectTable(entry, "a jump point"))); });
    });
    // All edges out of one node form one entry: a failure skips the rest of them, while those
    // already read stay.
    for (const auto& entry : jumpWeights.GetEntries()) {
        LogFailure("Parse Weights Config Table Error. ex:{0}",
                   [&] { ReadEdgesFrom(jumps, ReadNode(entry.first), ExpectTable(entry.second, "a node's edges")); });
    }
    for (const auto& entry : areaList.GetEntries()) {
        LogFailure("Parse Area List Config Table Error. ex:{0}",
                   [&] { ReadAreaPathsFrom(jumps, entry.first.ToInt(), ExpectTable(entry.second, "an area")); });
    }
    return jumps;
}

}  // namespace ferro
