/*
 * Builds a complete sample game once and checks that the game's own loaders accept it and that its
 * parts fit together: ids between tables, pictures large enough for the cells named, sounds that
 * decode, and maps that can be walked. Loaded data lives in globals, so the fixture resets and
 * reloads it before each test. Stages share the one global `CurrentStage`; the fixture therefore
 * keeps a copy of each, and a test puts a copy back before calling functions that work on the
 * current stage.
 */
#include "sample_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/database_tables.h"
#include "data/enemy_record.h"
#include "data/event_command_defs.h"
#include "data/event_records.h"
#include "data/ini_config.h"
#include "data/progress_record.h"
#include "data/stage_record.h"
#include "data/system_record.h"
#include "data/world_map_record.h"
#include "foundation/data_file.h"
#include "foundation/data_file_paths.h"
#include "media/draw/image_file_table.h"
#include "media/sound/midi.h"
#include "media/sound/sound_effect_table.h"
#include "media/sound/wave_data.h"
#include "platform/audio/ogg_stream.h"
#include "platform/game_path.h"
#include "platform/gfx/bitmap_decoder.h"
#include "platform/text_codec.h"
#include "sample_art_numbers.h"
#include "sample_ids.h"
#include "support/temp_folder.h"

using namespace sample_game;

namespace {

// A path that doesn't resolve gives an empty string, so a comparison with saved bytes fails
// instead of crashing.
std::string FileBytes(std::string_view gamePath) {
    auto host = platform::ResolveExisting(gamePath);
    if (!host) return {};
    std::ifstream in(*host, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// What Save writes now, head included: equal to the file when loading changed nothing.
template <class Write>
std::string Written(Write write) {
    // Saves into memory, so the files under test stay as they were written.
    std::unique_ptr<DataFile> file = OpenDataWriteMemory();
    write(*file);
    return file->Bytes();
}

// Cells reachable from `from` over cells that `open` lets through (4-neighbour steps).
template <class Open>
std::set<std::pair<int, int>> Reachable(std::vector<std::pair<int, int>> from, int w, int h,
                                        Open open) {
    // Start cells count as reached without asking `open`, so a caller that cares must check them
    // itself.
    std::set<std::pair<int, int>> seen(from.begin(), from.end());
    std::deque<std::pair<int, int>> queue(from.begin(), from.end());
    while (!queue.empty()) {
        auto [x, y] = queue.front();
        queue.pop_front();
        const std::pair<int, int> steps[] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
        for (auto [nx, ny] : steps) {
            // Bounds come first, so `open` is never asked about a cell outside the map.
            if (nx < 0 || ny < 0 || nx >= w || ny >= h || !open(nx, ny)) continue;
            // Cells are marked when queued, not when taken out, so a neighbour found from two
            // sides is queued once.
            if (seen.insert({nx, ny}).second) queue.push_back({nx, ny});
        }
    }
    return seen;
}

// One stage as the world map reaches it, with the enemy units its placements make.
struct LoadedStage {
    // Points into `WorldMapData`, so it holds only until the world map is loaded again.
    const StageEntry* entry = nullptr;
    StageRecord stage;
    CheckedVector<EnemyRecord> units;
};

// The folder is built once per suite, while the globals are loaded afresh for each test; tests may
// change the globals but must leave the files alone.
class SampleGameTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // Constructing the folder also makes it the game folder, before anything is written.
        s_folder = std::make_unique<TempFolder>();
        s_built = WriteSampleGame(s_folder->path());
    }
    static void TearDownTestSuite() { s_folder.reset(); }

    // Loads the folder the way the start-up does, then every stage of the world map.
    void SetUp() override {
        ASSERT_TRUE(s_built);
        // The game folder is one setting for the whole process, so each test sets it again and
        // doesn't rely on what ran before.
        platform::SetGameFolder(s_folder->path());
        // Clears what an earlier test left behind, such as the party and hire list made by the
        // opening event test.
        ResetDatabase();
        ResetProgress();
        WorldMapData.SetDefaults();
        StartEvent = MapEvent();
        ASSERT_TRUE(LoadSystemData());
        ASSERT_TRUE(LoadDatabaseTables());
        ASSERT_TRUE(WorldMapData.LoadFromFile(DataFilePaths[kWorldMapFile], true));
        ASSERT_TRUE(StartEvent.LoadFromFile(DataFilePaths[kStartEventFile], true));
        for (MapPoint& point : WorldMapData.m_Points) {
            for (StageEntry& entry : point.m_Entries) {
                // Only entries of kind 0 are loaded as stages.
                if (entry.m_nKind != 0) continue;
                ASSERT_TRUE(CurrentStage.LoadNumberedFile(entry.m_strStageFile, DataFileExts, true))
                    << entry.m_strStageFile;
                // The reference stays good to the end of this round, since `stages_` grows only
                // here.
                LoadedStage& loaded = stages_.emplace_back();
                loaded.entry = &entry;
                CheckedVector<EnemyRecord*> refs;
                ASSERT_TRUE(LoadStageEnemies(loaded.units, refs, CurrentStage.m_Placements));
                // Copied because the next stage is loaded into the same global.
                loaded.stage = CurrentStage;
            }
        }
    }

    static inline std::unique_ptr<TempFolder> s_folder;
    static inline bool s_built = false;
    std::vector<LoadedStage> stages_;
};

// Loads, saves again and compares whole files. A difference means that the sample writer and the
// record classes disagree about a field, or that loading altered a value.
TEST_F(SampleGameTest, FilesReadBackExactlyAsWritten) {
    EXPECT_EQ(Written([](DataFile& f) { SystemData.Save(f); }),
              FileBytes(DataFilePaths[kSystemFile]));
    EXPECT_EQ(Written([](DataFile& f) { WriteTable(f, LandTable); }),
              FileBytes(DataFilePaths[kLandFile]));
    EXPECT_EQ(Written([](DataFile& f) { WriteTable(f, SkillTable); }),
              FileBytes(DataFilePaths[kSkillFile]));
    EXPECT_EQ(Written([](DataFile& f) { WriteTable(f, ItemTable); }),
              FileBytes(DataFilePaths[kItemFile]));
    EXPECT_EQ(Written([](DataFile& f) { WriteTable(f, ClassTable); }),
              FileBytes(DataFilePaths[kClassFile]));
    EXPECT_EQ(Written([](DataFile& f) { WriteTable(f, FriendTable); }),
              FileBytes(DataFilePaths[kFriendFile]));
    EXPECT_EQ(Written([](DataFile& f) { WorldMapData.Save(f); }),
              FileBytes(DataFilePaths[kWorldMapFile]));
    EXPECT_EQ(Written([](DataFile& f) { StartEvent.Save(f); }),
              FileBytes(DataFilePaths[kStartEventFile]));
    ASSERT_EQ(stages_.size(), static_cast<size_t>(kStageCount));
    for (LoadedStage& s : stages_) {
        // The save below works on the global, so this stage's copy goes there first.
        CurrentStage = s.stage;
        // The world map names a stage without its number; the file on disk has "_000" added.
        EXPECT_EQ(Written([](DataFile& f) { CurrentStage.Save(f); }),
                  FileBytes(s.entry->m_strStageFile + "_000"))
            << s.entry->m_strStageFile;
    }
    // Nothing in "user_data": the player makes it.
    EXPECT_FALSE(platform::GamePathExists("user_data"));
}

// Zero would be a legal number in many of these fields but useless in play, hence the checks for
// values above it.
TEST_F(SampleGameTest, SystemValuesTheGameNeedsAreSet) {
    EXPECT_FALSE(SystemData.m_strTitle.empty());
    for (const std::string& music : SystemData.m_strDefaultBgm)
        EXPECT_TRUE(platform::GamePathExists(music)) << music;
    for (int k = 0; k < 9; ++k) EXPECT_GT(SystemData.m_nEnemyStatRate[k], 0) << k;
    EXPECT_GT(SystemData.m_nSellRate, 0);
    EXPECT_GT(SystemData.m_nExpBase, 0);
    EXPECT_GT(SystemData.m_nHireBase, 0);
    EXPECT_GT(SystemData.m_dAttackerActions, 1.0);
    EXPECT_GE(SystemData.m_Attributes.size(), 2u);
    // A category's value is the number of its icon in the symbol sheet, so it must be below the
    // icon count.
    for (const NamedValue& c : SystemData.m_SkillCategories)
        EXPECT_LT(c.m_nValue, kSymbolIconCount);
    for (const NamedValue& c : SystemData.m_ItemCategories) EXPECT_LT(c.m_nValue, kSymbolIconCount);
}

TEST_F(SampleGameTest, SettingsFileReadsWithoutTheFailureBox) {
    int32_t config[kIniConfigCount];
    // The array starts uninitialised; the defaults fill it before the file's own settings are read
    // over them.
    ApplyIniDefaults(config, SystemData.m_IniSettings);
    ASSERT_TRUE(ReadSystemIni("System.ini", config, SystemData.m_IniSettings));
    EXPECT_EQ(config[kIniDirect3D], 0);
    EXPECT_EQ(config[kIniWindowMode], 1);
    EXPECT_EQ(config[kIniFrameRate], 60);
    EXPECT_EQ(config[kIniTestMode], 0);
}

// Records refer to each other by table position, so a wrong count or order in one table breaks the
// others. The sizes are checked first and then serve as upper bounds for the ids.
TEST_F(SampleGameTest, TableIdsAgreeAcrossFiles) {
    const int skillCount = static_cast<int>(SkillTable.size());
    const int itemCount = static_cast<int>(ItemTable.size());
    const int classCount = static_cast<int>(ClassTable.size());
    EXPECT_EQ(LandTable.size(), static_cast<size_t>(kLandCount));
    EXPECT_EQ(skillCount, kSkillCount);
    EXPECT_EQ(itemCount, kItemCount);
    EXPECT_EQ(classCount, kClassCount);
    EXPECT_EQ(FriendTable.size(), static_cast<size_t>(kFriendCount));

    EXPECT_EQ(LandTable[0].m_bImpassable, 0) << "entry 0 is the ordinary terrain";
    std::set<int> landKinds;
    for (const LandRecord& land : LandTable) {
        EXPECT_LT(land.m_nChip, kLandChipCount) << land.m_nId;
        EXPECT_TRUE(platform::LoadBitmapFile(land.m_strBackground)) << land.m_strBackground;
        landKinds.insert(land.m_bImpassable);
    }
    // Two different values of the flag mean that both kinds of terrain occur.
    EXPECT_EQ(landKinds.size(), 2u) << "passable and impassable terrain";

    std::set<int> effects;
    bool quick = false;
    // Starts at 1 because a reference of 0 stands for none, as in the equipment checks below;
    // entry 0 needs no usable values.
    for (int i = 1; i < skillCount; ++i) {
        const SkillRecord& skill = SkillTable[i];
        EXPECT_LT(skill.m_nAnimation, kEffectAnimationCount) << i;
        // An empty name means no sound and is allowed; a name that is given must exist.
        EXPECT_TRUE(skill.m_strSound.empty() || platform::GamePathExists(skill.m_strSound)) << i;
        effects.insert(skill.m_nEffect);
        quick = quick || skill.m_bQuick;
    }
    EXPECT_TRUE(quick);
    for (int effect : {kSkillHeal, kSkillMagicAttack, kSkillSupport})
        EXPECT_TRUE(effects.count(effect));

    std::set<int> kinds;
    for (int i = 1; i < itemCount; ++i) {
        const ItemRecord& item = ItemTable[i];
        EXPECT_LT(item.m_nAnimation, kEffectAnimationCount) << i;
        EXPECT_TRUE(item.m_strSound.empty() || platform::GamePathExists(item.m_strSound)) << i;
        EXPECT_GT(item.m_nPrice, 0) << i;
        kinds.insert(item.m_nKind);
    }
    // Compares whole sets, so a missing kind and an unexpected one both fail.
    EXPECT_EQ(kinds, (std::set<int>{kItemMedicine, kItemWeapon, kItemEquipment, kItemTreasure}));

    for (int i = 1; i < classCount; ++i) {
        const ClassRecord& c = ClassTable[i];
        EXPECT_LT(c.m_nChip, kUnitChipCount) << i;
        EXPECT_GT(c.m_nMove, 0) << i;
        // No stat may end lower than it starts.
        for (int k = 0; k < 9; ++k) EXPECT_GE(c.m_nEndStat[k], c.m_nStartStat[k]) << i << " " << k;
        EXPECT_GT(c.m_nStartStat[0], 0) << i;
    }

    // Shared by allies and enemies. Names are kept in Shift-JIS and turned into UTF-8 to make the
    // trace readable.
    auto checkUnit = [&](const UnitRecord& unit) {
        SCOPED_TRACE(platform::SjisToUtf8(unit.m_strName));
        EXPECT_GT(unit.m_nClass, 0);
        EXPECT_LT(unit.m_nClass, classCount);
        // Slot 0 takes a weapon and slot 1 equipment; 0 leaves the slot empty.
        if (unit.m_Equip[0].m_nItem != 0)
            EXPECT_EQ(ItemTable[unit.m_Equip[0].m_nItem].m_nKind, kItemWeapon);
        if (unit.m_Equip[1].m_nItem != 0)
            EXPECT_EQ(ItemTable[unit.m_Equip[1].m_nItem].m_nKind, kItemEquipment);
        for (const LearnableSkill& learn : unit.m_LearnSkills) {
            EXPECT_GT(learn.m_nSkill, 0);
            EXPECT_LT(learn.m_nSkill, skillCount);
        }
    };
    for (size_t i = 1; i < FriendTable.size(); ++i) {
        checkUnit(FriendTable[i]);
        EXPECT_NE(FriendTable[i].m_Equip[0].m_nItem, 0) << "every ally is armed";
    }

    // Every enemy record, as a stage makes it: its rules name skills it then has.
    CheckedVector<EnemyPlacement> all(kEnemyCount - 1);
    // Enemy ids start at 1, so id 1 goes to placement 0 and the last id, `kEnemyCount - 1`, to the
    // last placement.
    for (int id = 1; id < kEnemyCount; ++id) all[id - 1].m_nEnemy = id;
    CheckedVector<EnemyRecord> enemies;
    CheckedVector<EnemyRecord*> refs;
    ASSERT_TRUE(LoadStageEnemies(enemies, refs, all));
    // Equal sizes show that no enemy was left out on loading.
    ASSERT_EQ(enemies.size(), all.size());
    for (EnemyRecord& enemy : enemies) {
        checkUnit(enemy);
        EXPECT_EQ(enemy.m_bEnemy, 1);
        EXPECT_GT(enemy.m_Stats[0].m_nValue, 0);
        for (const AiRule& rule : enemy.m_AiRules) {
            // Kind 0 is an unused rule and names no skill.
            if (rule.m_nKind == 0) continue;
            EXPECT_GT(rule.m_nSkill, 0);
            EXPECT_LT(rule.m_nSkill, skillCount);
            // Reads the found slot back to make sure that it holds the rule's skill and not
            // another.
            EXPECT_EQ(enemy.m_Skills[enemy.FindSkillSlot(rule.m_nSkill)].m_nSkill, rule.m_nSkill);
        }
    }
}

// Applies the page's unit commands by hand, without running the event system, and then looks at
// the roster they produce.
TEST_F(SampleGameTest, OpeningEventMakesTheParty) {
    ASSERT_FALSE(StartEvent.m_Pages.empty());
    std::vector<int> added;
    bool money = false;
    for (const EventAct& act : StartEvent.m_Pages[0].m_Acts) {
        // The first parameter is the position in the friend table, the second how many units to
        // add.
        if (act.m_nCode == 15) {
            ASSERT_LT(act.m_nValParam[0], static_cast<int>(FriendTable.size()));
            for (int n = 0; n < act.m_nValParam[1]; ++n) {
                ASSERT_EQ(AddUnitToRoster(FriendTable[act.m_nValParam[0]]), 1);
                added.push_back(act.m_nValParam[0]);
                // The first unit added leads the party.
                if (added.size() == 1) PartyRoster[0].m_bLeader = 1;
            }
        }
        if (act.m_nCode == 11) money = act.m_nValParam[0] > 0;
        if (act.m_nCode == 12) EXPECT_GT(act.m_nValParam[1], 0);
    }
    EXPECT_TRUE(money);
    // Order counts here, because the roster checks below pair roster place `i` with `added[i]`.
    EXPECT_EQ(added, (std::vector<int>{kHero, kCleric, kHunter}));
    EXPECT_EQ(PartyRoster[0].m_strName, FriendTable[kHero].m_strName);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(PartyRoster[i].m_nLevel, FriendTable[added[i]].m_nLevel) << i;
        EXPECT_GT(PartyRoster[i].m_Stats[0].m_nValue, 0) << i;
        EXPECT_NE(PartyRoster[i].m_Equip[0].m_nItem, 0) << i;
    }
    // The party's ids run from 1 in the order of joining, so the cleric is at roster place
    // `kCleric - 1`.
    EXPECT_EQ(
        PartyRoster[kCleric - 1].m_Skills[PartyRoster[kCleric - 1].FindSkillSlot(kHeal)].m_nSkill,
        kHeal);

