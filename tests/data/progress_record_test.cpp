/*
 * Checks how saved progress is loaded, repaired and written back, and the rules for hiring, shop
 * goods, rounds and stage entries. ProgressFile builds a stored record by hand from a
 * ProgressSpec, so loading is tested against bytes that the saving code did not make. The load
 * tests fill a local ProgressRecord, while the later ones act on the global Progress and
 * PartyRoster. Repairs measure the saved numbers against the current item table and world map, so
 * the fixture sets those up before a test runs.
 */
#include "data/progress_record.h"

#include <gtest/gtest.h>

#include "data/world_map_record.h"
#include "small_database.h"
#include "stream_builder.h"

namespace {

// The defaults describe an undamaged file of version 442, so a test sets only the fields it is
// about. ProgressFile marks flag 5 and variable 1, so cleared must be at least 6 and variables at
// least 2 for both marks to be written.
struct ProgressSpec {
    int32_t version = 442;
    int32_t cleared = kClearedFlagCount;
    int32_t variables = kVariableCount;
    int32_t worldX = 3;
    int32_t worldY = 4;
    int32_t prevX = 2;
    int32_t inventoryItem = 4;
    std::vector<int32_t> shopItems = {3};
};

// A progress record in the stored form of the version (inventory of 10
// slots, one shop good, no units).
StreamBuilder ProgressFile(const ProgressSpec& s) {
    StreamBuilder b(s.version);
    std::vector<int32_t> blocks = {1234, 5, s.worldX, s.worldY, 7};
    // The stage entry and the round.
    if (s.version >= 85) blocks.insert(blocks.end(), {99, 2});
    // These four stand before the version 100 values although they came later. The blocks follow
    // the order of the stored form, not that of the versions, so the two lines must not be
    // swapped.
    if (s.version >= 324) blocks.insert(blocks.end(), {3, 1, s.prevX, 3});
    // The overlay flag, the last save slot and the difficulty.
    if (s.version >= 100) blocks.insert(blocks.end(), {0, 12, 2});
    std::vector<std::string> texts;
    if (s.version >= 77) texts = {"st.mid", "bt.mid", "wm.mid", "ti.mid"};
    b.Record(blocks, texts);
    b.Int(10).Record({s.inventoryItem, 2});
    for (int i = 1; i < 10; ++i) b.Record({0, 0});
    // Below 103 there is no shop list at all, not even a count of 0.
    if (s.version >= 103) {
        b.Int(static_cast<int32_t>(s.shopItems.size()));
        for (int32_t item : s.shopItems) b.Record({item, 99});
    }
    b.Int(0).Int(0);
    b.Int(kReservedIntCount);
    // One reserved number is not zero, so the byte comparison after saving shows that these
    // numbers are carried through and not just written as zeros.
    for (int i = 0; i < kReservedIntCount; ++i) b.Int(i == 5 ? 7 : 0);
    b.Int(s.cleared);
    for (int i = 0; i < s.cleared; ++i) b.Int(i == 5 ? 1 : 0);
    b.Int(s.variables);
    for (int i = 0; i < s.variables; ++i) b.Int(i == 1 ? 42 : 0);
    return b;
}

class ProgressRecordTest : public ::testing::Test {
protected:
    // The tests change the global tables, the party and the progress, so each one starts from a
    // fresh small database and leaves things reset for the next.
    void SetUp() override {
        BuildSmallDatabase();
        WorldMapData.SetDefaults();
        ResetProgress();
    }
    void TearDown() override {
        ResetProgress();
        ResetDatabase();
    }
};

TEST_F(ProgressRecordTest, CurrentFormRoundTripsByteForByte) {
    const StreamBuilder file = ProgressFile({});
    ProgressRecord progress;
    ASSERT_TRUE(LoadBytes(progress, file.bytes));
    EXPECT_EQ(progress.m_nMoney, 1234);
    // The file stores the entry as a number. Loading keeps that number and leaves the reference
    // beside it null.
    EXPECT_EQ(progress.m_pStageEntry, 99);
    EXPECT_EQ(progress.m_pStageEntryRef, nullptr);
    EXPECT_EQ(progress.m_nRound, 2);
    EXPECT_EQ(progress.m_nFacing, 3);
    EXPECT_EQ(progress.m_nLastSlot, 12);
    EXPECT_EQ(progress.m_nDifficulty, 2);
    EXPECT_EQ(progress.m_BgmNames[3], "ti.mid");
    EXPECT_EQ(progress.m_Inventory.at(0).m_nCount, 2);
    ASSERT_EQ(progress.m_ShopGoods.size(), 1u);
    EXPECT_EQ(progress.m_ClearedFlags.at(0), 0);  // current files keep flag 0 as stored
    EXPECT_EQ(progress.m_Variables.at(1), 42);
    // This also covers the parts that have no check of their own, such as the reserved numbers and
    // the empty inventory slots.
    EXPECT_EQ(SavedBytes(progress), file.bytes);
}

TEST_F(ProgressRecordTest, OlderVersionsLoadTheirOwnForm) {
    struct Case {
        int32_t version;
        int32_t facing, round, difficulty, overlay, flag0;
        bool shop, bgm;
    };
    // Five of the versions lie just below a gate: 323 has no facing, 102 no shop, 99 no difficulty
    // or overlay flag, 84 no round and 76 no music. Version 420 has them all, but like the older
    // ones it gets flag 0 set to 1, though the file stores 0.
    const Case cases[] = {
        {420, 3, 2, 2, 0, 1, true, true},  {323, 0, 2, 2, 0, 1, true, true},
        {102, 0, 2, 2, 0, 1, false, true}, {99, 0, 2, 0, 1, 1, false, true},
        {84, 0, 0, 0, 1, 1, false, true},  {76, 0, 0, 0, 1, 1, false, false},
    };
    for (const Case& c : cases) {
        ProgressRecord progress;
        progress.m_nFacing = 9;  // reset below 324 whatever it held
        ProgressSpec spec;
        spec.version = c.version;
        ASSERT_TRUE(LoadBytes(progress, ProgressFile(spec).bytes)) << c.version;
        EXPECT_EQ(progress.m_nMoney, 1234) << c.version;
        EXPECT_EQ(progress.m_nStageNumber, 7) << c.version;
        EXPECT_EQ(progress.m_nFacing, c.facing) << c.version;
        EXPECT_EQ(progress.m_nRound, c.round) << c.version;
        EXPECT_EQ(progress.m_nDifficulty, c.difficulty) << c.version;
        EXPECT_EQ(progress.m_bShowOverlay, c.overlay) << c.version;
        EXPECT_EQ(progress.m_ClearedFlags.at(0), c.flag0) << c.version;
        EXPECT_EQ(progress.m_ShopGoods.size(), c.shop ? 1u : 0u) << c.version;
        EXPECT_EQ(progress.m_BgmNames[0], c.bgm ? "st.mid" : "") << c.version;
        // The variables come last in the stream, so a right value here means that the sections
        // before them were read at their proper lengths.
        EXPECT_EQ(progress.m_Variables.at(1), 42) << c.version;
    }
}

TEST_F(ProgressRecordTest, ShortFixedListsArePaddedAndFixedUp) {
    ProgressSpec spec;
    // Both lists are shorter than their fixed sizes. The load fills them up to 1000 flags and 256
    // variables and keeps the stored entries, such as flag 5 and variable 1.
    spec.cleared = 10;
    spec.variables = 3;
    spec.worldX = 25;
    ProgressRecord progress;
    progress.m_nLastSlot = 0;
    ASSERT_TRUE(LoadBytes(progress, ProgressFile(spec).bytes));
    EXPECT_EQ(progress.m_ClearedFlags.size(), 1000u);
    EXPECT_EQ(progress.m_ClearedFlags[5], 1);
    EXPECT_EQ(progress.m_Variables.size(), 256u);
    EXPECT_EQ(progress.m_Variables[1], 42);
    EXPECT_EQ(progress.m_nWorldX, 9);  // beyond the 20-wide map: the start
    EXPECT_EQ(progress.m_nWorldY, 4);

    // The inventory follows the item table; the save lists' slot stays in range.
    ItemTable.resize(12);
    // The last slot is an index into 99 save slots, so 150 is brought down to 98 and, further
    // below, -3 up to 0.
    progress.m_nLastSlot = 150;
    progress.Normalize();
    EXPECT_EQ(progress.m_Inventory.size(), 12u);
    EXPECT_EQ(progress.m_Inventory[11].m_nItem, 0);
    EXPECT_EQ(progress.m_nLastSlot, 98);
    // Only item 0 is left, so the inventory shrinks to one slot and the shop good goes.
    ItemTable.resize(1);
    progress.m_nLastSlot = -3;
    progress.Normalize();
    EXPECT_EQ(progress.m_Inventory.size(), 1u);
    EXPECT_TRUE(progress.m_ShopGoods.empty());  // item 3 is no longer in the table
    EXPECT_EQ(progress.m_nLastSlot, 0);
}

// A save made before the author removed items or shrank the world map: what it
// names that the game no longer has is repaired, the rest is kept.
TEST_F(ProgressRecordTest, SaveNamingWhatTheGameLacksIsRepairedOnLoad) {
    struct Case {
        int32_t worldX, worldY, prevX, inventoryItem;
        std::vector<int32_t> shopItems;
        int32_t wantX, wantY, wantPrevX, wantInventoryItem, wantInventoryCount;
        std::vector<int32_t> wantShop;
    };
    // The first row is in order and must load unchanged. Each later row breaks one or two things:
    // the world position falls back to the start (9, 7) on the bad axis only, and the previous X
    // takes the cursor's X, here 3. With ten items, number 10 is the first invalid one: the
    // inventory slot loses its count along with its item, and {10, 3, -1, 2} leaves the shop with
    // {3, 2} in the same order.
    const Case cases[] = {
        {3, 4, 2, 4, {3}, 3, 4, 2, 4, 2, {3}},
        {-1, 4, 2, 4, {3}, 9, 4, 2, 4, 2, {3}},  // below the map: the start
        {3, -5, 2, 4, {3}, 3, 7, 2, 4, 2, {3}},
        {3, 4, -2, 4, {3}, 3, 4, 3, 4, 2, {3}},  // the cell before: the cursor's
        {3, 4, 20, 4, {3}, 3, 4, 3, 4, 2, {3}},
        {3, 4, 2, 10, {10, 3, -1, 2}, 3, 4, 2, 0, 0, {3, 2}},
        {3, 4, 2, -7, {}, 3, 4, 2, 0, 0, {}},
    };
    for (const Case& c : cases) {
        ProgressSpec spec;
        spec.worldX = c.worldX;
        spec.worldY = c.worldY;
        spec.prevX = c.prevX;
        spec.inventoryItem = c.inventoryItem;
        spec.shopItems = c.shopItems;
        ProgressRecord progress;
        ASSERT_TRUE(LoadBytes(progress, ProgressFile(spec).bytes)) << c.inventoryItem;
        EXPECT_EQ(progress.m_nWorldX, c.wantX) << c.worldX;
        EXPECT_EQ(progress.m_nWorldY, c.wantY) << c.worldY;
        EXPECT_EQ(progress.m_nPrevWorldX, c.wantPrevX) << c.prevX;
        EXPECT_EQ(progress.m_Inventory.at(0).m_nItem, c.wantInventoryItem) << c.inventoryItem;
        EXPECT_EQ(progress.m_Inventory.at(0).m_nCount, c.wantInventoryCount) << c.inventoryItem;
        std::vector<int32_t> shop;
        for (const ItemSlot& good : progress.m_ShopGoods) shop.push_back(good.m_nItem);
        EXPECT_EQ(shop, c.wantShop) << c.inventoryItem;
        // Repairs must not spill over into values that were in order.
        EXPECT_EQ(progress.m_nMoney, 1234);
        EXPECT_EQ(progress.m_Variables.at(1), 42);
    }
}

TEST_F(ProgressRecordTest, DamagedFormsFail) {
    const std::string bytes = ProgressFile({}).bytes;
    // The step of 37 is one more than a multiple of 4, so the cuts drift through the offsets
    // within a four-byte number and do not keep hitting the same boundary.
    for (size_t cut = 4; cut < bytes.size(); cut += 37) {
        ProgressRecord progress;
        EXPECT_FALSE(LoadBytes(progress, bytes.substr(0, cut))) << cut;
    }
}

TEST_F(ProgressRecordTest, HireReviveAndFallen) {
    Progress.InitHireList();
    ASSERT_EQ(Progress.m_HireList.size(), 3u);  // entry 0 is empty
    // The table entry is renamed after the hire list was made from it, so the list's own copy and
    // a fresh copy can be told apart by name.
    FriendTable[2].m_strName = "fresh";
    Progress.m_HireList[0].m_bStaysInHireList = 0;
    Progress.m_HireList[1].m_bStaysInHireList = 1;
    Progress.m_HireList[1].m_strName = "used";

    // A candidate that stays is copied to the first free party slot, and its place in the list is
    // filled anew from the friend table: "used" gives way to "fresh". One that does not stay is
    // removed, so the list drops from 3 to 2 and the entries behind it move up.
    EXPECT_EQ(Progress.Hire(&Progress.m_HireList[1]), 1);
    EXPECT_EQ(PartyRoster[0].m_nId, 2);
    ASSERT_EQ(Progress.m_HireList.size(), 3u);
    EXPECT_EQ(Progress.m_HireList[1].m_strName, "fresh");
    EXPECT_EQ(Progress.Hire(&Progress.m_HireList[0]), 1);
    EXPECT_EQ(PartyRoster[1].m_nId, 1);
    EXPECT_EQ(Progress.m_HireList.size(), 2u);
    EXPECT_EQ(Progress.Hire(nullptr), 0);

    PartyRoster[0].m_bDown = 1;
    // The fallen list holds its own copy, so the party slot can be cleared right after.
    EXPECT_EQ(Progress.AddFallen(&PartyRoster[0]), 1);
    PartyRoster[0] = ClearedFriendRecord();
    ASSERT_EQ(Progress.m_FallenList.size(), 1u);
    EXPECT_EQ(Progress.AddFallen(&PartyRoster[5]), 0);  // empty slot
    // Reviving uses the first free party slot, which is the one just cleared, takes the unit off
    // the fallen list and resets its down mark.
    EXPECT_EQ(Progress.Revive(&Progress.m_FallenList[0]), 1);
    EXPECT_EQ(PartyRoster[0].m_nId, 2);
    EXPECT_EQ(PartyRoster[0].m_bDown, 0);
    EXPECT_TRUE(Progress.m_FallenList.empty());

    // A full party refuses everything and changes nothing.
    for (FriendRecord& slot : PartyRoster) slot.m_nClass = 1;
    EXPECT_EQ(FirstEmptyPartySlot(), -1);
    EXPECT_EQ(AddUnitToRoster(FriendTable[1]), 0);
    EXPECT_EQ(Progress.Hire(&Progress.m_HireList[0]), 0);
    EXPECT_EQ(Progress.m_HireList.size(), 2u);
    EXPECT_EQ(Progress.AddHireCandidate(FriendTable[0]), 0);
}

TEST_F(ProgressRecordTest, ShopGoodsRoundsMusicAndEntries) {
    ItemTable[3].m_nMaxStack = 20;
    // The count passed in does not matter: the good is stocked at the item's stack limit, 99 for
    // item 5 and 20 for item 3. A second good with the same item is refused.
    EXPECT_EQ(Progress.AddShopGood(ItemSlot(5, 1)), 1);
    EXPECT_EQ(Progress.AddShopGood(ItemSlot(3, 1)), 1);
    EXPECT_EQ(Progress.AddShopGood(ItemSlot(5, 1)), 0);
    ASSERT_EQ(Progress.m_ShopGoods.size(), 2u);
    EXPECT_EQ(Progress.m_ShopGoods[0].m_nCount, 99);
    EXPECT_EQ(Progress.m_ShopGoods[1].m_nCount, 20);
    Progress.SortShopGoods();
    EXPECT_EQ(Progress.m_ShopGoods[0].m_nItem, 3);

    Progress.SetBgmName("a.mid", 2);
    // Index 4 is one past the last of the four names.
    Progress.SetBgmName("b.mid", 4);
    EXPECT_EQ(Progress.m_BgmNames[2], "a.mid");
    const std::string defaults[4] = {"1", "2", "3", "4"};
    Progress.ResetBgmNames(defaults);
    EXPECT_EQ(Progress.m_BgmNames[3], "4");

    Progress.m_ClearedFlags[7] = 1;
    Progress.m_Variables[3] = 11;
    Progress.m_nWorldX = 2;
    // A new round clears the stage flags except flag 0, which is set, and puts the cursor back at
    // the start. The variables carry over, so 11 is still there for the entry cases below.
    Progress.StartNextRound();
    EXPECT_EQ(Progress.m_nRound, 1);
    EXPECT_EQ(Progress.m_ClearedFlags[7], 0);
    EXPECT_EQ(Progress.m_ClearedFlags[0], 1);
    EXPECT_EQ(Progress.m_Variables[3], 11);
    EXPECT_EQ(Progress.m_nWorldX, 9);

    struct Case {
        int32_t required, varIndex, varValue, compare;
        bool active;
    };
    // This has to come after StartNextRound, which would clear the flag again.
    Progress.m_ClearedFlags[4] = 1;
    // Both the required stage's flag and the variable's comparison must hold. Variable 3 is 11:
    // compare 0 accepts it against 11, compare 1 does not, and compare 4 accepts it against 10.
    // Stage 1000 and the variables 256 and -1 lie just outside their lists and make an entry
    // inactive.
    const Case cases[] = {
        {0, 0, 0, 0, true},     {4, 0, 0, 0, true},    {5, 0, 0, 0, false},
        {0, 3, 11, 0, true},    {0, 3, 11, 1, false},  {4, 3, 10, 4, true},
        {1000, 0, 0, 0, false}, {0, 256, 0, 1, false}, {0, -1, 0, 1, false},
    };
    for (const Case& c : cases) {
        StageEntry entry;
        entry.m_nRequiredStage = c.required;
        entry.m_nVarIndex = c.varIndex;
        entry.m_nVarValue = c.varValue;
        entry.m_nVarCompare = c.compare;
        EXPECT_EQ(Progress.IsEntryActive(entry), c.active) << c.required << " " << c.varIndex;
    }
}

}  // namespace
