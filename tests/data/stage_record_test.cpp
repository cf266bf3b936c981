/*
 * Builds stage files in memory for a chosen format version and checks how they load, how they are
 * repaired and how they save again. StageSpec holds the values a test wants to vary, StageFile and
 * its helpers lay them out as that version stored them, and LoadBytes reads the result into the
 * global CurrentStage. Loads of older files are compared with a version-442 file built from the
 * same spec. The last tests write real files to check which numbered stage file is picked. The
 * sizes of the shared tables set the limits for repairs, so the fixture sets them before loading.
 */
#include "data/stage_record.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/database_tables.h"
#include "foundation/sjis_literal.h"
#include "platform/game_path.h"
#include "support/stream_builder.h"

namespace {

// The defaults describe a valid stage, so a test changes just what it is about. Stride 4 is 1 <<
// 2, and 4 cells times 2 rows gives the 8 tiles. With four groups, numbers 0 to 3 exist, which
// makes cursorGroup 3 the last valid one.
struct StageSpec {
    int32_t version = 442;
    int32_t width = 3, height = 2, stride = 4, shift = 2, tileCount = 8;
    int32_t tileValue = 1;
    int32_t groups = 4;
    int32_t placementX = 2;
    int32_t eventX = 1;
    int32_t cursorGroup = 3;  // p1 of the event's cursor command and the order's destination
    int32_t conditionGroup = 2;
};

void AddGroups(StreamBuilder& b, const StageSpec& s) {
    b.Int(s.groups);
    for (int g = 0; g < s.groups; ++g) {
        // Groups spread over the columns of row 1: with width 3, group 1 lies at x 1 and group 3
        // back at x 0. The test for zero width avoids a division by zero when the refused layouts
        // are built.
        b.Record({s.width > 0 ? g % s.width : 0, 1}, {"group"});
        b.Int(2).Ints({0, 0, 2, 1});
    }
}

// One event with one page and one command. The group number appears twice, near the end of the
// page values and as the second command parameter, because loading treats the two differently when
// the group does not exist. From version 90 the page has one more value, and from 84 another
// integer follows the commands.
void AddEvent(StreamBuilder& b, const StageSpec& s, int32_t x) {
    b.Record({x, 1, 0, 0, 0, 0}, {"ev"});
    b.Int(1);
    if (s.version >= 90) {
        b.Record({1, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, s.cursorGroup, 21}, {""});
    } else {
        b.Record({1, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, s.cursorGroup, 21}, {""});
    }
    b.Int(1);
    b.Record({3}).Int(4).Ints({2, s.cursorGroup, 1, 1}).Int(0);
    if (s.version >= 84) b.Int(0);
}

// A list with one condition. Before version 79 just three values were stored; the 1 at the end is
// the area group, and the group number is absent.
void AddConditions(StreamBuilder& b, const StageSpec& s, const char* text) {
    b.Int(1);
    if (s.version >= 79) {
        b.Record({3, 0, s.conditionGroup, 1, 1, 1}, {text});
    } else {
        b.Record({3, 0, 1}, {text});
    }
}

// Writes the parts in the order of the given version. The header gains three values at 83, the
// third condition list exists from 78, and the groups move from behind the events to ahead of the
// placements at 102. A change to the current layout belongs here as well as in StageRecord.
StreamBuilder StageFile(const StageSpec& s) {
    StreamBuilder b(s.version);
    if (s.version >= 83) {
        b.Record({s.width, s.height, s.stride, s.shift, 1, 500, 30, 120, 40}, {"stage", "s.mid"});
    } else {
        b.Record({s.width, s.height, s.stride, s.shift, 1, 500}, {"stage", "s.mid"});
    }
    b.Int(s.tileCount);
    // Only tile 1 takes the chosen value, so a test knows where to look for its repair.
    for (int i = 0; i < s.tileCount; ++i) b.Int(i == 1 ? s.tileValue : 0);
    if (s.version >= 102) AddGroups(b, s);
    b.Int(1);
    b.Record({3, s.placementX, 0, 2}).Int(1).Record({1, 2, 1, 4, s.cursorGroup});
    b.Int(1);
    AddEvent(b, s, s.eventX);
    b.Int(1);
    // The second event list stays at x 0, so moving eventX off the map affects the first list
    // alone.
    AddEvent(b, s, 0);
    if (s.version < 102) AddGroups(b, s);
    AddConditions(b, s, "win");
    AddConditions(b, s, "lose");
    if (s.version >= 78) AddConditions(b, s, "other");
    return b;
}

class StageRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Loading checks numbers against these sizes: with 5 terrains, tile value 5 is the first
        // invalid one, and with 10 skills, 9 is the last valid one.
        LandTable.resize(5);
        SkillTable.resize(10);
        ItemTable.resize(10);
        FriendTable.resize(4);
        CurrentStage.SetDefaults();
    }
    void TearDown() override {
        CurrentStage.SetDefaults();
        ResetDatabase();
    }
};

