// The old game's files, as an older authoring program wrote them, read by the
// loaders the start-up, the world map and the title use: the values that the
// version rules give.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/database_tables.h"
#include "data/enemy_record.h"
#include "data/event_records.h"
#include "data/progress_record.h"
#include "data/save_slots.h"
#include "data/stage_record.h"
#include "data/system_record.h"
#include "data/window_record.h"
#include "data/world_map_record.h"
#include "data_test_support.h"
#include "foundation/data_file.h"
#include "foundation/sjis_literal.h"
#include "support/old_game.h"

namespace {

// Reduces a menu to its on/off values, so that one comparison with a plain vector checks the
// length and the order as well as the flags.
std::vector<int32_t> Flags(const CheckedVector<MenuFlag>& menu) {
    std::vector<int32_t> flags;
    for (const MenuFlag& flag : menu) flags.push_back(flag.m_bOn);
    return flags;
}

// Gives each test a freshly loaded old game. The records it loads are globals shared by the whole
// test program, so they are reset both before and after a test.
class OldGameTest : public ::testing::Test {
protected:
    // Clears the globals first, so that a value found later can only be a default or come from the
    // files. A failed ASSERT here keeps the test body from running; TearDown still runs.
    void SetUp() override {
        ResetDatabase();
        WorldMapData.SetDefaults();
        StartEvent = MapEvent();
        CurrentStage.SetDefaults();
        ResetProgress();
        // The files must be on disk before the loads below, which open them by their path within
        // the game folder.
        for (const old_game::GameFile& file : old_game::DataFiles())
            folder_.WriteFile(file.path, file.bytes);
        // System data comes before the tables because a class's aptitude list is sized by the
        // skill categories of SystemData.
        ASSERT_TRUE(LoadSystemData());
        ASSERT_TRUE(LoadDatabaseTables());
        ASSERT_TRUE(WorldMapData.LoadFromFile("data\\database\\WorldMap.dat", true));
        ASSERT_TRUE(StartEvent.LoadFromFile("data\\database\\StartEvent.dat", true));
    }
    // Leaves no loaded game behind for other tests of the same program, resetting in the reverse
    // order of SetUp.
    void TearDown() override {
        ResetProgress();
        CurrentStage.SetDefaults();
        StartEvent = MapEvent();
        WorldMapData.SetDefaults();
        ResetDatabase();
    }
    // As a member it exists before SetUp and goes after TearDown, so the folder is there for the
    // whole test, including files read in the test body.
    TempGameFolder folder_;
};

TEST_F(OldGameTest, SystemRecordGetsTheDefaultsAndRepairsOfItsVersion) {
    const SystemRecord& s = SystemData;
    EXPECT_EQ(s.m_strTitle, SjisLiteral("古き戦記"));  // the only text of the file
    // These names load as empty strings, which is why the save test further down puts a name of
    // its own into entry 2.
    for (const std::string& bgm : s.m_strDefaultBgm) EXPECT_EQ(bgm, "");
    EXPECT_EQ(s.m_nHireBase, 100);
    EXPECT_EQ(s.m_nRevivePerLevel, 40);
    EXPECT_EQ(s.m_dExpPerLevel, 5.0);
    // Members of later versions keep the defaults.
    EXPECT_EQ(s.m_nBattleTurns, 27);
    EXPECT_EQ(s.m_nAttackerGauge, 500);
    // A computed value, hence the tolerance: 0.5 from the starting gauge of 500 and 2.7 from the
    // 27 turns at equal speed rates.
    EXPECT_NEAR(s.m_dAttackerActions, 3.2, 1e-12);
    EXPECT_EQ(s.m_dHitRate, 5.0);
    EXPECT_EQ(s.m_nSpreadMin, 90);
    EXPECT_EQ(s.m_nHealRate, 50);
    EXPECT_EQ(s.m_bFreeOnFail, 1);
    EXPECT_EQ(s.m_nSellRate, 0);
    EXPECT_EQ(s.m_nReleaseBase, 0);
    EXPECT_EQ(s.m_bDifficultyPercent, 1);
    // Both arrays hold nine entries; the index is added to the message because the loop would
    // otherwise not tell which one failed.
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(s.m_dBonusWeight[k], 0.0) << k;
        EXPECT_EQ(s.m_nEnemyStatRate[k], 100) << k;
    }
    // The size is asserted because the next line indexes the list. Entry 5 is the FrameRate
    // setting, as the version 320 case of old_versions_test shows.
    ASSERT_EQ(s.m_IniSettings.size(), 8u);
    EXPECT_EQ(s.m_IniSettings[5].m_nValue, 60);
    // The repairs of older files.
    EXPECT_EQ(s.m_bExtraActionOnKill, 0);
    EXPECT_EQ(s.m_bAutoTurnEnd, 0);
    EXPECT_EQ(s.m_bRouteIgnoresReach, 1);
    EXPECT_EQ(Flags(s.m_CampMenu), (std::vector<int32_t>{1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1}));
    // The seventh entry is switched off for an old file. The version 320 case of old_versions_test
    // shows that this happens even when the file stores a 1.
    EXPECT_EQ(Flags(s.m_PrepMenu), (std::vector<int32_t>{1, 1, 1, 1, 1, 1, 0}));
    EXPECT_EQ(Flags(s.m_UnitMenu), (std::vector<int32_t>{0, 1, 1, 1, 1}));
    EXPECT_EQ(s.m_SkillCategories.size(), 2u);
    EXPECT_EQ(s.m_ItemCategories[2].m_nValue, 6);
}