    // One hire candidate, named from "data\RandomName.txt".
    Progress.InitHireList();
    ASSERT_EQ(Progress.m_HireList.size(), 1u);
    const std::string names = FileBytes("data\\RandomName.txt");
    const std::string& name = Progress.m_HireList[0].m_strName;
    ASSERT_FALSE(name.empty());
    // Searching with the line end attached stops the mere beginning of a listed name from passing.
    EXPECT_NE(names.find(name + "\r\n"), std::string::npos) << platform::SjisToUtf8(name);
}

// Checks that the stages form one chain, each opened by the one before, and that a walker can get
// to every point on the map.
TEST_F(SampleGameTest, WorldMapLeadsThroughTheStagesInSequence) {
    const WorldMapRecord& map = WorldMapData;
    for (const WorldTerrain& t : map.m_Terrains) EXPECT_LT(t.m_nChip, kWorldChipCount);
    // Rows are stored a power of two apart: with a shift of 5, cell (3, 2) is tile 3 + 64 = 67.
    // The tile then names a terrain, and the terrain says whether it blocks.
    auto open = [&](int x, int y) {
        return map.m_Terrains[map.m_Tiles[x + (y << map.m_nRowShift)]].m_bBlocked == 0;
    };
    ASSERT_TRUE(open(map.m_nStartX, map.m_nStartY));
    const auto reach =
        Reachable({{map.m_nStartX, map.m_nStartY}}, map.m_nWidth, map.m_nHeight, open);
    EXPECT_TRUE(platform::LoadBitmapFile(map.m_strBackPicture));

    ASSERT_EQ(stages_.size(), static_cast<size_t>(kStageCount));
    // Stage 0 doesn't exist, so the first stage requiring 0 is open from the start.
    int previous = 0;
    std::set<int> numbers;
    for (size_t i = 0; i < stages_.size(); ++i) {
        const StageEntry& e = *stages_[i].entry;
        SCOPED_TRACE(e.m_strStageFile);
        EXPECT_LT(e.m_nIcon, kWorldIconCount);
        EXPECT_GT(e.m_nStage, 0);
        EXPECT_TRUE(numbers.insert(e.m_nStage).second) << "stage numbers are distinct";
        EXPECT_EQ(e.m_nRequiredStage, previous);
        // An equality of two conditions: the last stage must have an ending and the others must
        // not.
        EXPECT_EQ(e.m_nEnding != 0, i + 1 == stages_.size()) << "only the last ends the game";
        previous = e.m_nStage;
    }
    // Includes points without a stage, which must be reachable too.
    for (const MapPoint& point : map.m_Points)
        EXPECT_TRUE(reach.count({point.m_nX, point.m_nY})) << point.m_nX << "," << point.m_nY;
}

