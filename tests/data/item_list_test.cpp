// Item lists, prices, equipment and the other small unit operations.
#include "data_test_support.h"

#include "data/camp_prices.h"
#include "data/item_list.h"
#include "foundation/random.h"

#include <array>
#include <utility>
#include <vector>

namespace {

class ItemListTest : public DatabaseTest {};

// Each row gives the list before, one AddItem call with its result, and the list after.
TEST_F(ItemListTest, AddItemKeepsCountsWithinTheStack) {
    struct Case {
        std::vector<std::pair<int, int>> before;
        int item, delta, result;
        std::vector<std::pair<int, int>> after;
    };
    ItemTable[4].m_nMaxStack = 0;  // treated as a stack of one
    // In the first row 97 + 5 is cut to 99 and still returns 1, so the surplus is lost without a
    // failure. In the second, 2 - 3 drops below zero and clears the slot to item 0, count 0. A new
    // item takes a free slot. Removing an absent item or adding item 0 returns 0 and leaves the
    // list alone.
    const Case cases[] = {
        {{{1, 97}}, 1, 5, 1, {{1, 99}}},
        {{{1, 2}, {0, 0}}, 1, -3, 1, {{0, 0}, {0, 0}}},
        {{{0, 0}, {2, 1}}, 3, 4, 1, {{3, 4}, {2, 1}}},
        {{{2, 1}, {0, 1}}, 3, 4, 0, {{2, 1}, {0, 1}}},  // no slot is item 0 and count 0
        {{{2, 1}}, 3, -1, 0, {{2, 1}}},
        {{{2, 1}}, 0, 1, 0, {{2, 1}}},
        {{{2, 1}}, 2, 0, 1, {{2, 1}}},
        {{{0, 0}}, 4, 3, 1, {{4, 1}}},
    };
    for (const Case& c : cases) {
        CheckedVector<ItemSlot> list;
        for (auto [item, count] : c.before) list.push_back(ItemSlot(item, count));
        EXPECT_EQ(AddItem(list, c.item, c.delta), c.result) << c.item << " " << c.delta;
        ASSERT_EQ(list.size(), c.after.size());
        for (size_t i = 0; i < list.size(); ++i) {
            EXPECT_EQ(list[i].m_nItem, c.after[i].first) << c.item << " " << c.delta;
            EXPECT_EQ(list[i].m_nCount, c.after[i].second) << c.item << " " << c.delta;
        }
    }
}

TEST_F(ItemListTest, FindCountAndFilter) {
    CheckedVector<ItemSlot> list = {ItemSlot(4, 2), ItemSlot(1, 3), ItemSlot(0, 0), ItemSlot(3, 1)};
    // The result is a slot index, with -1 for an absent item.
    EXPECT_EQ(FindItemSlot(list, 3), 3);
    EXPECT_EQ(FindItemSlot(list, 2), -1);
    EXPECT_EQ(CountItem(list, 1), 3);
    EXPECT_EQ(CountItem(list, 2), 0);
    // Having no item of the kind gives 0 here, unlike the -1 of FindItemSlot.
    EXPECT_EQ(FindItemOfKind(list, kItemWeapon), 1);
    EXPECT_EQ(FindItemOfKind(list, kItemTreasure), 0);
    // The stale entry shows that the filter replaces the output list instead of appending to it.
    CheckedVector<ItemSlot> filtered = {ItemSlot(9, 9)};
    // With true, a row for item 0 follows the matches. It comes after item 3 although the empty
    // slot precedes that item in the list.
    FilterItemsByKind(list, filtered, kItemEquipment, true);
    ASSERT_EQ(filtered.size(), 2u);
    EXPECT_EQ(filtered[0].m_nItem, 3);
    EXPECT_EQ(filtered[1].m_nItem, 0);
    FilterItemsByKind(list, filtered, kItemWeapon, false);
    ASSERT_EQ(filtered.size(), 1u);
    EXPECT_EQ(filtered[0].m_nCount, 3);
}

TEST_F(ItemListTest, PricesAndTargetSides) {
    SystemData.m_nSellRate = 50;
    // Halves round up: 125 at 50 percent is 62.5 and sells for 63, and 1 sells for 1, not 0.
    for (auto [price, sell] : {std::pair{125, 63}, std::pair{1, 1}, std::pair{100, 50}}) {
        ItemTable[1].m_nPrice = price;
        EXPECT_EQ(ItemTable[1].SellPrice(), sell) << price;
    }
    SystemData.m_nHireBase = 100;
    SystemData.m_nHirePerLevel = 50;
    SystemData.m_nReviveBase = 10;
    SystemData.m_nRevivePerLevel = 2;
    SystemData.m_nReleaseBase = 5;
    SystemData.m_nReleasePerLevel = 1;
    FriendRecord unit;
    // Each price is base plus level times rate: 100 + 5 * 50 = 350, 10 + 5 * 2 = 20 and 5 + 5 * 1
    // = 10.
    unit.m_nLevel = 5;
    EXPECT_EQ(HirePrice(unit), 350);
    EXPECT_EQ(RevivePrice(unit), 20);
    EXPECT_EQ(ReleasePrice(unit), 10);
    unit.m_bNoRelease = 1;
    EXPECT_EQ(ReleasePrice(unit), 0);
    // Class 0 marks an empty unit, which costs nothing whatever its level.
    unit.m_nClass = 0;
    EXPECT_EQ(HirePrice(unit), 0);
    EXPECT_EQ(RevivePrice(unit), 0);

    std::array<FriendRecord, 64> party;
    // A new FriendRecord does not count as empty, so the class is cleared in every slot first.
    for (FriendRecord& slot : party) slot.m_nClass = 0;
    party[0].m_nClass = party[10].m_nClass = party[63].m_nClass = 2;
    EXPECT_EQ(CountOccupiedUnits(party), 3);

    SkillRecord skill;
    // Target 0 keeps the user's side and 1 flips it; 2 and 3 return their own number, and 4 gives
    // 0, for either user.
    const int sides[5][2] = {{0, 1}, {1, 0}, {2, 2}, {3, 3}, {0, 0}};  // for users on side 0 and 1
    for (int target = 0; target < 5; ++target) {
        skill.m_nTarget = target;
        EXPECT_EQ(skill.TargetSide(0), sides[target][0]) << target;
        EXPECT_EQ(skill.TargetSide(1), sides[target][1]) << target;
    }
    EXPECT_EQ(ItemTable[4].TargetSide(1), 1);
    EXPECT_EQ(ItemTable[4].TargetSide(0), 0);
}

TEST_F(ItemListTest, EquipmentMovesItemsThroughTheInventory) {
    FriendRecord unit;
    for (StatEntry& stat : unit.m_Stats) stat.m_nBase = 30;
    // m_nValue is derived from m_nBase, so the totals must be recomputed after the bases are set.
    unit.RecomputeTotals();
    inventory_[0] = ItemSlot(1, 2);
    inventory_[1] = ItemSlot(2, 1);
    inventory_[2] = ItemSlot(3, 1);
    EXPECT_EQ(unit.GetHitRate(), 90);

    EXPECT_EQ(unit.Equip(0, inventory_[0]), 1);
    EXPECT_EQ(CountItem(inventory_, 1), 1);
    EXPECT_EQ(unit.m_Stats[2].m_nValue, 35);
    EXPECT_EQ(unit.GetHitRate(), 80);

    // Sword 1 goes back to its stack, making 2 again. The bonus is taken from the base, 30 plus 50
    // percent = 45, not from the 35 that sword 1 gave.
    EXPECT_EQ(unit.Equip(0, inventory_[1]), 1);  // the percent weapon replaces the other
    EXPECT_EQ(CountItem(inventory_, 1), 2);
    EXPECT_EQ(CountItem(inventory_, 2), 0);
    EXPECT_EQ(unit.m_Stats[2].m_nValue, 45);

    EXPECT_EQ(unit.Equip(1, inventory_[2]), 1);
    EXPECT_EQ(unit.m_Stats[3].m_nValue, 37);
    EXPECT_EQ(unit.m_Equip[1].m_nCount, 1);

    // A full stack of the item that would come back refuses the change.
    AddItem(inventory_, 2, 99);
    EXPECT_EQ(unit.Equip(0, inventory_[0]), 0);
    EXPECT_EQ(unit.Unequip(0), 0);
    EXPECT_EQ(unit.m_Equip[0].m_nItem, 2);

    // Weapon 2 still has no room and stays on, but that refusal does not stop slot 1 from being
    // emptied.
    unit.UnequipAll();
    EXPECT_EQ(unit.m_Equip[0].m_nItem, 2);
    EXPECT_EQ(unit.m_Equip[1].m_nItem, 0);
    EXPECT_EQ(CountItem(inventory_, 3), 1);
    EXPECT_EQ(unit.m_Stats[3].m_nValue, 30);
    EXPECT_EQ(unit.Equip(2, inventory_[0]), 0);
}

TEST_F(ItemListTest, EquipWithoutRoomForTheOldItemKeepsIt) {
    // The unit wears sword 1; the inventory holds no sword 1 and, but for the
    // first case, has no free entry.
    struct Case {
        // The old weapon needs its place before the new one leaves. In the first case sword 1
        // lands in the second entry, not in the one weapon 2 vacates; in the second case that
        // vacated entry does not count as room, so the change is refused.
        std::vector<ItemSlot> inventory;
        ItemSlot entry;  // the candidate: weapon 2 or the take-off row
        int result;
        int equipped;
        std::vector<std::pair<int, int>> inventoryAfter;
    } cases[] = {
        {{{2, 1}, {0, 0}}, {2, 1}, 1, 2, {{0, 0}, {1, 1}}},
        {{{2, 1}, {3, 1}}, {2, 1}, 0, 1, {{2, 1}, {3, 1}}},
        {{{2, 1}, {3, 1}}, {0, 0}, 0, 1, {{2, 1}, {3, 1}}},
        // An entry that names no item but keeps a count is not free.
        {{{2, 1}, {0, 4}}, {2, 1}, 0, 1, {{2, 1}, {0, 4}}},
    };
    for (const Case& c : cases) {
        // Replaces the fixture's eight free slots, so each case alone decides how much room there
        // is.
        inventory_.assign(c.inventory.begin(), c.inventory.end());
        FriendRecord unit;
        for (StatEntry& stat : unit.m_Stats) stat.m_nBase = 30;
        // Put on directly, without Equip, so the inventory stays as the case lists it.
        unit.m_Equip[0] = ItemSlot(1, 1);
        unit.RecomputeTotals();
        EXPECT_EQ(unit.Equip(0, c.entry), c.result) << c.entry.m_nItem;
        EXPECT_EQ(unit.m_Equip[0].m_nItem, c.equipped);
        // The stat must agree with the weapon worn, also after a refusal: 30 + 5 with sword 1, 45
        // with weapon 2.
        EXPECT_EQ(unit.m_Stats[2].m_nValue, c.equipped == 1 ? 35 : 45);
        std::vector<std::pair<int, int>> after;
        for (const ItemSlot& slot : inventory_) after.emplace_back(slot.m_nItem, slot.m_nCount);
        EXPECT_EQ(after, c.inventoryAfter);
    }
}

TEST_F(ItemListTest, RecoveryAndStageFlags) {
    FriendRecord unit;
    unit.m_Stats[0].m_nBase = 40;
    unit.m_Stats[0].m_nValue = 3;
    unit.m_bDown = unit.m_bDeployed = unit.m_bActed = 1;
    // Recovery refills the value from 3 to the base of 40 and clears the deployed and acted flags.
    // The down flag stays until m_bFallenReturn is set.
    unit.RecoverAfterStage();
    EXPECT_EQ(unit.m_Stats[0].m_nValue, 40);
    EXPECT_EQ(unit.m_bDown, 1);
    EXPECT_EQ(unit.m_bDeployed + unit.m_bActed, 0);
    SystemData.m_bFallenReturn = 1;
    unit.RecoverAfterStage();
    EXPECT_EQ(unit.m_bDown, 0);
}

class RandomNameTest : public DatabaseTest {
protected:
    // Writes the name file into the temporary folder and seeds the generator, so the same file
    // gives the same pick. The unit starts as "kept" to show whether a failed pick leaves the name
    // alone.
    std::string Pick(const std::string& file, int* result) {
        folder_.WriteFile("data\\RandomName.txt", file);
        FriendRecord unit;
        unit.m_strName = "kept";
        SRand(3);
        *result = unit.PickRandomName();
        return unit.m_strName;
    }
    TempGameFolder folder_;
};

TEST_F(RandomNameTest, PicksACountedLine) {
    struct Case {
        std::string file;
        std::string name;
        int result;
    };
    // Repeats the seed used in Pick and draws once, to predict which of the two lines in the first
    // case is chosen.
    SRand(3);
    const int pick = Rand() % 2;
    // One Shift-JIS character of two bytes.
    const std::string sjisA = "\x82\xa0";
    // Names are cut at 16 bytes: 15 letters plus a two-byte character would make 17, so the
    // character is dropped whole, while 14 plus 2 just fits. A line counts by its newline, so text
    // without one gives no name. The NUL cases pass a length because a plain literal would end at
    // the NUL.
    const Case cases[] = {
        {"Alpha\r\nBeta\r\n", pick == 0 ? "Alpha" : "Beta", 1},
        {"\nSolo\n", "Solo", 1},
        // Only the first character is skipped: a second newline or NUL ends the name.
        {"\n\nSolo\n", "", 1},
        {std::string("\0\0Solo\n", 7), "", 1},
        {std::string("\0Solo\n", 6), "Solo", 1},
        {"ABCDEFGHIJKLMNOPQRS\n", "ABCDEFGHIJKLMNOP", 1},
        {"ABCDEFGHIJKLMNO" + sjisA + "\n", "ABCDEFGHIJKLMNO", 1},  // never half a character
        {"ABCDEFGHIJKLMN" + sjisA + "Z\n", "ABCDEFGHIJKLMN" + sjisA, 1},
        {"Last line without newline", "kept", 0},
        {"", "kept", 0},
    };
    for (const Case& c : cases) {
        int result = -1;
        // Pick fills result, so this check must run before the next one.
        EXPECT_EQ(Pick(c.file, &result), c.name) << c.file;
        EXPECT_EQ(result, c.result) << c.file;
    }
}

// No name file is written here, so the pick returns 0, just as for an empty file.
TEST_F(RandomNameTest, MissingFileKeepsTheName) {
    FriendRecord unit;
    unit.m_strName = "kept";
    EXPECT_EQ(unit.PickRandomName(), 0);
    EXPECT_EQ(unit.m_strName, "kept");
}

}  // namespace