TEST_F(StageRecordTest, CurrentFileRoundTripsByteForByte) {
    const StreamBuilder file = StageFile({});
    ASSERT_TRUE(LoadBytes(CurrentStage, file.bytes));
    const StageRecord& stage = CurrentStage;
    EXPECT_EQ(stage.m_nWidth, 3);
    EXPECT_EQ(stage.m_nPlacementGroup, 1);
    EXPECT_EQ(stage.m_nExpPercent, 120);
    EXPECT_EQ(stage.m_strBgm, "s.mid");
    EXPECT_EQ(stage.m_Tiles.at(1), 1);
    ASSERT_EQ(stage.m_Groups.size(), 4u);
    EXPECT_EQ(stage.m_Groups[0].m_Cells, (CheckedVector<CellPos>{{0, 0}, {2, 1}}));
    ASSERT_EQ(stage.m_Placements.size(), 1u);
    EXPECT_EQ(stage.m_Placements[0].m_Orders.at(0).m_nDestGroup, 3);
    EXPECT_EQ(stage.m_Events.at(0).m_Pages.at(0).m_Acts.at(0).m_nValParam.at(1), 3);
    EXPECT_EQ(stage.m_Other.at(0).m_strText, "other");
    // The version word is included here, so the file must come back complete.
    EXPECT_EQ(SavedBytes(CurrentStage), file.bytes);
}

TEST_F(StageRecordTest, BeforeVersion102GroupsFollowTheEvents) {
    // The cursor command's group 3 and the order's destination 3 exist only
    // in the groups read after them; they must survive.
    for (int32_t version : {101, 90}) {
        // Version 101 is the last with the groups at the end; 90 is the first with the longer
        // event page.
        StageSpec spec;
        spec.version = version;
        ASSERT_TRUE(LoadBytes(CurrentStage, StageFile(spec).bytes)) << version;
        EXPECT_EQ(CurrentStage.m_Groups.size(), 4u);
        EXPECT_EQ(CurrentStage.m_Events.at(0).m_Pages.at(0).m_Acts.at(0).m_nValParam.at(1), 3);
        EXPECT_EQ(CurrentStage.m_Events.at(0).m_Pages.at(0).m_nPositionGroup, 3);
        EXPECT_EQ(CurrentStage.m_Events2.at(0).m_Pages.at(0).m_nPositionGroup, 3);
        EXPECT_EQ(CurrentStage.m_Placements.at(0).m_Orders.at(0).m_nDestGroup, 3);
        // The same content in the current layout is what an old stage must turn into when saved.
        spec.version = 442;
        EXPECT_EQ(SavedBytes(CurrentStage), StageFile(spec).bytes) << version;
    }
    // Groups read later still clamp what names a group they do not have.
    StageSpec spec;
    spec.version = 101;
    // Group 6 of four does not exist. The command parameter falls to the last group, 3, while the
    // page's position group and the order's destination go to 0.
    spec.cursorGroup = 6;
    ASSERT_TRUE(LoadBytes(CurrentStage, StageFile(spec).bytes));
    EXPECT_EQ(CurrentStage.m_Events.at(0).m_Pages.at(0).m_Acts.at(0).m_nValParam.at(1), 3);
    EXPECT_EQ(CurrentStage.m_Events.at(0).m_Pages.at(0).m_nPositionGroup, 0);
    EXPECT_EQ(CurrentStage.m_Placements.at(0).m_Orders.at(0).m_nDestGroup, 0);
}

