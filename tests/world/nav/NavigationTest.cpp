/*
 * Tests the map file loader, the way search, the straight walk and the jump planner on small maps
 * drawn as text. The loader tests pack a body into a file, then damage or shorten it. The
 * navigation tests put a picture into the shared MapInstance with UseMap and query it, so their
 * results depend on the map put there last. Way turns a found path into text that can be compared
 * at a glance.
 */
#include <gmock/gmock.h>

#include <random>

#include "support/LogCapture.h"
#include "support/NavigationFile.h"
#include "world/nav/DijFindPath.h"
#include "world/nav/MapInstance.h"
#include "world/nav/TerrainLoader.h"

namespace ferro {
namespace {

using testing::ElementsAre;

MapInstance& Map() {
    return MapInstance::GetInstance();
}

// The points from the start to the end.
std::string Way(Vector2 start, Vector2 end, float range = 0) {
    if (!Map().FindWay(start, end, range, false)) return "none";
    std::string text;
    // The path is stored from the end back to the start, so each point is put in front of the
    // text. The trailing space is cut off afterwards.
    for (const AStarPoint point : Map().getPath()) text = fmt::format("{},{} {}", point.x, point.y, text);
    return text.substr(0, text.size() - 1);
}

TEST(TerrainLoader, ReadsTheGridsAsFarAsTheBodyGoes) {
    TerrainLoader loader;
    Bytes body = MakeNavigationBody({"1#", "J2", "S#"});
    loader.loadMapFile(PackNavigationFile(body));
    EXPECT_EQ(loader.m_v->GetWidth(), 2);
    // Cells are stored column by column: 1, J, S of the first column give 0, 64, 128, and #, 2, #
    // of the second give 1, 0, 1.
    EXPECT_THAT(loader.m_v->GetCells(), ElementsAre(0, 64, 128, 1, 0, 1));
    EXPECT_THAT(loader.m_area_no->GetCells(), ElementsAre(1, 0, 0, 0, 2, 0));

    body.push_back(0);
    loader.loadMapFile(PackNavigationFile(body));
    EXPECT_FALSE(loader.m_area_no);
    // The body is now seven bytes shorter than at first: the six area cells and the last zone cell
    // are gone. That zone cell was 1 and now reads as 0.
    body.resize(body.size() - 8);
    loader.loadMapFile(PackNavigationFile(body));
    EXPECT_THAT(loader.m_v->GetCells(), ElementsAre(0, 64, 128, 1, 0, 0));
}

TEST(TerrainLoader, RefusesABadFileAndSaysWhy) {
    const Bytes body = MakeNavigationBody({"1#"});
    const Bytes good = PackNavigationFile(body);
    // Both helpers take the bytes by value, so `good` and `body` stay intact for the other cases.
    const auto changed = [](Bytes bytes, size_t at, uint8_t value) { return bytes[at] = value, bytes; };
    const auto zeroed = [](Bytes bytes) { return std::fill(bytes.begin() + 12, bytes.end(), 0), bytes; };
    constexpr size_t kMapHeightTopByte = 16;
    constexpr size_t kLengthLowByte = 8;
    const std::pair<Bytes, const char*> cases[] = {
        {{}, "No map file set!"},
        {{good.begin(), good.begin() + 11}, "Please check the map file!"},
        {changed(good, 0, 'X'), "TerrianFile Format Error!"},
        {changed(good, 4, 12), "TerrianFile Need Update!"},
        {changed(good, 11, 0xFF), "Please check the map file!"},
        {zeroed(good), "Please check the map file! the body is damaged"},
        {changed(good, kLengthLowByte, good[kLengthLowByte] - 1), "Please check the map file! the body is damaged"},
        {PackNavigationFile(ByteView(body).first(100)), "Please check the map file!"},
        {PackNavigationFile(changed(body, kMapHeightTopByte, 0x80)), "Please check the map file!"},
        {PackNavigationFile(changed(body, kMapHeightTopByte, 0x7F)), "Please check the map file!"},
    };
    for (const auto& [file, message] : cases) {
        // Both cells are open beforehand, so finding them blocked afterwards shows that the empty
        // grid replaced this map.
        UseMap({".."});
        const LogCapture log;
        // Each map is read by a fresh loader, whose grids stay empty after a bad file.
        TerrainLoader loader;
        EXPECT_FALSE(loader.loadMapFile(file)) << message;
        EXPECT_TRUE(log.Has(message)) << message;
        Map().CreateZoneInfo(loader.m_v);
        EXPECT_TRUE(Map().IsBlockAt(0, 0, false) && Map().IsBlockAt(1, 0, false)) << message;
    }
    TerrainLoader loader;
    EXPECT_TRUE(loader.loadMapFile(good));
}

TEST(TerrainLoader, SurvivesDamageAnywhere) {
    EngineLog::SetConsoleEnabled(false);
    const Bytes body = MakeNavigationBody({"1#", "J2"});
    std::mt19937 random(1);
    TerrainLoader loader;
    for (size_t at = 0; at < body.size(); ++at) {
        Bytes damaged = body;
        // The remainder is taken before the shift, so exactly one bit flips. The fixed seed
        // repeats the same damage in every run.
        damaged[at] ^= 1 << random() % 8;
        loader.loadMapFile(PackNavigationFile(damaged));
        loader.loadMapFile(PackNavigationFile(ByteView(body).first(at)));
        loader.loadMapFile(ByteView(PackNavigationFile(body)).first(at % 40));
    }
    // The loader is reused throughout, so this also shows that it still holds a grid of the right
    // height after all the bad input.
    EXPECT_EQ(loader.m_v->GetHeight(), 2);
}

TEST(Navigation, FindsTheWayRoundAWall) {
    EXPECT_EQ(Way({1, 1}, {2, 2}), "none");
    MapPicture rows(10, ".....#....");
    rows[8] = rows[9] = "..........";
    UseMap(rows);
    // The wall fills column 5 down to row 7, so the way crosses at 5,8. The diagonal step from 4,7
    // passes only one blocked cell, which is allowed.
    EXPECT_EQ(Way({1, 1}, {8, 1}), "1,1 4,4 4,7 5,8 8,5 8,1");
    EXPECT_EQ(Way({-0.7f, 9}, {9, 9}), "0,9 9,9");
    EXPECT_EQ(Way({0, 9}, {9, 9}, 3), "0,9 6,9");
    // The start is 4 cells from the end and so already within range 5; the way is then the start,
    // given twice.
    EXPECT_EQ(Way({5, 9}, {9, 9}, 5), "5,9 5,9");
    for (const Vector2& end : {Vector2(1, 1), Vector2(5, 0), Vector2(10, 0), Vector2(1e30f, NAN)}) {
        EXPECT_EQ(Way({1, 1}, end), "none");
        EXPECT_EQ(Map().getPathLength(), 0);
    }
}

TEST(Navigation, CutsAShutCornerOnlyToReachTheEnd) {
    UseMap({".#.", "#..", "..."});
    // Both cells beside this diagonal are blocked. The step is accepted when it lands on the end,
    // but not as part of a longer way.
    EXPECT_EQ(Way({0, 0}, {1, 1}), "0,0 1,1");
    EXPECT_EQ(Way({0, 0}, {2, 2}), "none");
}

TEST(Navigation, KeepsThePointsWhereTheGroundChanges) {
    UseMap({"..JJJ..SS."});
    // Both cells at each change of ground are kept. The end is listed twice, once as the end and
    // once as the first cell after the swim cells.
    EXPECT_EQ(Way({0, 0}, {9, 0}), "0,0 1,0 2,0 4,0 5,0 6,0 7,0 8,0 9,0 9,0");
    // Range 4 would reach back to cell 2, but the shortening does not go onto a jump cell, so the
    // way ends at 5.
    EXPECT_EQ(Way({0, 0}, {6, 0}, 4), "0,0 1,0 2,0 4,0 5,0 5,0");
}

TEST(Navigation, ReportsALargeSearchAtTheNextOne) {
    const LogCapture log;
    MapPicture rows(120, std::string(120, '.'));
    // This wall shuts off the last row, so the search has to exhaust everything above it. Rows 0
    // to 118 hold 119 * 120 = 14280 cells, one more than the count expected below.
    rows[118] = std::string(120, '#');
    UseMap(rows);
    EXPECT_EQ(Way({0, 0}, {0, 119}), "none");
    EXPECT_FALSE(log.Has("UsedTotalCount"));
    EXPECT_EQ(Way({0, 0}, {1, 0}), "0,0 1,0");
    EXPECT_TRUE(log.Has("UsedTotalCount =14279"));
}

TEST(Navigation, WalksStraightUntilSomethingIsInTheWay) {
    UseMap({"......J.", ".#......", "#......."});
    EXPECT_EQ(Map().FindStraightEnd({1, 0}, {1, 0}, 3, false), Vector2(3, 0));
    // With false the walk halts at 5, before the jump cell at 6; with true it goes on to 7, the
    // last column.
    EXPECT_EQ(Map().FindStraightEnd({1, 0}, {2, 0}, INFINITY, false), Vector2(5, 0));
    EXPECT_EQ(Map().FindStraightEnd({1, 0}, {2, 0}, INFINITY, true), Vector2(7, 0));
    EXPECT_EQ(Map().FindStraightEnd({1.5f, 0}, {0, 0}, 3, true), Vector2(1.5f, 0));
    EXPECT_EQ(Map().FindStraightEnd({1.5f, 0}, {1e-9f, 0}, INFINITY, true), Vector2(1, 0));
    EXPECT_EQ(Map().FindStraightEnd({NAN, NAN}, {1, 0}, INFINITY, true), Vector2(0, 0));
    // The line crosses the corner between the blocked cells 1,1 and 0,2. The next line has no
    // length and counts as straight even inside a blocked cell.
    EXPECT_FALSE(Map().IsStraightLine({0.9f, 1.9f}, {1.5f, 2.5f}, true));
    EXPECT_TRUE(Map().IsStraightLine({1.5f, 1.5f}, {1.5f, 1.5f}, true));
}

TEST(Navigation, MakesRoomForTheAreasOfALargerMap) {
    EXPECT_EQ(Map().GetAreaNoOfPosition(-1, 0), 0);
    UseMap({"12"});
    Map().SetMaxMapSize(200, INT32_MAX);
    UseMap({std::string(149, '3') + "4"});
    EXPECT_EQ(Map().GetAreaNoOfPosition(149, 0), 4);
    UseMap({"5"});
    // The one-cell map overwrites only its own area, so cell 1 still has the 3 of the wider map.
    EXPECT_EQ(Map().GetAreaNoOfPosition(1, 0), 3);
    EXPECT_THROW(Map().GetAreaNoOfPosition(-1, 0), std::out_of_range);
}

TEST(Navigation, ForgetsTheAreasOfAMapThatIsLost) {
    // A jump from the end of area 1 over the wall into area 2.
    SceneJumps jumps;
    jumps.mSceneJumps = {{{7, 0}, {9, 0}}};
    jumps.MGraph[{1, 2}] = {1, {{{7, 0}, {9, 0}, FWMoveType::JUMP}}};
    jumps.mAreaList[{1, 2}] = {{1, 1, 1}};
    const DijFindPath planner(std::move(jumps));
    const std::function<void()> losses[] = {
        [] {
            TerrainLoader loader;
            loader.loadMapFile(Bytes(3));
            Map().CreateZoneInfo(loader.m_v);
            Map().CreateAreaNoInfo(loader.m_area_no);
        },
        [] { Map().CreateZoneInfo(nullptr); },
    };
    EngineLog::SetConsoleEnabled(false);
    for (const auto& lose : losses) {
        UseMap({"11111111#2"});
        EXPECT_EQ(Map().GetAreaNoOfPosition(9, 0), 2);
        // The planner must find the jump while areas 1 and 2 are known, or the empty result after
        // the loss would prove nothing.
        EXPECT_FALSE(planner.FindPathList({7, 0}, {9, 0}, 0).empty());
        lose();
        EXPECT_EQ(Map().GetAreaNoOfPosition(0, 0), 0);
        EXPECT_EQ(Map().GetAreaNoOfPosition(9, 0), 0);
        EXPECT_TRUE(planner.FindPathList({7, 0}, {9, 0}, 0).empty());
    }
}

}  // namespace
}  // namespace ferro
