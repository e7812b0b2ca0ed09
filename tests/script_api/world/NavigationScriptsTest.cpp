/*
 * Drives the map and the marker tracking through the Lua calls that scripts make, and compares the
 * text that comes back. Route tests flatten a search result into one string, and marker tests
 * gather enter and leave events in a Lua global that is emptied on reading. Map settings, markers
 * and Lua globals carry over from step to step within a test, so the order of the steps matters.
 */
#include "script_api/ScriptApiTest.h"
#include "support/NavigationFile.h"
#include "world/aoi/Aoi.h"

namespace ferro {
namespace {

class RouteScripts : public ScriptApiTest {
protected:
    RouteScripts() {
        // Area 1 covers x 0 to 7, area 2 covers 9 to 15, and area 3 is x 17 alone. The # cells at
        // 8 and 16 keep a walk from linking them.
        UseMap({"11111111#2222222#3"});
        // A route yields nil if the callback has not run when the call returns, "none" if it
        // reports failure, and otherwise its segments, indexed from 0.
        Run(R"(
            map = MapInstance.GetInstance()
            local function at(x) return {x = x, y = 9, z = 0} end
            function jump(from, to)
                return {IsSpecialJump = false, StartPoint = at(from), EndPoint = at(to), ContinuesPoint = {}}
            end
            function edge(from, to, weight)
                return {weight = weight, path_list = {{start_point = at(from), end_point = at(to), move_type = 1}}}
            end
            function route(from, to, range)
                local answer
                map:FindPathListAsync({x = from}, {x = to}, range or 0, function(found, segments, count)
                    answer = found and "" or "none"
                    for i = 0, count - 1 do answer = answer .. tostring(segments[i]) end
                end)
                return answer
            end)");
    }
};

TEST_F(RouteScripts, WalkWhereThereAreNoJumps) {
    EXPECT_EQ(Run("return route(0, 7)"), "nil");
    EXPECT_TRUE(log.Has("before InitSceneJumps"));
    Run("map:InitSceneJumps(nil, nil, nil)");
    // The range cuts the far end: 7 - 3 stops at 4, while 12 exceeds the distance and leaves the
    // walker at 0.
    EXPECT_EQ(Run("return route(0, 7, 3), route(0, 7, 12), route(0, 9)"),
              "[0,0 ... 4,0 ... MOVE] [0,0 ... 0,0 ... MOVE] none");
    EXPECT_EQ(Run("return route(0, math.huge), map:IsStraightLine({x = 0}, {x = 0 / 0}, true)"), "none false");
    EXPECT_EQ(
        Run("map:FindWay({x = 1}, {x = 4}, 0, false) local points, count = map:getPath() return points[0].x, count"),
        "4 2");
}

TEST_F(RouteScripts, CrossAreasByTheirJumps) {
    // The second table numbers takeoffs first, then landings: 1 is x 7, 2 is 15, 3 is 9 and 4 is
    // 17. The empty jump takes no number.
    Run(R"(map:InitSceneJumps({jump(7, 9), {}, jump(15, 17)},
                              {[1] = {[3] = edge(7, 9, 2)}, [2] = {[4] = {weight = 1, path_list = {}}}, [64] = {}},
                              {[1] = {[2] = {{sindex = 1, eindex = 1, weight = 2}}, [3] = {{sindex = 1, eindex = 2, weight = 2}}},
                               [2] = {[3] = {{sindex = 2, eindex = 2, weight = 1}}}}))");
    EXPECT_EQ(log.Count("Parse SceneJumps Table Error."), 1);
    EXPECT_EQ(log.Count("Parse Weights Config Table Error."), 1);

