// Files of older data versions: member lists by version, defaults kept, repairs.
#include "data_test_support.h"

namespace {

// The tests share one path: an OldVersionWriter has the members of its record and writes them as a
// given version did, FileBytes wraps that into a stream of the version, and LoadFromBytes reads it
// back into a fresh record.
class OldVersionTest : public DatabaseTest {};

TEST_F(OldVersionTest, BlockCountsFollowTheVersionGates) {
    struct Case {
        const char* record;
        int version;
        int blocks;
    };
    OldVersionWriter<LandRecord> land;
    OldVersionWriter<ItemRecord> item;
    OldVersionWriter<SkillRecord> skill;
    OldVersionWriter<FriendRecord> ally;
    OldVersionWriter<SystemRecord> system;
    // Several rows stand on both sides of a version step. Land goes from 7 to 8 blocks between 81
    // and 82, and the ally gains two between 75 and 76, from 28 to 30. System has 43 blocks at
    // both 326 and 442.
    const Case cases[] = {
        {"land", 81, 7},    {"land", 82, 8},     {"item", 81, 13},    {"item", 98, 14},
        {"item", 99, 15},   {"skill", 95, 21},   {"skill", 96, 22},   {"friend", 71, 27},
        {"friend", 75, 28}, {"friend", 76, 30},  {"system", 70, 17},  {"system", 77, 28},
        {"system", 90, 35}, {"system", 326, 43}, {"system", 442, 43},
    };
    for (const Case& c : cases) {
        std::string name = c.record;
        // The last branch takes any name not listed before it, so a new record kind needs a branch
        // of its own or it is counted as system.
        int blocks = name == "land"     ? land.BlockCount(c.version)
                     : name == "item"   ? item.BlockCount(c.version)
                     : name == "skill"  ? skill.BlockCount(c.version)
                     : name == "friend" ? ally.BlockCount(c.version)
                                        : system.BlockCount(c.version);
        EXPECT_EQ(blocks, c.blocks) << c.record << " version " << c.version;
    }
}

// Each writer gets values that differ from those of a new record. A default found after loading
// then proves that the old file did not carry the member, while a second member that does arrive
// proves that the file was read.
TEST_F(OldVersionTest, MembersMissingFromAFileKeepNewRecordValues) {
    OldVersionWriter<LandRecord> land;
    land.m_bPercent = 1;
    land.m_nChip = 9;
    LandRecord loadedLand;
    ASSERT_TRUE(
        LoadFromBytes(loadedLand, FileBytes(81, [&](DataFile& f) { land.WriteStream(f, 81); })));
    EXPECT_EQ(loadedLand.m_bPercent, 0);
    EXPECT_EQ(loadedLand.m_nChip, 9);

    OldVersionWriter<ItemRecord> item;
    // Differs from the default 99. The hit rate 70 below is the member that version 81 does store.
    item.m_nMaxStack = 5;
    item.m_bPercent = 1;
    item.m_nHitRate = 70;
    ItemRecord loadedItem;
    ASSERT_TRUE(
        LoadFromBytes(loadedItem, FileBytes(81, [&](DataFile& f) { item.WriteStream(f, 81); })));
    EXPECT_EQ(loadedItem.m_nMaxStack, 99);
    EXPECT_EQ(loadedItem.m_bPercent, 0);
    EXPECT_EQ(loadedItem.m_nHitRate, 70);

    OldVersionWriter<SkillRecord> skill;
    // Both forms of the value are set, 3 in the old whole number and 9.5 in the newer double.
    // Version 95 must deliver 3.0, so the 9.5 may not reach the file.
    skill.m_nLearnCutOld = 3;
    skill.m_dLearnCut = 9.5;
    SkillRecord loadedSkill;
    ASSERT_TRUE(
        LoadFromBytes(loadedSkill, FileBytes(95, [&](DataFile& f) { skill.WriteStream(f, 95); })));
    EXPECT_EQ(loadedSkill.m_dLearnCut, 3.0);

    OldVersionWriter<FriendRecord> ally;
    // The opposites of the defaults 1 and 0 expected below.
    ally.m_bRandomName = 0;
    ally.m_bNoRelease = 1;
    ally.m_nDestY = 6;
    // Both versions lie below 76, where the block count rises by two, and they differ by one block
    // themselves.
    for (int version : {71, 75}) {
        FriendRecord loadedAlly;
        ASSERT_TRUE(LoadFromBytes(loadedAlly, FileBytes(version, [&](DataFile& f) {
                                      ally.WriteStream(f, version);
                                      // An ally's data does not end with the member blocks: the
                                      // unit parts follow them in the stream, so they are written
                                      // second.
                                      ally.WriteUnitParts(f);
                                  })));
        EXPECT_EQ(loadedAlly.m_bRandomName, 1) << version;
        EXPECT_EQ(loadedAlly.m_bNoRelease, 0) << version;
        EXPECT_EQ(loadedAlly.m_nDestY, 6) << version;
    }
}

// A System.dat stream of the given version with the given menu lists and no settings list.
std::string SystemFile(int version, OldVersionWriter<SystemRecord>& system,
                       const std::vector<std::vector<int32_t>>& menus) {
    // Capturing by reference is fine because the bytes are complete when FileBytes returns.
    return FileBytes(version, [&](DataFile& f) {
        system.WriteStream(f, version);
        // Three lists come before the menus, each a count followed by its entries, here one
        // default entry each.
        for (int list = 0; list < 3; ++list) {
            f.WriteInt32(1);
            NamedValue().Save(f);
        }
        // The order is camp, preparation, unit, map and battle menu. Each list carries its own
        // count, so a test can store one that is too short or too long.
        for (const std::vector<int32_t>& menu : menus) {
            f.WriteInt32(static_cast<int32_t>(menu.size()));
            for (int32_t on : menu) MenuFlag(on).Save(f);
        }
        // The settings list is part of the stream from version 326 on, and then holds the single
        // entry Direct3D = 1. Streams of earlier versions end with the menus.
        if (version >= 326) {
            f.WriteInt32(1);
            IniSetting setting;
            setting.m_strKey = "Direct3D";
            setting.m_nValue = 1;
            setting.Save(f);
        }
    });
}

// Turns a menu into plain numbers, so that length, order and values are checked in one comparison.
std::vector<int32_t> Flags(const CheckedVector<MenuFlag>& menu) {
    std::vector<int32_t> flags;
    for (const MenuFlag& flag : menu) flags.push_back(flag.m_bOn);
    return flags;
}

TEST_F(OldVersionTest, SystemRecordAppliesVersionRepairs) {
    // Entry 3 is off and entry 4 is on, so the version 102 repair of entry 4 can be seen.
    const std::vector<int32_t> camp = {1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1};
    // Seven, five and four are the sizes that loading gives these menus, so only the repairs can
    // change them. The parentheses matter: braces would make a list of two numbers.
    const std::vector<int32_t> prep(7, 1), unit(5, 1), four(4, 1);
    OldVersionWriter<SystemRecord> writer;
    // Switched on here so that the repair to 0 is visible in the version 320 case.
    writer.m_bExtraActionOnKill = 1;
    writer.m_bAutoTurnEnd = 1;
    writer.m_dBonusWeight[0] = 2.0;
    writer.m_strTitle = "Old";
    writer.m_strDefaultBgm[0] = "x";

    SystemRecord v102;
    ASSERT_TRUE(LoadFromBytes(v102, SystemFile(102, writer, {camp, prep, unit, four, four})));
    // Only entry 4 has changed, from the stored 1 to 0; the list keeps its twelve entries.
    EXPECT_EQ(Flags(v102.m_CampMenu), (std::vector<int32_t>{1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 1}));

    SystemRecord v320;
    ASSERT_TRUE(LoadFromBytes(v320, SystemFile(320, writer, {camp, prep, unit, four, four})));
    EXPECT_EQ(v320.m_bExtraActionOnKill, 0);
    EXPECT_EQ(v320.m_bAutoTurnEnd, 0);
    // Stored as 1 and switched off by the repair.
    EXPECT_EQ(v320.m_PrepMenu[6].m_bOn, 0);
    EXPECT_EQ(v320.m_bRouteIgnoresReach, 1);
    // Version 320 is below 326, so its stream has no settings list and the eight entries are the
    // defaults.
    ASSERT_EQ(v320.m_IniSettings.size(), 8u);
    EXPECT_EQ(v320.m_IniSettings[5].m_strKey, "FrameRate");
    EXPECT_EQ(v320.m_IniSettings[5].m_nValue, 60);

    // A unit menu one entry too short and one too long. Four stored zeros get a fifth entry that
    // is on, and six are cut to five, all still off.
    for (size_t flags : {4u, 6u}) {
        SystemRecord v70;
        std::vector<int32_t> unitMenu(flags, 0);
        ASSERT_TRUE(LoadFromBytes(v70, SystemFile(70, writer, {camp, prep, unitMenu, four, four})));
        EXPECT_EQ(Flags(v70.m_UnitMenu), flags == 4 ? (std::vector<int32_t>{0, 0, 0, 0, 1})
                                                    : (std::vector<int32_t>(5, 0)));
    }

    SystemRecord v76;
    ASSERT_TRUE(LoadFromBytes(v76, SystemFile(76, writer, {camp, prep, unit, four, four})));
    EXPECT_EQ(v76.m_strTitle, "Old");
    // The title arrives but the music name "x" does not, so a version 76 file holds only the first
    // of the two.
    EXPECT_EQ(v76.m_strDefaultBgm[0], "");

    SystemRecord v90;
    ASSERT_TRUE(LoadFromBytes(v90, SystemFile(90, writer, {camp, prep, unit, four, four})));
    // Without the shares and percentages: no shares, enemies at 100 percent.
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(v90.m_dBonusWeight[k], 0.0) << k;
        EXPECT_EQ(v90.m_nEnemyStatRate[k], 100) << k;
    }
    SystemRecord v91;
    // Changed only now, because the version 90 load before it needs the 2.0 to show that no share
    // is read. With 0.0 on both sides, the enemy rate is what tells the versions apart: it stays 0
    // here and is not set to 100.
    writer.m_dBonusWeight[0] = 0.0;
    ASSERT_TRUE(LoadFromBytes(v91, SystemFile(91, writer, {camp, prep, unit, four, four})));
    EXPECT_EQ(v91.m_dBonusWeight[0], 0.0);
    EXPECT_EQ(v91.m_nEnemyStatRate[0], 0);
}