TEST_F(OldGameTest, TablesGetTheDefaultsOfTheirVersions) {
    // The size checks use ASSERT since the lines after them index the table. The braces make both
    // sides unsigned and reject a negative constant at compile time.
    ASSERT_EQ(LandTable.size(), size_t{old_game::kLandCount});
    for (const LandRecord& land : LandTable) EXPECT_EQ(land.m_bPercent, 0);
    EXPECT_EQ(LandTable[3].m_nMoveCost, 1);
    EXPECT_EQ(LandTable[1].m_nModifier[3], 3);
    EXPECT_EQ(LandTable[1].m_nEffect, 0);

    ASSERT_EQ(SkillTable.size(), size_t{old_game::kSkillCount});
    // The member is a double here, while older files can hold a whole number: in old_versions_test
    // a version 95 file with 3 loads as 3.0.
    EXPECT_EQ(SkillTable[1].m_dLearnCut, 2.0);
    EXPECT_EQ(SkillTable[2].m_dLearnCut, 1.0);
    EXPECT_EQ(SkillTable[2].m_bQuick, 1);
    EXPECT_EQ(SkillTable[1].m_nAnimation, 7);

    ASSERT_EQ(ItemTable.size(), size_t{old_game::kItemCount});
    for (const ItemRecord& item : ItemTable) {
        // The values of a new record, the same ones that a version 81 item file leaves in place in
        // old_versions_test.
        EXPECT_EQ(item.m_nMaxStack, 99);
        EXPECT_EQ(item.m_bPercent, 0);
    }
    EXPECT_EQ(ItemTable[old_game::kSword].m_nHitRate, 95);
    // The save test relies on this 4: it is the part that the equipped sword adds to the leader's
    // statistic.
    EXPECT_EQ(ItemTable[old_game::kSword].m_nModifier[2], 4);
    EXPECT_EQ(ItemTable[old_game::kHerb].m_nAnimation, 7);

    ASSERT_EQ(ClassTable.size(), size_t{old_game::kClassCount});
    // Two entries, one for each of the two skill categories in the loaded system data, which the
    // first test checks.
    EXPECT_EQ(
        std::vector<int32_t>(ClassTable[3].m_Aptitude.begin(), ClassTable[3].m_Aptitude.end()),
        (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(ClassTable[3].m_DamageRate[1], 150);

    ASSERT_EQ(FriendTable.size(), size_t{old_game::kFriendCount});
    EXPECT_EQ(FriendTable[0].m_nClass, 0);
    // Starts at 1 because entry 0 is the empty ally, whose class is 0.
    for (int id = 1; id < old_game::kFriendCount; ++id) {
        EXPECT_EQ(FriendTable[id].m_nId, id);
        EXPECT_EQ(FriendTable[id].m_bRandomName, 1) << id;
        EXPECT_EQ(FriendTable[id].m_bNoRelease, 0) << id;
    }
    const FriendRecord& leader = FriendTable[old_game::kLeader];
    EXPECT_EQ(leader.m_strName, SjisLiteral("アルド"));
    EXPECT_EQ(leader.m_nLevel, 2);
    EXPECT_EQ(leader.m_Equip[0].m_nItem, old_game::kSword);
    EXPECT_EQ(leader.m_Equip[1].m_nItem, old_game::kShield);
    EXPECT_EQ(leader.m_nExtra1, 0);
    ASSERT_EQ(leader.m_LearnSkills.size(), 1u);
    EXPECT_EQ(leader.m_LearnSkills[0].m_nLevel, 2);
    EXPECT_EQ(FriendTable[old_game::kRecruit].m_bInHireList, 1);
}

TEST_F(OldGameTest, WorldMapAndOpeningEventFollowTheirVersions) {
    EXPECT_EQ(WorldMapData.m_nStartX, old_game::kWorldStartX);
    ASSERT_EQ(WorldMapData.m_Points.size(), 1u);
    const MapPoint& point = WorldMapData.m_Points[0];
    EXPECT_EQ(point.m_nX, old_game::kWorldStartX + 1);
    ASSERT_EQ(point.m_Entries.size(), 1u);
    EXPECT_EQ(point.m_Entries[0].m_nKind, 0);
    EXPECT_EQ(point.m_Entries[0].m_nStage, old_game::kStageNumber);
    EXPECT_EQ(point.m_Entries[0].m_bReplayable, 1);
    // The same name that the stage test hands to LoadStageFile, so the map entry and the stage
    // file belong together.
    EXPECT_EQ(point.m_Entries[0].m_strStageFile, old_game::kStageFile);
    EXPECT_EQ(WorldMapData.m_Points2.size(), 1u);

    ASSERT_EQ(StartEvent.m_Pages.size(), 1u);
    const EventPage& page = StartEvent.m_Pages[0];
    EXPECT_EQ(page.m_strLabel, "");
    // The codes are collected in page order and compared as one list, so a lost, added or swapped
    // act fails too.
    std::vector<int32_t> codes;
    for (const EventAct& act : page.m_Acts) {
        codes.push_back(act.m_nCode);
        EXPECT_TRUE(act.m_ItemList.empty());
    }
    // Renumbered: party 15, money 11, items 12, variable 6, music 9.
    EXPECT_EQ(codes, (std::vector<int32_t>{1, 15, 15, 11, 12, 6, 9}));
    // Act 4 is the one with code 12 in the list above, and its second parameter is the number of
    // herbs. Act 6 is the music act, code 9.
    EXPECT_EQ(page.m_Acts[4].m_nValParam[1], old_game::kOpeningHerbs);
    EXPECT_EQ(page.m_Acts[6].m_StrParams[0].m_strValue, "bgm\\WorldMap.mid");
}

TEST_F(OldGameTest, WindowPlaceOfAnOldVersionIsRead) {
    // A local record, so nothing global changes and the fixture has nothing to reset for it.
    WindowRecord window;
    ASSERT_TRUE(window.LoadFromFile("user_data\\Window.dat", true));
    EXPECT_EQ(window.m_nX, old_game::kWindowX);
    EXPECT_EQ(window.m_nY, old_game::kWindowY);
    EXPECT_EQ(window.m_nWidth, 640);
}

TEST_F(OldGameTest, StageAndItsEnemiesFollowTheirVersions) {
    // Fills the global CurrentStage, which the fixture resets. The enemies loaded further down
    // need its placements, so this has to come first.
    ASSERT_TRUE(LoadStageFile(old_game::kStageFile));
    const StageRecord& stage = CurrentStage;
    EXPECT_EQ(stage.m_nReward, old_game::kStageReward);
    EXPECT_EQ(stage.m_nReplayRewardPercent, 50);
    EXPECT_EQ(stage.m_nExpPercent, 100);
    EXPECT_EQ(stage.m_nReplayExpPercent, 50);
    // Before version 102 the groups follow the events.
    ASSERT_EQ(stage.m_Groups.size(), 2u);
    EXPECT_EQ(stage.m_Groups[0].m_Cells.size(), 9u);
    EXPECT_EQ(stage.m_Groups[0].m_nY, 10);
    ASSERT_EQ(stage.m_Placements.size(), 2u);
    EXPECT_EQ(stage.m_Placements[1].m_nX, 16);
    EXPECT_EQ(stage.m_Placements[1].m_Orders[0].m_nDestGroup, -1);
    ASSERT_EQ(stage.m_Events.size(), 1u);
    EXPECT_EQ(stage.m_Events[0].m_Pages[0].m_nTiming, 21);  // stored 18
    EXPECT_EQ(stage.m_Events2.size(), 1u);
    ASSERT_EQ(stage.m_Victory.size(), 1u);
    ASSERT_EQ(stage.m_Defeat.size(), 1u);
    EXPECT_EQ(stage.m_Defeat[0].m_nKind, 1);
    EXPECT_EQ(stage.m_Defeat[0].m_nGroup, 0);
    EXPECT_EQ(stage.m_Defeat[0].m_strText, SjisLiteral("リーダーがたおれる"));
    EXPECT_TRUE(stage.m_Other.empty());
    EXPECT_EQ(TileAt(4, 6), 3);

    // owned holds enemies by value and units holds raw pointers. The test reads through the
    // pointers while owned is still in scope and deletes none of them.
    CheckedVector<EnemyRecord> owned;
    CheckedVector<EnemyRecord*> units;
    ASSERT_TRUE(LoadStageEnemies(owned, units, CurrentStage.m_Placements));
    // One unit for each of the two placements of the stage.
    ASSERT_EQ(units.size(), 2u);
    const EnemyRecord& slime = *units[0];
    EXPECT_EQ(slime.m_nClass, 3);
    EXPECT_EQ(slime.m_bEnemy, 1);
    EXPECT_EQ(slime.m_strName, SjisLiteral("スライム"));
    // The class's statistics at full value (100 percent) for level 2.
    EXPECT_GE(slime.m_Stats[0].m_nBase, 16);
    // A lower bound and not an exact value, like the check before it: the test fixes only the
    // least that the class must give at this level.
    EXPECT_GE(slime.m_Stats[2].m_nBase, 6);
    ASSERT_EQ(slime.m_AiRules.size(), 1u);
    EXPECT_EQ(slime.m_AiRules[0].m_nWeight, 10);
}

TEST_F(OldGameTest, SavesReadTheBlocksOfTheirVersionBrackets) {
    // One row per save version, with the values expected after reading. Where a version lacks a
    // block, the row holds the value the reader falls back to: facing is 3 only in the 420 row,
    // and shop goods appear in the 323 and 420 rows.
    struct Case {
        int version;
        int round, facing, backFromStage, prevX, overlay, lastSlot, difficulty;
        bool bgm;
        size_t shopGoods;
        int noRelease;
    };
    const Case cases[] = {
        {75, 0, 0, 0, 0, 1, 0, 0, false, 0, 0}, {84, 0, 0, 0, 0, 1, 0, 0, true, 0, 1},
        {99, 1, 0, 0, 0, 1, 0, 0, true, 0, 1},  {102, 1, 0, 0, 0, 0, 4, 1, true, 0, 1},
        {323, 1, 0, 0, 0, 0, 4, 1, true, 1, 1}, {420, 1, 3, 1, 1, 0, 4, 1, true, 1, 1},
    };
    // Needs a text that differs from the one in the saves. With the empty name that was loaded, a
    // missing fallback would look the same as a working one.
    SystemData.m_strDefaultBgm[2] = "bgm\\Default.mid";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        // The save is read from bytes in memory, so no save slot is touched.
        std::unique_ptr<DataFile> file = OpenDataReadBytes(old_game::SaveFile(c.version));
        ASSERT_TRUE(file);
        ProgressRecord progress;
        // Made anew for each case, like the progress record, so that no value of the previous
        // version can pass for one that was read.
        CheckedVector<FriendRecord> party(kPartySize, ClearedFriendRecord());
        ASSERT_TRUE(ReadSaveFile(*file, progress, party));
        // Differs from case to case, 1075 for version 75 and 1420 for version 420, so a value left
        // from another case would show.
        EXPECT_EQ(progress.m_nMoney, 1000 + c.version);
        EXPECT_EQ(progress.m_nWorldX, old_game::kWorldStartX);
        EXPECT_EQ(progress.m_nRound, c.round);
        EXPECT_EQ(progress.m_nFacing, c.facing);
        EXPECT_EQ(progress.m_bBackFromStage, c.backFromStage);
        EXPECT_EQ(progress.m_nPrevWorldX, c.prevX);
        EXPECT_EQ(progress.m_bShowOverlay, c.overlay);
        EXPECT_EQ(progress.m_nLastSlot, c.lastSlot);
        EXPECT_EQ(progress.m_nDifficulty, c.difficulty);
        // A save without music names takes the game's default music.
        EXPECT_EQ(progress.m_BgmNames[2], c.bgm ? "bgm\\WorldMap.mid" : "bgm\\Default.mid");
        EXPECT_EQ(progress.m_ShopGoods.size(), c.shopGoods);
        EXPECT_EQ(progress.m_ClearedFlags[0], 1);  // stored 0
        EXPECT_EQ(progress.m_Variables[old_game::kSaveVariable], c.version);
        ASSERT_EQ(progress.m_Inventory.size(), size_t{old_game::kItemCount});
        EXPECT_EQ(progress.m_Inventory[0].m_nCount, old_game::kSaveHerbs);

        ASSERT_EQ(party.size(), size_t{kPartySize});
        EXPECT_EQ(party[0].m_strName, SjisLiteral("アルド"));
        EXPECT_EQ(party[0].m_bLeader, 1);
        EXPECT_EQ(party[0].m_nLevel, 3);
        // The total includes equipment, so it depends on the item table that SetUp has loaded.
        EXPECT_EQ(party[0].m_Stats[2].m_nValue, 16);  // 12 and the sword's 4
        EXPECT_EQ(party[0].m_bNoRelease, c.noRelease);
        EXPECT_EQ(party[1].m_nClass, 2);
        // The party keeps its full size; a place without a member shows by its class 0.
        EXPECT_EQ(party[2].m_nClass, 0);
    }
}

}  // namespace