TEST_F(StageRecordTest, OlderVersionsStartFromTheDefaults) {
    // Leftovers of a previous stage must not reach an older file's stage.
    auto dirty = [] {
        CurrentStage.m_nReplayRewardPercent = 7;
        CurrentStage.m_nExpPercent = 7;
        CurrentStage.m_Other.resize(3);
    };
    StageSpec spec;
    // One version before the three header values appear, so all three percentages must be the
    // defaults and not the 7 left by dirty.
    spec.version = 82;
    dirty();
    ASSERT_TRUE(LoadBytes(CurrentStage, StageFile(spec).bytes));
    EXPECT_EQ(CurrentStage.m_nReplayRewardPercent, 50);
    EXPECT_EQ(CurrentStage.m_nExpPercent, 100);
    EXPECT_EQ(CurrentStage.m_nReplayExpPercent, 50);
    EXPECT_EQ(CurrentStage.m_Other.size(), 1u);
    EXPECT_EQ(CurrentStage.m_Victory.at(0).m_nGroup, 2);

    // This version has the third condition list but still the short conditions.
    spec.version = 78;
    dirty();
    ASSERT_TRUE(LoadBytes(CurrentStage, StageFile(spec).bytes));
    const StageCondition& win = CurrentStage.m_Victory.at(0);
    EXPECT_EQ(win.m_nKind, 3);
    EXPECT_EQ(win.m_nAreaGroup, 1);
    EXPECT_EQ(win.m_nGroup, 0);  // not stored before 79
    EXPECT_EQ(CurrentStage.m_Other.size(), 1u);

    // Without a third list in the file, the three entries left by dirty must be gone.
    spec.version = 77;
    dirty();
    ASSERT_TRUE(LoadBytes(CurrentStage, StageFile(spec).bytes));
    EXPECT_TRUE(CurrentStage.m_Other.empty());
    EXPECT_EQ(CurrentStage.m_Defeat.at(0).m_strText, "lose");
}

TEST_F(StageRecordTest, RefusesLayoutsThatDoNotFit) {
    struct Case {
        const char* what;
        int32_t width, height, stride, shift, tiles;
    };
    // Each row breaks one rule and keeps the rest consistent, so a refusal has one cause. For 1001
    // rows the tile count is the full 4 * 1001 = 4004, and for 1001 columns the stride is 1 << 11
    // = 2048. The last row offers 7 tiles where 4 * 2 = 8 are needed.
    const Case cases[] = {
        {"zero width", 0, 2, 1, 0, 2},
        {"too wide", 1001, 1, 2048, 11, 2048},
        {"too high", 3, 1001, 4, 2, 4004},
        {"stride not 1 << shift", 3, 2, 8, 2, 16},
        {"row longer than stride", 5, 2, 4, 2, 8},
        {"too few tiles", 3, 2, 4, 2, 7},
    };
    for (const Case& c : cases) {
        StageSpec spec;
        spec.width = c.width;
        spec.height = c.height;
        spec.stride = c.stride;
        spec.shift = c.shift;
        spec.tileCount = c.tiles;
        EXPECT_FALSE(LoadBytes(CurrentStage, StageFile(spec).bytes)) << c.what;
    }
    // A stage needs at least one group.
    StageSpec noGroups;
    noGroups.groups = 0;
    EXPECT_FALSE(LoadBytes(CurrentStage, StageFile(noGroups).bytes));

    const std::string bytes = StageFile({}).bytes;
    // Cuts start right after the version word. A step of 5 lands inside 4-byte values as well as
    // between them, and the complete file is left out by the loop condition.
    for (size_t cut = 4; cut < bytes.size(); cut += 5) {
        EXPECT_FALSE(LoadBytes(CurrentStage, bytes.substr(0, cut))) << cut;
    }
}

TEST_F(StageRecordTest, SurplusTilesAreReadAndDropped) {
    // Eight tiles are needed, so one and four are left over. They must still be consumed, or the
    // next list would begin in the middle of them.
    for (int32_t tiles : {9, 12}) {
        StageSpec spec;
        spec.tileCount = tiles;
        ASSERT_TRUE(LoadBytes(CurrentStage, StageFile(spec).bytes)) << tiles;
        EXPECT_EQ(CurrentStage.m_Tiles.size(), 8u);
        // The lists after the tiles are read from the right place.
        EXPECT_EQ(SavedBytes(CurrentStage), StageFile({}).bytes) << tiles;
    }
}