TEST_F(OldVersionTest, SystemListsAreBroughtToTheirSizes) {
    OldVersionWriter<SystemRecord> writer;
    SystemRecord loaded;
    // The menus are stored as two, none, one, six and one entries. Loading keeps what is stored,
    // fills up with entries that are on and cuts what is too long: camp {0, 0} becomes two zeros
    // and ten ones, and the map menu goes from six to four.
    ASSERT_TRUE(
        LoadFromBytes(loaded, SystemFile(442, writer, {{0, 0}, {}, {0}, {1, 1, 1, 1, 1, 1}, {0}})));
    EXPECT_EQ(Flags(loaded.m_CampMenu), (std::vector<int32_t>{0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(loaded.m_PrepMenu.size(), 7u);
    EXPECT_EQ(Flags(loaded.m_UnitMenu), (std::vector<int32_t>{0, 1, 1, 1, 1}));
    EXPECT_EQ(loaded.m_MapMenu.size(), 4u);
    EXPECT_EQ(Flags(loaded.m_BattleMenu), (std::vector<int32_t>{0, 1, 1, 1}));
    // The stored setting stays; the seven others come from the defaults.
    ASSERT_EQ(loaded.m_IniSettings.size(), 8u);
    // The stored Direct3D entry takes the first place, and TestMode is the last of the eight.
    EXPECT_EQ(loaded.m_IniSettings[0].m_nValue, 1);
    EXPECT_EQ(loaded.m_IniSettings[7].m_strKey, "TestMode");

    // Empty attribute and category lists still give the "none" entry.
    std::string bytes = FileBytes(442, [&](DataFile& f) {
        writer.WriteStream(f, 442);
        // Eight zero counts for the three named lists and the five menus. The count after the loop
        // is that of the settings list, which version 442 also has.
        for (int list = 0; list < 8; ++list) f.WriteInt32(0);
        f.WriteInt32(0);
    });
    SystemRecord empty;
    ASSERT_TRUE(LoadFromBytes(empty, bytes));
    EXPECT_EQ(empty.m_Attributes.size(), 1u);
    EXPECT_EQ(empty.m_SkillCategories.size(), 1u);
    EXPECT_EQ(empty.m_ItemCategories.size(), 1u);
}

TEST_F(OldVersionTest, SystemDerivedValues) {
    struct Case {
        int attackerRate, defenderRate, waits;
        double attackerActions, defenderActions;
    };
    // At equal rates each side gets 2.7 actions, and the attacker 0.5 more from its starting
    // gauge. At 150 to 100 the same total of 5.4 is split 3 to 2: 3.24 + 0.5 = 3.74 and 2.16. A
    // waiting defender drops from 2.7 to 2.1, and to nothing if the attacker's rate is 0.
    const Case cases[] = {
        {100, 100, 0, 3.2, 2.7}, {100, 100, 1, 3.2, 2.1}, {150, 100, 0, 3.74, 2.16},
        {0, 0, 1, 0.5, 0.0},  // no steps at all: only the starting gauges count
        {0, 100, 1, 0.5, 0.0},
    };
    for (const Case& c : cases) {
        SystemRecord system;
        system.m_nAttackerSpeedRate = c.attackerRate;
        system.m_nDefenderSpeedRate = c.defenderRate;
        system.m_bDefenderWaits = c.waits;
        // Setting the rates changes nothing by itself; the action counts are brought up to date by
        // this call.
        system.ComputeDerived();
        EXPECT_NEAR(system.m_dAttackerActions, c.attackerActions, 1e-12) << c.attackerRate;
        EXPECT_NEAR(system.m_dDefenderActions, c.defenderActions, 1e-12) << c.attackerRate;
    }
}

TEST_F(OldVersionTest, LoadRepairsOutOfRangeValues) {
    // Zero and a negative cost are both raised to 1, the least that loading leaves.
    for (int cost : {0, -3}) {
        LandRecord land;
        land.m_nMoveCost = cost;
        LandRecord loaded;
        OldVersionWriter<LandRecord> writer;
        writer.m_nMoveCost = cost;
        ASSERT_TRUE(LoadFromBytes(
            loaded, FileBytes(442, [&](DataFile& f) { writer.WriteStream(f, 442); })));
        EXPECT_EQ(loaded.m_nMoveCost, 1);
    }

    // Three skill categories: the class's aptitude list follows them; a
    // missing damage rate becomes 0.
    SystemData.m_SkillCategories.resize(3);
    // The first list is longer than the three categories and is cut to {1, 2, 3}. The second is
    // shorter and gets a 0 at its end.
    for (auto [stored, expected] :
         {std::pair{std::vector<int32_t>{1, 2, 3, 4, 5}, std::vector<int32_t>{1, 2, 3}},
          std::pair{std::vector<int32_t>{1, 2}, std::vector<int32_t>{1, 2, 0}}}) {
        OldVersionWriter<ClassRecord> writer;
        std::string bytes = FileBytes(442, [&](DataFile& f) {
            // After the member blocks come the aptitude list and then the damage rates, each with
            // its count. Only one rate is stored, 80, so the second has to be filled in.
            writer.WriteStream(f, 442);
            f.WriteInt32(static_cast<int32_t>(stored.size()));
            for (int32_t v : stored) f.WriteInt32(v);
            f.WriteInt32(1);
            f.WriteInt32(80);
        });
        ClassRecord loaded;
        ASSERT_TRUE(LoadFromBytes(loaded, bytes));
        EXPECT_EQ(std::vector<int32_t>(loaded.m_Aptitude.begin(), loaded.m_Aptitude.end()),
                  expected);
        EXPECT_EQ(std::vector<int32_t>(loaded.m_DamageRate.begin(), loaded.m_DamageRate.end()),
                  (std::vector<int32_t>{80, 0}));
    }

    // Categories and attributes outside their lists, negative ones too, become 0.
    for (int32_t bad : {-1, 2, 7}) {
        OldVersionWriter<ItemRecord> item;
        item.m_nIcon = bad;
        item.m_nAttribute = bad;
        // A valid kind, to show that the repair leaves good values alone.
        item.m_nKind = 1;
        ItemRecord loaded;
        ASSERT_TRUE(
            LoadFromBytes(loaded, FileBytes(442, [&](DataFile& f) { item.WriteStream(f, 442); })));
        EXPECT_EQ(loaded.m_nIcon, 0) << bad;
        EXPECT_EQ(loaded.m_nAttribute, 0) << bad;
        EXPECT_EQ(loaded.m_nKind, 1);
    }
}

}  // namespace