    EXPECT_EQ(Run("return route(10, 17)"), "nil");
    EXPECT_TRUE(log.Has("has no segments"));
    EXPECT_EQ(Run("return route(0, 11)"), "[0,0 ... 7,0 ... MOVE][7,0 ... 9,0 ... JUMP][9,0 ... 11,0 ... MOVE]");
    EXPECT_EQ(Run("return route(9, 13)"), "[9,0 ... 13,0 ... MOVE][15,0 ... 17,0 ... CONTINUESJUMP]");
    EXPECT_EQ(Run("return route(11, 0), route(0, 17)"), "none none");
    EXPECT_EQ(log.Count("Can't find the path from 5 to 6"), 1);
}

TEST_F(RouteScripts, TakeAShortcutOnlyWhenItIsCheaper) {
    const auto routeWithJumpOf = [&](int weight) {
        return Run(fmt::format(
            "map:InitSceneJumps({{jump(1, 6)}}, {{{{[2] = edge(1, 6, {})}}}}, {{{{{{1}}}}}}) return route(0, 7)",
            weight));
    };
    // Walking costs 7. The detour costs 1 before the jump, its weight, and 1 after: weight 4 gives
    // 6 and wins, weight 5 only ties and loses.
    EXPECT_THAT(routeWithJumpOf(4), testing::HasSubstr("JUMP"));
    EXPECT_EQ(routeWithJumpOf(5), "[0,0 ... 7,0 ... MOVE]");
}

class AoiScripts : public ScriptApiTest {
protected:
    AoiScripts() {
        Run(R"(aoi, events = Aoi.GetInstance(), ""
               aoi:SetEnable(true)
               aoi:RegisterEnterCallBack(2, function(_, id) events = events .. "+" .. id if inside then inside() end end)
               aoi:RegisterLeaveCallBack(2, function(_, id) events = events .. "-" .. id if inside then inside() end end)
               function add(id, x) return aoi:AddEntity(false, 2, id, {x = x}) end
               function walk(x) aoi:EntityUpdate(aoi:AddEntity(true, 1, 0, {x = x}), {x = x}) end)");
    }

    std::string Tick(std::string_view script) {
        Run(script);
        Aoi::GetInstance().OnUpdate();
        return Run("local seen = events events = '' return seen");
    }
};

TEST_F(AoiScripts, MarkersEnterAndLeaveAtTheirDistances) {
    // The key is the type times 10000000 plus the id's remainder: 12345678 leaves 2345678, and -5
    // keeps its sign.
    EXPECT_EQ(Run("return add(12345678, 900), aoi:AddEntity(false, 3, -5, {x = 900})"), "22345678 29999995");
    EXPECT_EQ(Tick("walk(0) near = add(1, -13) add(2, 20) add(3, 40)"), "+1");
    EXPECT_EQ(Tick("walk(0.1)"), "+2");
    EXPECT_EQ(Tick("walk(11)"), "");
    // The marker does not move: its leaving is still measured from -13, where 21 gives 34 and
    // stays, and 21.01 gives 34.01 and goes.
    EXPECT_EQ(Tick("aoi:EntityUpdate(near, {x = -500})"), "");
    EXPECT_EQ(Tick("walk(21)"), "+3");
    EXPECT_EQ(Tick("walk(21.01)"), "-1");
    EXPECT_EQ(Tick("aoi:SetRadis(2, -1, 1)"), "");
    EXPECT_EQ(Tick("aoi:SetRadis(2, 8, 10)"), "-3");
}

TEST_F(AoiScripts, CallbacksMayClearAndRefillEverything) {
    Run("function inside() aoi:ClearAll() for id = 100, 200 do add(id, 5000) end end");
    // The first callback clears marker 2 before its turn, and the new markers at 5000 are out of
    // range.
    EXPECT_EQ(Tick("walk(0) add(1, 1) add(2, 2)"), "+1");
    EXPECT_EQ(Tick("walk(0) add(1, 25) add(2, 26)"), "");
    EXPECT_EQ(Tick("walk(9)"), "+2");
    EXPECT_EQ(Tick("clear, inside = inside walk(0) add(1, 1) add(2, 2)"), "+1+2");
    EXPECT_EQ(Tick("inside = clear walk(100)"), "-1");
    EXPECT_THAT(log.Errors(), testing::IsEmpty());
}

}  // namespace
}  // namespace ferro