TEST_F(StageRecordTest, LoadRepairsWhatLiesOutside) {
    StageSpec spec;
    // With width 3, x 3 is just past the edge. The placement stays but loses both coordinates,
    // although its y was valid; the event at the same x is removed.
    spec.placementX = 3;
    spec.eventX = 3;
    spec.tileValue = 5;  // the number of land records
    spec.conditionGroup = 7;
    // With two groups, condition group 7 is lowered to 1; cursorGroup 1 remains valid.
    spec.groups = 2;
    spec.cursorGroup = 1;
    ASSERT_TRUE(LoadBytes(CurrentStage, StageFile(spec).bytes));
    EXPECT_EQ(CurrentStage.m_Tiles.at(1), 0);
    EXPECT_EQ(CurrentStage.m_Placements.at(0).m_nX, -1);
    EXPECT_EQ(CurrentStage.m_Placements.at(0).m_nY, -1);
    EXPECT_TRUE(CurrentStage.m_Events.empty());
    EXPECT_EQ(CurrentStage.m_Groups.at(1).m_nX, 1);
    EXPECT_EQ(CurrentStage.m_Victory.at(0).m_nGroup, 1);

    spec.tileValue = -1;
    ASSERT_TRUE(LoadBytes(CurrentStage, StageFile(spec).bytes));
    EXPECT_EQ(CurrentStage.m_Tiles.at(1), 0);

    // Normalize on its own: cells, representative cells and conditions.
    StageRecord& stage = CurrentStage;
    stage.SetDefaults();  // 20 x 15, two groups
    PositionGroup& group = stage.m_Groups[1];
    // Cells past the right or bottom edge are dropped: 25 and 15 are outside, (19, 14) is the last
    // cell of the map. Negative coordinates stay, as (-1, 0) shows.
    group.m_Cells = {{25, 3}, {19, 14}, {-1, 0}, {3, 15}};
    // Each coordinate is treated on its own: x 20 goes to 0, while y -4 stays.
    group.m_nX = 20;
    group.m_nY = -4;
    StageCondition condition;
    // The rules differ by field: group 7 goes to the last one, area group 7 to 0, placement -1 to
    // 0, and the position to the nearest cell, (19, 14).
    condition.m_nGroup = 7;
    condition.m_nAreaGroup = 7;
    condition.m_nPlacement = -1;
    condition.m_nX = 30;
    condition.m_nY = 15;
    stage.m_Victory = {condition};
    stage.m_nPlacementGroup = -1;
    stage.Normalize();
    // group still refers into m_Groups, which relies on Normalize leaving that list's elements in
    // place.
    EXPECT_EQ(group.m_Cells, (CheckedVector<CellPos>{{19, 14}, {-1, 0}}));
    EXPECT_EQ(group.m_nX, 0);
    EXPECT_EQ(group.m_nY, -4);
    const StageCondition& fixed = stage.m_Victory[0];
    EXPECT_EQ(fixed.m_nGroup, 1);
    EXPECT_EQ(fixed.m_nAreaGroup, 0);
    EXPECT_EQ(fixed.m_nPlacement, 0);
    EXPECT_EQ(fixed.m_nX, 19);
    EXPECT_EQ(fixed.m_nY, 14);
    EXPECT_EQ(stage.m_nPlacementGroup, 0);
}

TEST_F(StageRecordTest, DefaultsCellsAndResize) {
    StageRecord& stage = CurrentStage;
    EXPECT_EQ(stage.m_nRowStride, 32);
    EXPECT_EQ(stage.m_nRowShift, 5);
    // Tiles are stored by stride, not width: 32 * 15 = 480 for a map 20 cells wide.
    EXPECT_EQ(stage.m_Tiles.size(), 480u);
    EXPECT_EQ(stage.m_strName, SjisLiteral("ステージ"));
    EXPECT_EQ(stage.m_Groups.size(), 2u);
    ASSERT_EQ(stage.m_Events2.size(), 1u);
    EXPECT_EQ(stage.m_Events2[0].m_strName, SjisLiteral("デフォルト"));
    EXPECT_EQ(stage.m_nReplayRewardPercent, 50);
    EXPECT_EQ(stage.m_nExpPercent, 100);
    EXPECT_EQ(stage.m_nReplayExpPercent, 50);
    EXPECT_EQ(stage.m_pPlacementGroup, nullptr);

    // The index is x plus y times the stride, 3 + 2 * 32 = 67. Coordinates outside the map are
    // moved to the nearest edge, so (-4, 99) means (0, 14).
    EXPECT_EQ(CellIndex(3, 2), 67);
    EXPECT_EQ(CellIndex(-4, 99), CellIndex(0, 14));
    EXPECT_EQ(CellIndex(25, -1), CellIndex(19, 0));
    const CellPos cell{3, 2};
    EXPECT_EQ(CellIndexOf(cell), 67);
    EXPECT_EQ(CellIndexOfPoint(&cell), 67);
    stage.m_Tiles[67] = 4;
    EXPECT_EQ(TileAt(3, 2), 4);
    EXPECT_EQ(TileAtPoint(&cell), 4);
    const CheckedVector<CellPos> cells = {{1, 1}, {3, 2}};
    EXPECT_EQ(CellInCells(3, 2, cells), 1);
    // (3, 2) is in the list; asking for (2, 3) shows that x and y are not mixed up.
    EXPECT_EQ(PointInCells(CellPos{2, 3}, cells), 0);

    EXPECT_EQ(stage.GroupAt(1), &stage.m_Groups[1]);
    EXPECT_EQ(stage.GroupAt(2), nullptr);
    EXPECT_EQ(stage.GroupAt(-1), nullptr);

    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 20; ++x) stage.m_Tiles[x + (y << 5)] = 1 + x + 100 * y;
    // The new stride moves every kept row but the first: cell (9, 14) goes from index 457 to 233
    // and must keep its 1410. Rows from 15 on are new and hold 0.
    stage.Resize(10, 20);
    EXPECT_EQ(stage.m_nRowStride, 16);
    EXPECT_EQ(stage.m_Tiles.size(), 320u);
    EXPECT_EQ(stage.m_Tiles[9 + 14 * 16], 1 + 9 + 1400);
    EXPECT_EQ(stage.m_Tiles[5 + 15 * 16], 0);
    // The stride is the smallest power of two above the width, never equal to it: 16 gives 32, and
    // 0 gives 1.
    const std::pair<int, int> strides[] = {{20, 32}, {16, 32}, {32, 64}, {0, 1}, {1, 2}};
    for (auto [width, stride] : strides) {
        stage.Resize(width, 2);
        EXPECT_EQ(stage.m_nRowStride, stride) << width;
    }

    StageCondition condition;
    EXPECT_EQ(condition.HasLocation(), 0);
    condition.m_nAreaGroup = 1;
    EXPECT_EQ(condition.HasLocation(), 1);
    EnemyPlacement placement;
    EXPECT_EQ(placement.m_nX, -1);
    EXPECT_EQ(placement.m_nY, -1);
}

