// Byte-exact saves of the database records at version 442.
#include "data_test_support.h"

#include "data/class_record.h"
#include "data/friend_record.h"
#include "data/land_record.h"

namespace {

class RecordLayoutTest : public DatabaseTest {};

// SavedStream starts at the block count, without the version word. An array counts as one block,
// so five single values, the nine modifiers and two more values give 5 + 1 + 2 = 8. The texts
// follow under a count of their own.
TEST_F(RecordLayoutTest, LandRecordSavesItsBlocksAndTexts) {
    LandRecord land;
    land.m_nId = 3;
    land.m_nMoveCost = 2;
    land.m_bImpassable = 1;
    land.m_nChip = 7;
    land.m_bPercent = 1;
    for (int k = 0; k < 9; ++k) land.m_nModifier[k] = k + 1;
    land.m_nEffect = 1;
    land.m_nEffectValue = 50;
    land.m_strName = "wood";
    land.m_strBackground = "bmp\\back\\forest.bmp";
    ByteWriter expected;
    expected.Int(8).Ints({3, 2, 1, 7, 1}).Ints({1, 2, 3, 4, 5, 6, 7, 8, 9}).Ints({1, 50});
    expected.Int(3).Text("wood").Text("").Text("bmp\\back\\forest.bmp");
    EXPECT_EQ(SavedStream(land), expected.Bytes());
}

// The lists come after the texts, each as a count and its values, so {3, 4} is stored as 2, 3, 4.
// Ahead of the texts, six values and two arrays of nine ones make the 8 blocks.
TEST_F(RecordLayoutTest, ClassRecordAppendsAptitudeAndDamageRates) {
    ClassRecord unitClass;
    unitClass.m_nId = 2;
    unitClass.m_strName = "knight";
    unitClass.m_Aptitude = {3, 4};
    unitClass.m_DamageRate = {100, 50};
    ByteWriter expected;
    expected.Int(8).Ints({2, 1, 4, 0, 100, 30}).Repeat(1, 18).Int(1).Text("knight");
    expected.Ints({2, 3, 4}).Ints({2, 100, 50});
    EXPECT_EQ(SavedStream(unitClass), expected.Bytes());
}

// Nested records repeat the pattern of the outer one, so an entry without texts ends in 0. The 30
// blocks are 8 values, six arrays of nine (the 54 zeros), then 11 and 5 values.
TEST_F(RecordLayoutTest, FriendRecordSavesStreamStatisticsEquipmentAndLists) {
    FriendRecord ally;
    ally.m_nId = 1;
    ally.m_nExp = 40;
    ally.m_strName = "Alice";
    ally.m_strMemo = "a\nb";
    ally.m_Equip[0] = ItemSlot(1, 1);
    ally.m_Skills = {SkillSlot(2)};
    ally.m_LearnSkills = {LearnableSkill(3, 5)};
    ByteWriter expected;
    expected.Int(30).Ints({1, 1, 0, 0, 1, 1, 30, 40}).Repeat(0, 54);
    expected.Ints({1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}).Ints({0, 0, 1, 1, 0});
    expected.Int(2).Text("Alice").Text("a\nb");
    for (int k = 0; k < 9; ++k) expected.Ints({3, k, 0, k == 2 ? 5 : 0, 0});
    // Equipment has no leading count: its two slots are written back to back, the filled one as 1,
    // 1 and the untouched one as 0, 0.
    expected.Ints({2, 1, 1, 0}).Ints({2, 0, 0, 0});
    for (int k = 0; k < 9; ++k) expected.Int(30).Repeat(0, 30);
    // An empty list is just its 0. The skill list holds one entry of one block; the learnable
    // skill has two blocks, 3 and 5.
    expected.Int(0).Ints({1, 1, 2, 0}).Ints({1, 2, 3, 5, 0});
    EXPECT_EQ(SavedStream(ally), expected.Bytes());
}

// Members set through i and d each get their own number, so two members saved in swapped order
// change the bytes. The assignments follow the file order; a member added in the middle shifts the
// expected numbers after it.
TEST_F(RecordLayoutTest, SystemRecordSavesEveryBlockInFileOrder) {
    SystemRecord system;
    int32_t next = 100;
    double nextDouble = 0.5;
    auto i = [&next](int32_t& member) { member = next++; };
    // The step is added before the value is stored, so the first double is 1.5, while the first
    // integer is 100 itself.
    auto d = [&nextDouble](double& member) { member = nextDouble += 1; };
    i(system.m_bRouteIgnoresReach);
    i(system.m_nBonusPointsMin);
    i(system.m_nBonusPointsMax);
    d(system.m_dBonusPerScout);
    i(system.m_bBonusCap);
    i(system.m_nAptitudeMin);
    i(system.m_nAptitudeMax);
    d(system.m_dAptitudePerScout);
    i(system.m_bAptitudeCap);
    i(system.m_bScoutBonus);
    for (double& weight : system.m_dBonusWeight) d(weight);
    for (int32_t& rate : system.m_nEnemyStatRate) i(rate);
    i(system.m_nExpBase);
    d(system.m_dExpPerLevel);
    d(system.m_dExpBonusRate);
    i(system.m_bExtraActionOnKill);
    i(system.m_bAutoTurnEnd);
    i(system.m_nHireBase);
    i(system.m_nHirePerLevel);
    i(system.m_bFallenReturn);
    i(system.m_nReviveBase);
    i(system.m_nRevivePerLevel);
    i(system.m_nReleaseBase);
    i(system.m_nReleasePerLevel);
    i(system.m_nSellRate);
    d(system.m_dHitRate);
    d(system.m_dCriticalRate);
    d(system.m_dAttackRate);
    d(system.m_dDefenceRate);
    i(system.m_nSpreadMin);
    i(system.m_nSpreadMax);
    i(system.m_nHealRate);
    i(system.m_bFreeOnFail);
    i(system.m_nStartDifficulty);
    i(system.m_nMaxDifficulty);
    i(system.m_bDifficultyPercent);
    for (int32_t& change : system.m_nDifficultyStat) i(change);
    system.m_strDefaultBgm[0] = "bgm\\Stage.mid";
    system.m_strDefaultBgm[3] = "bgm\\Title.ogg";
    system.m_strTitle = "Quest";
    system.m_Attributes[1].m_nValue = 4;
    system.m_Attributes[1].m_strName = "fire";
    system.m_CampMenu[3].m_bOn = 0;

    ByteWriter expected;
    expected.Int(43).Ints({100, 101, 102}).Double(1.5).Ints({103, 104, 105}).Double(2.5);
    expected.Ints({106, 107});
    for (int k = 0; k < 9; ++k) expected.Double(3.5 + k);
    for (int k = 0; k < 9; ++k) expected.Int(108 + k);
    expected.Int(117).Double(12.5).Double(13.5).Ints({118, 119, 120, 121, 122, 123, 124, 125, 126});
    expected.Int(127).Int(27).Ints({500, 0}).Ints({100, 100}).Ints({0, 0});
    // These come to 3.2 and 2.7. The arithmetic is spelled out because the doubles are compared
    // byte for byte, and a rounded literal could differ in its last bit.
    expected.Double((100 * 27 + 500) * 0.001).Double((100 * 27 + 0) * 0.001);
    expected.Double(14.5).Double(15.5).Double(16.5).Double(17.5);
    expected.Ints({128, 129, 130, 131, 132, 133, 134});
    for (int k = 0; k < 9; ++k) expected.Int(135 + k);
    expected.Int(5).Text("bgm\\Stage.mid").Text("").Text("").Text("bgm\\Title.ogg").Text("Quest");
    expected.Int(2).Ints({1, 0, 1}).Text("").Ints({1, 4, 1}).Text("fire");
    expected.Int(1).Ints({1, 0, 1}).Text("").Int(1).Ints({1, 0, 1}).Text("");
    const int menuSizes[5] = {12, 7, 5, 4, 4};
    // Each menu has its own entry count, and an entry is one block without texts. The single 0 is
    // the camp menu switch cleared above.
    for (int menu = 0; menu < 5; ++menu) {
        expected.Int(menuSizes[menu]);
        for (int e = 0; e < menuSizes[menu]; ++e)
            expected.Ints({1, menu == 0 && e == 3 ? 0 : 1, 0});
    }
    const std::pair<const char*, int> settings[8] = {
        {"Direct3D", 0}, {"Bgm", 1},        {"SeVolume", 0}, {"WindowMode", 1},
        {"Bpp", 0},      {"FrameRate", 60}, {"VSync", 2},    {"TestMode", 1}};
    expected.Int(8);
    for (const auto& [key, value] : settings) expected.Ints({2, 0, value, 2}).Text(key).Text("");
    EXPECT_EQ(SavedStream(system), expected.Bytes());
}

// Untouched fields show their defaults, such as the 100 in each record. The item's 15 blocks are 8
// + 1 + 6 and the skill's 22 are 10 + 1 + 10 + 1, a double counting as one block.
TEST_F(RecordLayoutTest, ItemAndSkillRecordsSaveTheirBlockCounts) {
    ItemRecord item;
    item.m_nMaxStack = 20;
    item.m_strName = "potion";
    ByteWriter expectedItem;
    expectedItem.Int(15).Ints({0, 0, 0, 20, 0, 0, 0, 0}).Repeat(0, 9).Ints({100, 0, 0, 0, 0, 0});
    expectedItem.Int(4).Text("potion").Text("").Text("").Text("");
    EXPECT_EQ(SavedStream(item), expectedItem.Bytes());

    SkillRecord skill;
    skill.m_nCost = 6;
    skill.m_nLearnCutOld = 2;
    skill.m_dLearnCut = 1.5;
    ByteWriter expectedSkill;
    expectedSkill.Int(22).Ints({0, 0, 6, 0, 0, 0, 0, 100, 0, 0}).Repeat(0, 9);
    expectedSkill.Ints({0, 0, 0, 0, 0, 0, 0, 0, 0, 2}).Double(1.5);
    expectedSkill.Int(4).Text("").Text("").Text("").Text("");
    EXPECT_EQ(SavedStream(skill), expectedSkill.Bytes());
}

TEST_F(RecordLayoutTest, SavedRecordsLoadBackEqual) {
    FriendRecord ally;
    ally.m_strName = "Bob";
    ally.m_nOwnStart[3] = 12;
    ally.m_Aptitude = {1, 2};
    FriendRecord loaded;
    ASSERT_TRUE(LoadFromBytes(loaded, FileBytes(442, [&](DataFile& f) { ally.Save(f); })));
    // Comparing re-saved streams covers what Save writes without listing members. A member that
    // Save itself left out would go unnoticed, hence the direct look at the name.
    EXPECT_EQ(SavedStream(loaded), SavedStream(ally));
    EXPECT_EQ(loaded.m_strName, "Bob");

    SystemRecord system;
    system.m_strTitle = "T";
    system.m_nSellRate = 50;
    SystemRecord loadedSystem;
    ASSERT_TRUE(LoadFromBytes(loadedSystem, FileBytes(442, [&](DataFile& f) { system.Save(f); })));
    EXPECT_EQ(SavedStream(loadedSystem), SavedStream(system));
}

TEST_F(RecordLayoutTest, StoredEventReferenceIsDroppedAndWrittenAsZero) {
    OldVersionWriter<FriendRecord> writer;
    writer.m_nDestX = 4;
    std::string bytes = FileBytes(442, [&](DataFile& f) {
        writer.WriteStream(f, 442);
        writer.WriteUnitParts(f);
    });
    // The held-event block is the 25th int32 of the stream (after 8 + 54 + 8 values).
    const size_t offset = 4 + 4 + (8 + 54 + 8) * 4;
    // The position is byte 288: version word, block count and 70 integers. The pattern must not be
    // zero, or the test could not tell a dropped reference from one that was read.
    int32_t garbage = 0x1234;
    std::memcpy(bytes.data() + offset, &garbage, 4);
    FriendRecord ally;
    ASSERT_TRUE(LoadFromBytes(ally, bytes));
    EXPECT_EQ(ally.m_pHeldEvent, nullptr);
    EXPECT_EQ(ally.m_nDestX, 4);
    // SavedStream lacks the version word, so the same value sits 4 bytes earlier, at 284.
    EXPECT_EQ(SavedStream(ally).substr(offset - 4, 4), std::string(4, '\0'));
}

}  // namespace