TEST_F(SampleGameTest, StagesArePlayable) {
    const int itemCount = static_cast<int>(ItemTable.size());
    const int friendCount = static_cast<int>(FriendTable.size());
    // Gathered over all stages, so no single stage has to use every timing.
    std::set<int> timings;
    for (LoadedStage& s : stages_) {
        // `TileAt` takes only a cell, so the stage has to be the current one before `open` is
        // used.
        CurrentStage = s.stage;
        const StageRecord& stage = CurrentStage;
        SCOPED_TRACE(platform::SjisToUtf8(stage.m_strName));
        EXPECT_GT(stage.m_nReward, 0);
        EXPECT_FALSE(stage.m_Victory.empty());
        EXPECT_FALSE(stage.m_Defeat.empty());
        EXPECT_TRUE(stage.m_strBgm.empty() || platform::GamePathExists(stage.m_strBgm));
        auto open = [&](int x, int y) { return LandTable[TileAt(x, y)].m_bImpassable == 0; };

        const PositionGroup& area = stage.m_Groups[stage.m_nPlacementGroup];
        // Three cells are enough for the three units that the opening event adds.
        ASSERT_GE(area.m_Cells.size(), 3u) << "room for the party";
        std::vector<std::pair<int, int>> start;
        for (const CellPos& c : area.m_Cells) {
            // Checked here because `Reachable` accepts its start cells as they are.
            EXPECT_TRUE(open(c.x, c.y)) << c.x << "," << c.y;
            start.push_back({c.x, c.y});
        }
        const auto reach = Reachable(start, stage.m_nWidth, stage.m_nHeight, open);

        ASSERT_EQ(s.units.size(), stage.m_Placements.size()) << "every placement makes a unit";
        for (const EnemyPlacement& p : stage.m_Placements) {
            // Being reached also proves that the enemy stands on passable ground. Start cells
            // count as reached, so the check that no enemy stands in the party's area is separate.
            EXPECT_TRUE(reach.count({p.m_nX, p.m_nY})) << p.m_nX << "," << p.m_nY;
            EXPECT_FALSE(p.m_Orders.empty());
            EXPECT_FALSE(CellInCells(p.m_nX, p.m_nY, area.m_Cells));
        }

        // Either command may be on any page of any event, but each stage needs both.
        bool clear = false, gameOver = false;
        for (const MapEvent& event : stage.m_Events) {
            for (const EventPage& page : event.m_Pages) {
                EXPECT_LT(page.m_nGraphic, kEventGraphicCount);
                timings.insert(page.m_nTiming);
                for (const EventAct& act : page.m_Acts) {
                    clear = clear || act.m_nCode == 16;
                    gameOver = gameOver || act.m_nCode == 17;
                    // The first parameter is an item id for code 12 and a friend id for codes 14
                    // and 15.
                    if (act.m_nCode == 12) EXPECT_LT(act.m_nValParam[0], itemCount);
                    if (act.m_nCode == 14 || act.m_nCode == 15)
                        EXPECT_LT(act.m_nValParam[0], friendCount);
                    if (act.m_nCode == 13) EXPECT_FALSE(act.m_ItemList.empty());
                    if (act.m_nCode == 1) EXPECT_FALSE(act.m_StrParams[0].m_strValue.empty());
                }
            }
        }
        EXPECT_TRUE(clear);
        EXPECT_TRUE(gameOver);
    }
    // Stage start, turn starts of both sides, action ends, the leader's fall, a held event.
    for (int timing : {21, 0, 4, 2, 9, 14, 19}) EXPECT_TRUE(timings.count(timing)) << timing;
}

