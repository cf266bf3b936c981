/*
 * Runs the stage scene's grid searches on small maps drawn as text, where '.' is plain land, 'h' a
 * hill, '~' a river and '#' a wall, and compares the resulting grids as rows of text. Move range
 * spreads out from the unit, while the distance field spreads from the target, with 1000000 for
 * cells it cannot reach. PathScore packs a route into one number: cost plus one for a direct
 * route, above 100000 for a substitute cell, -1 for no route and 0 for a unit off the map.
 */
#include <climits>
#include <string>
#include <vector>

#include "stage_logic_fixture.h"
#include "window_close.h"

namespace {

using Rows = std::vector<std::string>;
using StageRanges = MapLogicFixture;

// The unit has 4 movement points, and a cell stores the points left plus one, so 0 can mean "not
// reached". The start holds 5, a cell four steps away holds 1 (reached with nothing left), and the
// corner (0, 0), six steps away, stays 0.
TEST_F(StageRanges, MoveRangeCountsPointsLeftOnPlainTerrain) {
    Map({".........", ".........", ".........", ".........", "........."});
    FriendRecord& unit = Ally(4, 2);
    scene->ComputeMoveRange(&unit, 4, 2);
    EXPECT_EQ(GridRows(scene->m_MoveGrid), (Rows{
                                               "0 0 1 2 3 2 1 0 0",
                                               "0 1 2 3 4 3 2 1 0",
                                               "1 2 3 4 5 4 3 2 1",
                                               "0 1 2 3 4 3 2 1 0",
                                               "0 0 1 2 3 2 1 0 0",
                                           }));
}

TEST_F(StageRanges, MoveRangeFollowsTerrainCostsAndWalls) {
    struct Case {
        int cls;
        int move;
        // The flier's bottom right cell stays 0 although it is open: the cell above it takes all 3
        // points, and the walls close the other way in.
        Rows expected;
    } cases[] = {
        // 2 points left after the first step cannot pay the hill's 3.
        {kWalker, 3, {"4 3 0 0", "3 0 0 0"}},
        // Flying pays 1 for the hill; the wall stops both.
        {kFlier, 3, {"4 3 2 1", "3 0 0 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        // GoogleTest calls SetUp once per test, so each table row calls it again before building
        // its own map and units, and drops its scene at the end.
        SetUp();
        Map({"..h.", ".##."});
        ClassTable[c.cls].m_nMove = c.move;
        FriendRecord& unit = Ally(0, 0, c.cls);
        scene->ComputeMoveRange(&unit, 0, 0);
        EXPECT_EQ(GridRows(scene->m_MoveGrid), c.expected);
        scene.reset();
    }
}

TEST_F(StageRanges, MoveRangeStopsAtActiveOpponentsOnly) {
    struct Case {
        const char* what;
        bool enemyBlocker;
        int group;  // group of the enemy blocker; groups other than 0 are inactive
        std::string expected;
    } cases[] = {
        {"active enemy blocks", true, 0, "5 4 0 0 0"},
        {"inactive group does not block", true, 3, "5 4 3 2 1"},
        {"own side passes through", false, 0, "5 4 3 2 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // A single row leaves no way round the blocker, so when cell 2 stops the unit, cells 3 and
        // 4 must be 0 as well.
        Map({"....."});
        FriendRecord& unit = Ally(0, 0);
        if (c.enemyBlocker)
            Enemy(2, 0, kWalker, c.group);
        else
            Ally(2, 0);
        scene->ComputeMoveRange(&unit, 0, 0);
        EXPECT_EQ(GridRows(scene->m_MoveGrid), Rows{c.expected});
        scene.reset();
    }
}

TEST_F(StageRanges, MoveRangeFromImpassableOrOffMapCell) {
    Map({"#..", "..."});
    FriendRecord& unit = Ally(0, 0);
    // A marker value tells the two calls apart: the off-map start must return before clearing the
    // grid, while the start on a wall clears it and then reaches nothing.
    scene->m_MoveGrid.CheckedVectorAt(CellIndex(2, 1)) = 7;
    scene->ComputeMoveRange(&unit, 5, 0);  // off the map: the grid keeps its content
    EXPECT_EQ(At(scene->m_MoveGrid, 2, 1), 7);
    scene->ComputeMoveRange(&unit, 0, 0);
    EXPECT_EQ(GridRows(scene->m_MoveGrid), (Rows{"0 0 0", "0 0 0"}));
}

TEST_F(StageRanges, HugeMovementPointsStayBounded) {
    std::vector<std::string> rows(300, std::string(300, '.'));
    Map(rows);
    // Points left plus one would overflow an int here, so the start value must be capped, at
    // 1000000. The far corner is 299 + 299 = 598 steps away.
    ClassTable[kWalker].m_nMove = INT_MAX;
    EnemyRecord& unit = Enemy(0, 0);
    scene->ComputeMoveRange(&unit, 0, 0);
    EXPECT_EQ(At(scene->m_MoveGrid, 0, 0), 1000000);
    EXPECT_EQ(At(scene->m_MoveGrid, 299, 299), 1000000 - 598);
    scene->ComputeThreatArea(&unit, 0, 0);
    EXPECT_EQ(At(scene->m_ThreatGrid, 299, 299), 1);
    int rx = 0, ry = 0;
    EXPECT_EQ(scene->PathScore(&unit, 0, 0, 299, 299, rx, ry), 599);
}

TEST_F(StageRanges, ThreatFlagsNeighboursOfCellsTheUnitCanStandOn) {
    struct Case {
        const char* what;
        bool friendOnPath;
        std::string expected;
    } cases[] = {
        {"free row", false, "1 1 1 1 0 0"},
        // The other enemy's cell is in the move range but not a place to stand.
        {"friend in the way", true, "1 1 1 0 0 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // With 2 points the unit can stand on cells 0 to 2, so the flags run one cell further, to
        // 3. If cell 2 is occupied, it can stand only up to cell 1 and the flags end at 2.
        Map({"......"});
        ClassTable[kWalker].m_nMove = 2;
        EnemyRecord& unit = Enemy(0, 0);
        if (c.friendOnPath) Enemy(2, 0);
        scene->ComputeMoveRange(&unit, 0, 0);
        scene->ComputeThreatArea(&unit, 0, 0);
        EXPECT_EQ(GridRows(scene->m_ThreatGrid), Rows{c.expected});
        scene.reset();
    }
}

TEST_F(StageRanges, NeighbourAreaAtTheCorner) {
    Map({"...", "..."});
    FriendRecord& unit = Ally(0, 0);
    // The last argument decides whether the unit's own cell is marked, with 2; neighbours get 1
    // and those off the map are dropped. The second call must also wipe the marks of the first.
    scene->ComputeNeighbourArea(&unit, 0, 0, 1);
    EXPECT_EQ(GridRows(scene->m_AreaGrid), (Rows{"2 1 0", "1 0 0"}));
    scene->ComputeNeighbourArea(&unit, 2, 1, 0);
    EXPECT_EQ(GridRows(scene->m_AreaGrid), (Rows{"0 0 1", "0 1 0"}));
}

TEST_F(StageRanges, DistanceFieldByTerrain) {
    struct Case {
        const char* what;
        int cls;
        int ignoresReach;
        std::string expected;
    } cases[] = {
        // Costs of the cells entered from the target (the target's own not counted).
        {"terrain rules stop at a river dearer than the move", kWalker, 0, "0 3 4 1000000 1000000"},
        {"route ignoring reach crosses it", kWalker, 1, "0 3 4 13 14"},
        {"flat mover", kFlier, 0, "0 1 2 3 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Map({".h.~."});
        // The river costs this walker 9, more than its 4 points for one move. With the flag set
        // the field still enters it: 4 + 9 = 13, then 14 behind it.
        SystemData.m_bRouteIgnoresReach = c.ignoresReach;
        EnemyRecord& unit = Enemy(4, 0, c.cls);
        scene->ComputeDistanceField(&unit, 4, 0, 0, 0);
        EXPECT_EQ(GridRows(scene->m_DistGrid), Rows{c.expected});
        scene.reset();
    }
}

TEST_F(StageRanges, DistanceFieldFromWalledInTarget) {
    // The target (1, 2) has walls on all four sides, so it alone gets a distance, its own 0.
    Map({"...", ".#.", "#.#", ".#."});
    EnemyRecord& unit = Enemy(0, 0);
    scene->ComputeDistanceField(&unit, 0, 0, 1, 2);
    EXPECT_EQ(GridRows(scene->m_DistGrid), (Rows{
                                               "1000000 1000000 1000000",
                                               "1000000 1000000 1000000",
                                               "1000000 0 1000000",
                                               "1000000 1000000 1000000",
                                           }));
}

// A target cell far off the map (a damaged stage file) reaches nothing: no
// route, a field without distances, and no fault.
TEST_F(StageRanges, TargetsFarOffTheMapHaveNoRoute) {
    // At the extreme values a neighbour such as x - 1 or x + 1 would overflow an int; -1 is the
    // nearest miss. Each value is tried as a column and then as a row.
    for (const int x : {INT_MIN, INT_MIN + 1, INT_MAX, -1}) {
        SCOPED_TRACE(x);
        SetUp();
        Map({"....."});
        EnemyRecord& unit = Enemy(0, 0);
        scene->ComputeDistanceField(&unit, 0, 0, x, 0);
        EXPECT_EQ(GridRows(scene->m_DistGrid), Rows{"1000000 1000000 1000000 1000000 1000000"});
        int rx = 0, ry = 0;
        EXPECT_EQ(scene->PathScore(&unit, 0, 0, x, 0, rx, ry), -1);
        EXPECT_EQ(scene->PathScore(&unit, 0, 0, 0, x, rx, ry), -1);
        EXPECT_FALSE(TakeWindowClosePost()) << "no index error";
        scene.reset();
    }
}

TEST_F(StageRanges, PathScoreDirectRoutes) {
    struct Case {
        const char* what;
        const char* row;
        int cls;
        int ignoresReach;
        int target;
        int expected;
    } cases[] = {
        {"on the target", ".....", kWalker, 0, 0, 1},
        {"plain", ".....", kWalker, 0, 4, 5},
        {"hill counted on entry toward the unit", ".h...", kWalker, 0, 4, 7},
        {"river crossed when reach is ignored", "..~..", kWalker, 1, 4, 13},
        {"wall cuts the route", "..#..", kWalker, 1, 4, -1},
        {"flier over the river", "..~..", kFlier, 0, 4, 5},
        {"flier and a wall", "..#..", kFlier, 0, 4, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Map({c.row});
        SystemData.m_bRouteIgnoresReach = c.ignoresReach;
        EnemyRecord& unit = Enemy(0, 0, c.cls);
        // These start at 0 so that the checks for -1 prove PathScore writes them even when it
        // finds no substitute or no route at all.
        int rx = 0, ry = 0;
        EXPECT_EQ(scene->PathScore(&unit, 0, 0, c.target, 0, rx, ry), c.expected);
        EXPECT_EQ(rx, -1);
        EXPECT_EQ(ry, -1);
        scene.reset();
    }
}

TEST_F(StageRanges, PathScoreAcrossRiverGivesSubstituteOnUnitsSide) {
    Map({
        ".....",
        ".....",
        "~~~~~",
        ".....",
    });
    // The river spans the full width and costs more than one move, so the target cannot be
    // reached. The result is the cell nearest to it on the unit's bank, (2, 1), one step from the
    // unit.
    EnemyRecord& unit = Enemy(2, 0);
    int rx = 0, ry = 0;
    const int score = scene->PathScore(&unit, 2, 0, 2, 3, rx, ry);
    EXPECT_EQ(rx, 2);
    EXPECT_EQ(ry, 1);
    // 100000 + 1 + the cost from the substitute to the unit.
    EXPECT_EQ(score, 100002);
    // A unit off the map scores 0, whereas a target off the map scores -1.
    EXPECT_EQ(scene->PathScore(&unit, 5, 0, 2, 3, rx, ry), 0);  // off the map
}

TEST_F(StageRanges, SubstituteTiesGoToTheFirstFoundFromTheTarget) {
    // (1, 2) and (3, 2) lie as near to the target and cost the same from the
    // unit; the search from the target goes up, down, left, right.
    Map({
        ".....",
        "..#..",
        "..#..",
        "~~~~~",
        ".....",
    });
    EnemyRecord& unit = Enemy(2, 0);
    int rx = 0, ry = 0;
    // From (1, 2) to the unit takes 3 steps, hence 100000 + 1 + 3. The score would be the same for
    // (3, 2), so only rx and ry reveal a change in the search order.
    EXPECT_EQ(scene->PathScore(&unit, 2, 0, 2, 4, rx, ry), 100004);
    EXPECT_EQ(rx, 1);
    EXPECT_EQ(ry, 2);
}

}  // namespace
