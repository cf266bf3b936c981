/*
 * Fills two records: the island map with its terrain table, tiles, road and stage points, and the
 * event that opens the game. The map is painted in layers, where a later layer overwrites an
 * earlier one, so the order of the steps decides the final tile. Stage numbers and file names come
 * from shared constants, which ties the map's points to the stages.
 */
#include "sample_world.h"

#include <algorithm>
#include <utility>

#include "platform/text_codec.h"
#include "sample_art_numbers.h"
#include "sample_events.h"
#include "sample_ids.h"

namespace sample_game {

namespace {

struct Rect {
    int x0, y0, x1, y1;  // inclusive
};

// A required stage of 0 is what the first point passes, as it has no predecessor.
StageEntry Entry(int icon, int stage, int required, int replayable, int ending, const char* file) {
    StageEntry entry;
    entry.m_nKind = 0;
    entry.m_nIcon = icon;
    entry.m_nStage = stage;
    entry.m_bNeedDecide = 0;
    entry.m_bReplayable = replayable;
    entry.m_nEnding = ending;
    entry.m_nRequiredStage = required;
    entry.m_strStageFile = file;
    return entry;
}

MapPoint Point(const char* name, int x, int y, StageEntry entry) {
    MapPoint point;
    point.m_strName = platform::Utf8ToSjis(name);
    point.m_nX = x;
    point.m_nY = y;
    point.m_Entries = {entry};
    return point;
}

}  // namespace

// The defaults come first because the assignments after them override single fields.
void BuildSampleWorldMap(WorldMapRecord& map) {
    map.SetDefaults();
    map.m_strName = platform::Utf8ToSjis("ルーンの島");
    map.m_strBackPicture = kWorldBackPicture;
    map.m_bBackPicture = 1;
    // The names are looked up by chip number, so their order must follow the chip constants. A
    // chip added without a name would leave a null pointer here.
    map.m_nBackColor = 16;

    // One terrain kind per world chip; mountains and the sea stop the walker.
    const char* names[kWorldChipCount] = {"草原", "森", "山",   "海", "道",
                                          "砂漠", "橋", "雪原", "町", "城"};
    map.m_Terrains.clear();
    for (int chip = 0; chip < kWorldChipCount; ++chip) {
        WorldTerrain terrain;
        terrain.m_nChip = chip;
        terrain.m_bBlocked = (chip == kWorldMountain || chip == kWorldSea) ? 1 : 0;
        terrain.m_strName = platform::Utf8ToSjis(names[chip]);
        terrain.m_strText = platform::Utf8ToSjis(terrain.m_bBlocked ? "通行不可" : "通行可");
        map.m_Terrains.push_back(terrain);
    }

    // The size must be set before any tile is written, because the tile index uses the row shift.
    // Rows are a power of two apart: with a shift of 5, tile (2, 12) would be at 2 + 12 * 32 =
    // 386.
    map.Resize(20, 15);
    auto set = [&map](int x, int y, int kind) { map.m_Tiles[x + (y << map.m_nRowShift)] = kind; };
    auto fill = [&](Rect r, int kind) {
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x) set(x, y, kind);
    };
    fill({0, 0, 19, 14}, kWorldGrass);
    fill({8, 1, 12, 3}, kWorldMountain);
    fill({2, 3, 3, 6}, kWorldMountain);
    fill({14, 1, 18, 2}, kWorldSnow);
    fill({8, 9, 12, 11}, kWorldForest);
    fill({3, 8, 5, 9}, kWorldForest);
    fill({15, 10, 18, 13}, kWorldDesert);
    // Painted before the road, which turns the river tile it crosses, (13, 5), into a bridge.
    fill({13, 4, 13, 13}, kWorldSea);  // a river from the snowfields to the southern sea
    for (int i = 0; i < 20; ++i) {
        set(i, 0, kWorldSea);
        set(i, 14, kWorldSea);
    }
    for (int i = 0; i < 15; ++i) {
        set(0, i, kWorldSea);
        set(19, i, kWorldSea);
    }
    // The road: start town, first field, the forest, over the bridge to the castle.
    const std::pair<int, int> road[] = {{2, 12}, {6, 12}, {6, 8}, {10, 8},
                                        {10, 5}, {16, 5}, {16, 3}};
    for (size_t i = 0; i + 1 < std::size(road); ++i) {
        auto [ax, ay] = road[i];
        auto [bx, by] = road[i + 1];
        // Each leg is horizontal or vertical, so this rectangle is one tile wide; a diagonal leg
        // would fill a block. Min and max let a leg run upwards, as from (6, 12) to (6, 8).
        for (int y = std::min(ay, by); y <= std::max(ay, by); ++y)
            for (int x = std::min(ax, bx); x <= std::max(ax, bx); ++x)
                set(x, y, x == 13 ? kWorldBridge : kWorldRoad);
    }
    set(2, 12, kWorldTown);
    set(16, 3, kWorldCastle);
    // The walker starts on the town tile at the road's first corner.
    map.m_nStartX = 2;
    map.m_nStartY = 12;

    // The three points lie on road tiles or the castle, so they can be reached on foot.
    map.m_Points = {
        Point("はじまりの草原", 6, 10,
              Entry(kWorldIconBattle, kStageNumbers[0], 0, 1, 0, kStageFiles[0])),
        Point("まよいの森", 10, 8,
              Entry(kWorldIconCave, kStageNumbers[1], kStageNumbers[0], 1, 0, kStageFiles[1])),
        Point("くろがねの砦", 16, 3,
              Entry(kWorldIconCastle, kStageNumbers[2], kStageNumbers[1], 0, 2, kStageFiles[2])),
    };
}

void BuildSampleStartEvent(MapEvent& event) {
    event = Event("オープニング", 0, 0,
                  {Page(0, 0,
                        {
                            Message("辺境の村に、黒騎士の軍勢がせまっていた……"),
                            Act(kCmdParty, {kHero, 1}),
                            Act(kCmdParty, {kCleric, 1}),
                            Act(kCmdParty, {kHunter, 1}),
                            Act(kCmdMoney, {500}),
                            Act(kCmdItems, {kHerb, 5}),
                            Act(kCmdItems, {kGoldBar, 1}),
                            Act(kCmdVariable, {kVarReinforced, 0, 0}),
                        })});
}

}  // namespace sample_game