// Works out for each image slot the smallest size that contains every cell the records name, then
// decodes the file and compares. A record given a higher chip or icon number raises the size
// needed, so a sheet that is too small shows up here.
TEST_F(SampleGameTest, EveryBitmapDecodesWithTheCellsTheRecordsName) {
    InitImageFileTable();
    struct Need {
        int width = 0, height = 0;
        // Width and height grow separately: covering 96 x 32 and then 32 x 64 leaves 96 x 64.
        void Cover(int w, int h) {
            width = std::max(width, w);
            height = std::max(height, h);
        }
    };
    std::vector<Need> need(kImageFileCount);
    need[3].Cover(640, 480);   // title picture
    need[4].Cover(640, 160);   // title and menu words
    need[6].Cover(96, 192);    // cursors, badges and the walker
    need[11].Cover(640, 480);  // world background
    need[20].Cover(320, 256);  // clear and game-over banners
    for (const ClassRecord& c : ClassTable) {
        // Chip 17 lies in the second column of 15, third row, so this sheet needs 2 * 144 = 288 by
        // 3 * 48 = 144, and the smaller one below 128 x 96.
        need[7].Cover(std::max(288, (c.m_nChip / 15 + 1) * 144), (c.m_nChip % 15 + 1) * 48);
        need[13].Cover((c.m_nChip / 15 + 1) * 64, (c.m_nChip % 15 + 1) * 32);
    }
    // The icons form one row, so icon 4 needs a width of 80.
    for (const NamedValue& c : SystemData.m_SkillCategories)
        need[5].Cover((c.m_nValue + 1) * 16, 16);
    for (const NamedValue& c : SystemData.m_ItemCategories)
        need[5].Cover((c.m_nValue + 1) * 16, 16);
    // Eight chips to a row: chip 10 needs 3 * 32 = 96 by 2 * 32 = 64.
    for (const LandRecord& land : LandTable)
        need[12].Cover((land.m_nChip % 8 + 1) * 32, (land.m_nChip / 8 + 1) * 32);
    // Five to a row here: chip 7 needs 96 x 64.
    for (const WorldTerrain& t : WorldMapData.m_Terrains)
        need[9].Cover((t.m_nChip % 5 + 1) * 32, (t.m_nChip / 5 + 1) * 32);
    for (const LoadedStage& s : stages_) {
        // Icons are stacked one to a row: icon 3 needs a height of 128.
        need[10].Cover(64, (s.entry->m_nIcon + 1) * 32);
        for (const MapEvent& e : s.stage.m_Events)
            for (const EventPage& p : e.m_Pages)
                need[15].Cover((p.m_nGraphic / 15 + 1) * 64, (p.m_nGraphic % 15 + 1) * 32);
    }
    // Columns of 20 animations, each 128 wide: animation 21 needs 256 x 96.
    auto effect = [&](int a) { need[17].Cover((a / 20 + 1) * 128, (a % 20 + 1) * 48); };
    for (const SkillRecord& skill : SkillTable) effect(skill.m_nAnimation);
    for (const ItemRecord& item : ItemTable) effect(item.m_nAnimation);

    // The world map names its own background, which replaces the table's entry. It must come after
    // the table is initialised and before the loop reads the paths.
    ImageFileTable[11].szPath = WorldMapData.m_strBackPicture;
    for (int slot = 0; slot < kImageFileCount; ++slot) {
        const std::string& path = ImageFileTable[slot].szPath;
        // A slot whose path is "E" has no picture to load.
        if (path == "E") continue;
        SCOPED_TRACE(path);
        platform::BitmapError error = platform::BitmapError::kNone;
        auto bitmap = platform::LoadBitmapFile(path, &error);
        // Asserted, since the size checks below use the decoded picture.
        ASSERT_TRUE(bitmap) << platform::BitmapErrorName(error);
        EXPECT_GE(bitmap->width, need[slot].width);
        EXPECT_GE(bitmap->height, need[slot].height);
        if (slot == 0) {
            // The palette image: 8 bits, its colour table the game's palette.
            EXPECT_EQ(bitmap->bitCount, 8);
            EXPECT_EQ(bitmap->colorTable.size(), 256u);
            EXPECT_GE(bitmap->width, 16);
        }
    }
}

