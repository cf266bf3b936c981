/*
 * Checks how a world map is loaded, repaired, saved and resized, and how its points are found.
 * SmallMap writes a file by hand in the layout of a chosen version, LoadBytes reads it into a
 * record, and SavedBytes writes that record again for comparison. Each test bends one property of
 * the small map, or sets up a record directly where the layout does not matter.
 */
#include "data/world_map_record.h"

#include <gtest/gtest.h>

#include <map>

#include "foundation/sjis_literal.h"
#include "stream_builder.h"

namespace {

// One stage entry in the order its values are written. The kind comes first because it is the
// block that older versions leave out.
struct EntrySpec {
    int32_t kind, icon, stage, needDecide, replayable, ending, required, varIndex, varValue,
        varCompare;
    const char* file;
};

// A 3 x 2 map (stride 4, shift 2) with two terrains and one point holding
// two entries, in the layout of the given version.
// `tiles` overrides tile values by list index; `terrains` keeps only the first
// of the two terrains.
StreamBuilder SmallMap(int32_t version, int32_t width = 3, int32_t height = 2, int32_t stride = 4,
                       int32_t shift = 2, int32_t tileCount = 8,
                       const std::map<int, int32_t>& tiles = {}, int32_t terrains = 2) {
    StreamBuilder b(version);
    b.Record({width, height, stride, shift, 1, 1, 16, 1}, {"map", "back.bmp"});
    b.Int(terrains);
    if (terrains > 0) b.Record({7, 1, 0}, {"sea", "no"});
    if (terrains > 1) b.Record({0, 0, 5}, {"land", "yes"});
    b.Int(tileCount);
    // The default tiles alternate between 0 and 1, so both terrains are in use. The tile count is
    // a parameter of its own and is not derived from stride and height, which lets a test store
    // too few or too many.
    for (int i = 0; i < tileCount; ++i) b.Int(tiles.contains(i) ? tiles.at(i) : i % 2);
    b.Int(1);
    b.Record({2, 1}, {"town"});
    const EntrySpec entries[] = {{1, 2, 3, 1, 1, 2, 4, 5, 6, 2, "s1.stg"},
                                 {0, 9, 8, 0, 0, 0, 0, 0, 0, 0, ""}};
    b.Int(2);
    for (const EntrySpec& e : entries) {
        // From version 96 an entry has ten blocks with the kind in front; before that it has nine.
        // A reader that took the wrong layout would shift every later value by one.
        if (version >= 96) {
            b.Record({e.kind, e.icon, e.stage, e.needDecide, e.replayable, e.ending, e.required,
                      e.varIndex, e.varValue, e.varCompare},
                     {e.file});
        } else {
            b.Record({e.icon, e.stage, e.needDecide, e.replayable, e.ending, e.required, e.varIndex,
                      e.varValue, e.varCompare},
                     {e.file});
        }
    }
    // The count of the second point list, which stays empty.
    b.Int(0);
    return b;
}

TEST(WorldMapRecord, CurrentFileRoundTripsByteForByte) {
    const StreamBuilder file = SmallMap(442);
    WorldMapRecord map;
    ASSERT_TRUE(LoadBytes(map, file.bytes));
    EXPECT_EQ(map.m_nWidth, 3);
    EXPECT_EQ(map.m_strBackPicture, "back.bmp");
    ASSERT_EQ(map.m_Terrains.size(), 2u);
    EXPECT_EQ(map.m_Terrains[1].m_nChip, 5);
    ASSERT_EQ(map.m_Points.size(), 1u);
    const StageEntry& entry = map.m_Points[0].m_Entries.at(0);
    EXPECT_EQ(entry.m_nKind, 1);
    EXPECT_EQ(entry.m_nVarCompare, 2);
    EXPECT_EQ(entry.m_strStageFile, "s1.stg");
    EXPECT_TRUE(map.m_Points2.empty());
    // Equal bytes show that nothing was lost or normalized, including values no check above looks
    // at.
    EXPECT_EQ(SavedBytes(map), file.bytes);
}

TEST(WorldMapRecord, Version95EntriesHaveNoKind) {
    WorldMapRecord map;
    ASSERT_TRUE(LoadBytes(map, SmallMap(95).bytes));
    const MapPoint& point = map.m_Points.at(0);
    ASSERT_EQ(point.m_Entries.size(), 2u);
    EXPECT_EQ(point.m_Entries[0].m_nKind, 0);
    EXPECT_EQ(point.m_Entries[0].m_nIcon, 2);
    EXPECT_EQ(point.m_Entries[0].m_nVarCompare, 2);
    EXPECT_EQ(point.m_Entries[1].m_nIcon, 9);
    // Saved again it is the current layout, kinds 0.
    StreamBuilder expected = SmallMap(442);
    WorldMapRecord current;
    ASSERT_TRUE(LoadBytes(current, expected.bytes));
    // The kind of the first entry is the one value in which the two maps differ, since the second
    // entry has kind 0 in both. Once it is cleared, both records must save the same bytes.
    current.m_Points[0].m_Entries[0].m_nKind = 0;
    EXPECT_EQ(SavedBytes(map), SavedBytes(current));
}

TEST(WorldMapRecord, RefusesLayoutsThatDoNotFit) {
    struct Case {
        const char* what;
        int32_t width, height, stride, shift, tiles;
    };
    // The stride must be 1 << shift and no shorter than a row, and the tiles must fill stride *
    // height: 4 * 2 = 8 for the small map, so 7 are refused. In the two oversized cases stride,
    // shift and tile count agree with each other, so 1001 columns or rows is the sole reason to
    // refuse. The huge shift is likewise consistent and is refused for its size.
    const Case cases[] = {
        {"zero width", 0, 2, 1, 0, 2},
        {"negative height", 3, -2, 4, 2, 0},
        {"too wide", 1001, 1, 1024, 10, 1024},
        {"too high", 1, 1001, 1, 0, 1001},
        {"stride not 1 << shift", 3, 2, 8, 2, 16},
        {"row longer than stride", 5, 2, 4, 2, 8},
        {"negative shift", 1, 1, 1, -1, 1},
        {"huge shift", 3, 2, 1 << 20, 20, 2 << 20},
        {"too few tiles", 3, 2, 4, 2, 7},
    };
    for (const Case& c : cases) {
        WorldMapRecord map;
        EXPECT_FALSE(
            LoadBytes(map, SmallMap(442, c.width, c.height, c.stride, c.shift, c.tiles).bytes))
            << c.what;
    }
}

TEST(WorldMapRecord, SurplusTilesAreReadAndDropped) {
    for (int32_t tiles : {9, 12}) {
        WorldMapRecord map;
        ASSERT_TRUE(LoadBytes(map, SmallMap(442, 3, 2, 4, 2, tiles).bytes)) << tiles;
        EXPECT_EQ(map.m_Tiles.size(), 8u);
        // The points follow the tiles in the file, so finding both entries proves that the surplus
        // tiles were read past and not taken for the point count.
        EXPECT_EQ(map.m_Points.at(0).m_Entries.size(), 2u);
        EXPECT_EQ(SavedBytes(map), SmallMap(442).bytes) << tiles;
    }
}

// A tile naming a terrain the list does not have walks and draws as terrain 0.
TEST(WorldMapRecord, TilesOutsideTheTerrainsBecomeTerrainZero) {
    // With two terrains, 2 is the first index past the end. The cell index is x + y * stride, so 4
    // + 2 is column 2 of row 1.
    for (int32_t bad : {2, -1, 1 << 30}) {
        WorldMapRecord map;
        ASSERT_TRUE(LoadBytes(map, SmallMap(442, 3, 2, 4, 2, 8, {{4 + 2, bad}}).bytes)) << bad;
        EXPECT_EQ(map.m_Tiles[4 + 2], 0) << bad;  // cell (2, 1)
        EXPECT_EQ(map.m_Tiles[4 + 1], 1) << bad;  // the others stay
        EXPECT_EQ(map.m_Points.size(), 1u);
    }
    // The unused end of a row is never read, so it stays as stored.
    WorldMapRecord map;
    // Index 3 is the fourth column of row 0, beyond the width of 3. The value 77 names no terrain
    // and still survives the round trip.
    const StreamBuilder file = SmallMap(442, 3, 2, 4, 2, 8, {{3, 77}});
    ASSERT_TRUE(LoadBytes(map, file.bytes));
    EXPECT_EQ(SavedBytes(map), file.bytes);
}

TEST(WorldMapRecord, RefusesAMapWithoutTerrains) {
    WorldMapRecord map;
    EXPECT_FALSE(LoadBytes(map, SmallMap(442, 3, 2, 4, 2, 8, {}, 0).bytes));
    // One terrain is enough, even though the odd tiles name terrain 1: there is a terrain 0 for
    // them to fall back to.
    EXPECT_TRUE(LoadBytes(map, SmallMap(442, 3, 2, 4, 2, 8, {}, 1).bytes));
}

TEST(WorldMapRecord, TruncatedFilesFail) {
    const std::string bytes = SmallMap(442).bytes;
    // The first cut leaves the version number whole. Steps of 3 against 4-byte integers put the
    // cuts inside values as well as between them, and the complete file is never tried.
    for (size_t cut = 4; cut < bytes.size(); cut += 3) {
        WorldMapRecord map;
        EXPECT_FALSE(LoadBytes(map, bytes.substr(0, cut))) << cut;
    }
}

TEST(WorldMapRecord, LoadDropsPointsOffTheMapAndPullsTheStartIn) {
    WorldMapRecord source;  // 20 x 15
    // The default map has columns 0 to 19 and rows 0 to 14. The point at 19,14 is on the last
    // cell, 25 is too far right, and row 15 is the first one below the map.
    MapPoint inside, outside, below;
    inside.m_nX = 19;
    inside.m_nY = 14;
    outside.m_nX = 25;
    outside.m_nY = 3;
    below.m_nX = 3;
    below.m_nY = 15;
    source.m_Points = {outside, inside, below};
    source.m_nStartX = 25;
    source.m_nStartY = 3;
    WorldMapRecord map;
    ASSERT_TRUE(LoadBytes(map, SavedBytes(source)));
    ASSERT_EQ(map.m_Points.size(), 1u);
    EXPECT_EQ(map.m_Points[0].m_nX, 19);
    // Points off the map are dropped, but the start is moved to the nearest column, from 25 to 19.
    // Its row 3 was valid and stays.
    EXPECT_EQ(map.m_nStartX, 19);
    EXPECT_EQ(map.m_nStartY, 3);

    // A negative start is left alone by Normalize, so the pull works on the far edge and not below
    // zero.
    map.m_nStartX = -1;
    map.Normalize();
    EXPECT_EQ(map.m_nStartX, -1);
}

TEST(WorldMapRecord, DefaultsAndResize) {
    WorldMapRecord map;
    EXPECT_EQ(map.m_nWidth, 20);
    EXPECT_EQ(map.m_nHeight, 15);
    EXPECT_EQ(map.m_nRowStride, 32);
    EXPECT_EQ(map.m_nRowShift, 5);
    EXPECT_EQ(map.m_Tiles.size(), 480u);
    EXPECT_EQ(map.m_nStartX, 9);
    EXPECT_EQ(map.m_nStartY, 7);
    EXPECT_EQ(map.m_nBackColor, 16);
    EXPECT_EQ(map.m_strName, SjisLiteral("ワールド"));
    ASSERT_EQ(map.m_Terrains.size(), 10u);
    EXPECT_EQ(map.m_Terrains[0].m_bBlocked, 1);
    EXPECT_EQ(map.m_Terrains[4].m_strText, SjisLiteral("通行不可"));
    EXPECT_EQ(map.m_Terrains[5].m_bBlocked, 0);
    EXPECT_EQ(map.m_Terrains[9].m_nChip, 9);
    EXPECT_TRUE(map.m_Points.empty());
    ASSERT_EQ(map.m_Points2.size(), 1u);
    EXPECT_EQ(map.m_Points2[0].m_strName, SjisLiteral("デフォルト"));
    EXPECT_EQ(map.m_Points2[0].m_Entries.size(), 1u);

    // Each cell gets a value that tells its column and row, so the checks after the resize can see
    // where a tile came from.
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 20; ++x) map.m_Tiles[x + (y << 5)] = 1 + x + 100 * y;
    // The stride shrinks from 32 to 16, so kept tiles must be moved and not just truncated: cell
    // (9, 14) goes from index 457 to 233 and still holds 1410. New rows are 0. Column 15 of row 0
    // is 0 too, although it held 16 before, because it lies outside the new width of 10.
    map.Resize(10, 20);
    EXPECT_EQ(map.m_nRowStride, 16);
    EXPECT_EQ(map.m_Tiles.size(), 320u);
    EXPECT_EQ(map.m_Tiles[9 + 14 * 16], 1 + 9 + 1400);
    EXPECT_EQ(map.m_Tiles[0 + 3 * 16], 301);
    EXPECT_EQ(map.m_Tiles[5 + 15 * 16], 0);
    EXPECT_EQ(map.m_Tiles[15], 0);