TEST_F(StageRecordTest, OrdersAreNormalized) {
    CurrentStage.m_Groups.resize(4);
    struct Case {
        int32_t skill, dest, skillExpected, destExpected;
    };
    // Ten skills and four groups are the limits. A destination of -1 is kept as a value of its
    // own; -2 and 7 go to 0, as do skills 10 and -2.
    const Case cases[] = {{9, -1, 9, -1}, {10, 7, 0, 0}, {-2, 3, 0, 3}, {4, -2, 4, 0}};
    for (const Case& c : cases) {
        EnemyAiOrder order;
        order.m_nSkill = c.skill;
        order.m_nDestGroup = c.dest;
        order.Normalize();
        EXPECT_EQ(order.m_nSkill, c.skillExpected);
        EXPECT_EQ(order.m_nDestGroup, c.destExpected);
    }
}

// Adds a temporary game folder to the tables and stage of the base fixture. The base is set up
// first and torn down last, after the game folder has been switched back and the files are gone.
class StageFileSearchTest : public StageRecordTest {
protected:
    void SetUp() override {
        StageRecordTest::SetUp();
        folder_ = std::filesystem::temp_directory_path() /
                  ("quillfen_stage_" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "data");
        platform::SetGameFolder(folder_);
        platform::InvalidateGamePathCache();
    }
    void TearDown() override {
        platform::SetGameFolder(std::filesystem::current_path());
        std::filesystem::remove_all(folder_);
        StageRecordTest::TearDown();
    }
    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(folder_ / "data" / name, std::ios::binary) << bytes;
        platform::InvalidateGamePathCache();
    }
    std::filesystem::path folder_;
};

TEST_F(StageFileSearchTest, LoadsTheHighestNumberThatReads) {
    StageSpec three;
    // The widths tell the files apart after loading: 2 comes from number 003, 3 from number 010.
    three.width = 2;  // stride 4 still
    StageSpec ten;
    Write("s1.stg_003", StageFile(three).bytes);
    Write("s1.stg_010", StageFile(ten).bytes);
    // No s1.map exists; the name supplies the stem, and the numbered .stg_ files are searched. The
    // gap between 3 and 10 does not end the search.
    ASSERT_TRUE(LoadStageFile("data\\s1.map"));
    EXPECT_EQ(CurrentStage.m_nWidth, 3);

    // A damaged higher number gives way to the next lower one, with nothing
    // of the damaged attempt left behind.
    std::string broken = StageFile(ten).bytes;
    // Six bytes off the end let nearly the whole stage be read before the load fails, which gives
    // leftovers the best chance to show.
    broken.resize(broken.size() - 6);
    Write("s1.stg_010", broken);
    ASSERT_TRUE(LoadStageFile("data\\s1.map"));
    EXPECT_EQ(CurrentStage.m_nWidth, 2);
    EXPECT_EQ(CurrentStage.m_Other.size(), 1u);

    Write("s2.stg", StageFile(ten).bytes);
    // The file exists under exactly this name, but without a number it is not accepted.
    EXPECT_FALSE(LoadStageFile("data\\s2.stg"));
}

}  // namespace