TEST_F(SampleGameTest, EveryWaveAndMusicFileDecodes) {
    // A set, so a sound shared by several records is decoded once.
    std::set<std::string> waves;
    // `SystemSounds` redirects these paths to its own files, so they are reset before use.
    ResetSoundEffectDefs();
    for (const SoundEffectDef& def : SoundEffectDefs) waves.insert(def.path);
    for (const SkillRecord& skill : SkillTable)
        if (!skill.m_strSound.empty()) waves.insert(skill.m_strSound);
    for (const ItemRecord& item : ItemTable)
        if (!item.m_strSound.empty()) waves.insert(item.m_strSound);
    for (const std::string& path : waves) {
        WaveData wave;
        EXPECT_TRUE(LoadWave(path, wave)) << platform::SjisToUtf8(path);
        EXPECT_EQ(wave.wfx.wFormatTag, WAVE_FORMAT_PCM);
        EXPECT_GT(wave.nSize, 0u);
        FreeWave(wave);
    }

    std::set<std::string> music(std::begin(SystemData.m_strDefaultBgm),
                                std::end(SystemData.m_strDefaultBgm));
    for (const char* path : {kBgmTitle, kBgmWorldMap, kBgmStage, kBgmBattle}) music.insert(path);
    for (const LoadedStage& s : stages_)
        if (!s.stage.m_strBgm.empty()) music.insert(s.stage.m_strBgm);
    int oggs = 0;
    for (const std::string& path : music) {
        SCOPED_TRACE(path);
        // The extension chooses the decoder: Ogg files are streamed, everything else is read as
        // MIDI.
        if (path.ends_with(".ogg")) {
            auto host = platform::ResolveExisting(path);
            ASSERT_TRUE(host);
            platform::OggStream ogg;
            ASSERT_TRUE(ogg.Open(*host));
            ogg.Play();
            // Two floats for each of the 4096 frames, one per channel.
            std::vector<float> mix(2 * 4096);
            ogg.MixInto(mix.data(), 4096);
            // Opening a stream doesn't show that its audio decodes, so one block is mixed and the
            // decoded frames are counted.
            EXPECT_GT(ogg.DecodedFrames(), 0);
            ++oggs;
        } else {
            Midi midi("");
            const std::string bytes = FileBytes(path);
            auto image = midi.Init(bytes);
            ASSERT_TRUE(image);
            // A size beyond the place of the first event means that the tune has events at all.
            EXPECT_GT(image->size(), Midi::kFirstEvent);
        }
    }
    // Also proves that the Ogg branch ran, which would otherwise pass unnoticed if no path ended
    // in ".ogg".
    EXPECT_EQ(oggs, 1);
}

}  // namespace