    // The stride is the smallest power of two that holds a row: 20 needs 32, while 16 fits
    // exactly. The shift has to follow it, because cells are addressed with y << shift.
    const std::pair<int, int> strides[] = {{20, 32}, {16, 16}, {32, 32}, {1, 1}, {1000, 1024}};
    for (auto [width, stride] : strides) {
        map.Resize(width, 2);
        EXPECT_EQ(map.m_nRowStride, stride) << width;
        EXPECT_EQ(1 << map.m_nRowShift, stride) << width;
    }
}

TEST(WorldMapRecord, FindPointGivesTheFirstOnTheCell) {
    WorldMapRecord map;
    MapPoint a, b;
    a.m_nX = b.m_nX = 4;
    a.m_nY = b.m_nY = 5;
    a.m_strName = "a";
    b.m_strName = "b";
    // Two points may share a cell, and the one earlier in the list wins. The later query for (5,
    // 4) would find them if column and row were mixed up; a cell without a point gives null.
    map.m_Points = {a, b};
    ASSERT_NE(map.FindPoint(4, 5), nullptr);
    EXPECT_EQ(map.FindPoint(4, 5)->m_strName, "a");
    EXPECT_EQ(map.FindPointAt(CellPos{4, 5}), map.FindPoint(4, 5));
    EXPECT_EQ(map.FindPoint(5, 4), nullptr);
}

TEST(StageEntry, IndicesOutsideTheProgressListsAreInvalid) {
    struct Case {
        int32_t stage, required, varIndex;
        bool valid;
    };
    // Stages run from 0 to 999 and variable indices from 0 to 255. The required stage has the same
    // upper limit but may be negative, as the valid -3 shows.
    const Case cases[] = {
        {0, 0, 0, true},     {999, 999, 255, true}, {1000, 0, 0, false}, {-1, 0, 0, false},
        {5, 1000, 0, false}, {5, -3, 0, true},      {5, 0, 256, false},  {5, 0, -1, false},
    };
    for (const Case& c : cases) {
        StageEntry entry;
        entry.m_nStage = c.stage;
        entry.m_nRequiredStage = c.required;
        entry.m_nVarIndex = c.varIndex;
        EXPECT_EQ(entry.HasValidIndices(), c.valid)
            << c.stage << " " << c.required << " " << c.varIndex;
    }
}

}  // namespace
