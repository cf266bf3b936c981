/*
 * Plays the camp screens through key presses and checks the state they leave in the scene, the
 * party, the inventory and the money. In m_nState, 1 is the main menu and command + 2 is the
 * screen of a command; m_nSubStep is the step inside that screen. Sounds serve as evidence of the
 * outcome: 0 goes with a cursor move, 1 with an accepted key, 3 with a refusal and 7 with a
 * completed hire, revival, release or save. Reading the sounds also empties the record, so a bare
 * Sounds() call before a key limits the next check to that key.
 */
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "camp_fixture.h"
#include "data/database_tables.h"
#include "data/progress_record.h"
#include "data/save_slots.h"
#include "data/system_record.h"
#include "foundation/data_file.h"
#include "foundation/sjis_literal.h"
#include "media/ui/cursor_stack.h"
#include "platform/message_box.h"
#include "platform/window_mailbox.h"
#include "scenes/framework/scene_manager.h"

namespace {

using Sounds = std::vector<int>;

// The inventory as {item, count} pairs.
std::vector<std::pair<int, int>> InventoryEntries() {
    // Empty entries are included and the order is kept, so comparing two results also notices an
    // item that moved to another entry.
    std::vector<std::pair<int, int>> entries;
    for (const ItemSlot& entry : Progress.m_Inventory) entries.emplace_back(entry.m_nItem, entry.m_nCount);
    return entries;
}

}  // namespace

// The first case shows the fallback: with no switch on, the menu still offers the status command,
// so it is never empty there.
TEST_F(CampTest, MenuListsTheCommandsSwitchedOnInOrder) {
    struct Case {
        std::vector<int> on;
        std::vector<int> expected;
    } cases[] = {
        {{}, {kCampStatus}},
        {{kCampEquipment, kCampShop, kCampSortie}, {kCampEquipment, kCampShop, kCampSortie}},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    };
    for (const Case& c : cases) {
        SystemData.m_CampMenu.assign(kCampCommandCount, MenuFlag(0));
        for (int n : c.on) SystemData.m_CampMenu[static_cast<size_t>(n)].m_bOn = 1;
        scene_->BuildCommandList();
        std::vector<int> shown(scene_->m_Commands, scene_->m_Commands + scene_->m_nCommands);
        EXPECT_EQ(shown, c.expected);
    }
    // A short switch list offers what it holds.
    SystemData.m_CampMenu.assign(2, MenuFlag(1));
    // Two switches stand for commands 0 and 1; the commands beyond the end of the list count as
    // switched off.
    scene_->BuildCommandList();
    EXPECT_EQ(scene_->m_nCommands, 2);
}

// Only two commands are on, so the row and the command number differ: row 1 has to be translated
// through the command list to reach the items.
TEST_F(CampTest, MenuRowLeadsToItsCommandAndCancelToTheWorldMap) {
    SystemData.m_CampMenu.assign(kCampCommandCount, MenuFlag(0));
    SystemData.m_CampMenu[kCampLeader].m_bOn = 1;
    SystemData.m_CampMenu[kCampItems].m_bOn = 1;
    scene_->BuildCommandList();
    Frame(0, kDown);
    Frame(kDecide);
    EXPECT_EQ(scene_->m_nState, kCampItems + 2);
    EXPECT_EQ(MenuCursor.Depth(), 2);
    EXPECT_EQ(Sounds(), (std::vector<int>{0, 1}));

    Frame(kCancel);  // back from the items
    EXPECT_EQ(scene_->m_nState, 1);
    EXPECT_EQ(MenuCursor.Depth(), 1);
    EXPECT_EQ(MenuCursor.m_pCurrent->nRow, 1);  // the menu keeps its row
    // Cancel in the main menu takes the route of the sortie command, although that command is
    // switched off here. The scene change itself follows one frame later, which is why an empty
    // frame comes next.
    Frame(kCancel);
    EXPECT_EQ(scene_->m_nState, kCampSortie + 2);
    Frame(0);
    EXPECT_EQ(SceneMgr.m_nNextScene, kWorldMapScene);
    EXPECT_EQ(scene_->m_nState, 14);
}

TEST_F(CampTest, HireAndReviveNeedCandidates) {
    for (int command : {kCampHire, kCampRevive}) {
        // All commands are on, so row command - 1 is the row just above. Down and decide then
        // arrive in one frame: the cursor moves first and decide applies to the command's own row.
        MenuCursor.m_pCurrent->nRow = command - 1;
        Frame(kDecide, kDown);
        EXPECT_EQ(scene_->m_nState, 1);
        EXPECT_EQ(Sounds(), (std::vector<int>{0, 3}));
    }
}

// Each exchange takes two decides, one per cell. What the second one does depends on the pair:
// different cells exchange, the same occupied cell opens the skills, and the same empty cell is
// refused.
TEST_F(CampTest, StatusExchangesCellsAndOpensTheSkillsOfOneUnit) {
    OpenCommand(kCampStatus);
    // Slot 0 with the empty slot 9: the unit moves, the cursor stays on 9.
    Frame(kDecide);
    // Cells are numbered row by row, eight to a row, so column 1 of row 1 is cell 9.
    MoveToCell(1, 1);
    Frame(kDecide);
    EXPECT_EQ(PartyRoster[0].m_nClass, 0);
    EXPECT_EQ(PartyRoster[9].m_strName, "A");
    EXPECT_EQ(PartyGridIndex(*MenuCursor.m_pCurrent), 9);
    EXPECT_EQ(scene_->m_nSubStep, 1);

    // Two units exchange: A on 9 with B on 1.
    Frame(kDecide);
    // One row up from cell 9 is cell 1, where B stands.
    Frame(0, kUp);
    Frame(kDecide);
    EXPECT_EQ(PartyRoster[0].m_nClass, 0);
    EXPECT_EQ(PartyRoster[1].m_strName, "A");
    EXPECT_EQ(PartyRoster[9].m_strName, "B");

    // The same empty cell twice: refused.
    Frame(0, kLeft);
    Sounds();
    Frame(kDecide);
    Frame(kDecide);
    EXPECT_EQ(Sounds(), (std::vector<int>{1, 3}));
    EXPECT_EQ(scene_->m_nSubStep, 1);
    EXPECT_EQ(MenuCursor.Depth(), 2);

    // The same occupied cell twice: its skills; two rows exchange.
    Frame(0, kRight);
    Frame(kDecide);
    Frame(kDecide);
    EXPECT_EQ(scene_->m_nSubStep, 3);
    EXPECT_EQ(scene_->m_pUnit, &PartyRoster[1]);
    // Takes up row 0 with skill 1; the decide on row 1 then exchanges it with skill 2.
    Frame(kDecide);
    Frame(0, kDown);
    Frame(kDecide);
    EXPECT_EQ(PartyRoster[1].m_Skills[0].m_nSkill, 2);
    EXPECT_EQ(PartyRoster[1].m_Skills[1].m_nSkill, 1);
    EXPECT_EQ(scene_->m_nSubStep, 3);
    // Cancel leads from the skills straight back to choosing a first cell, with the cursor depth
    // it had before they were opened.
    Frame(kCancel);
    EXPECT_EQ(scene_->m_nSubStep, 1);
    EXPECT_EQ(MenuCursor.Depth(), 2);
    Frame(kCancel);
    EXPECT_EQ(scene_->m_nState, 1);
}

// Follows items both ways. Putting one on takes it out of the inventory count and taking it off
// puts it back, so the sword count goes from 2 to 1 and back to 2.
TEST_F(CampTest, EquipmentMovesItemsBetweenInventoryAndUnit) {
    Progress.AddItem(1, 2);
    Progress.AddItem(2, 1);
    OpenCommand(kCampEquipment);
    MoveToCell(2, 0);
    Frame(kDecide);  // an empty cell
    EXPECT_EQ(Sounds(), (std::vector<int>{3}));
    Frame(0, kLeft);
    Frame(0, kLeft);
    Frame(kDecide);
    EXPECT_EQ(scene_->m_nSubStep, 2);

    Frame(kDecide);  // the weapon slot: the swords and the take-off row
    ASSERT_EQ(scene_->m_Candidates.size(), 2u);
    EXPECT_EQ(scene_->m_Candidates[0].m_nItem, 1);
    // Item 0 marks the take-off row, which comes after the items that fit the slot.
    EXPECT_EQ(scene_->m_Candidates[1].m_nItem, 0);
    Sounds();
    Frame(kDecide);
    EXPECT_EQ(Sounds(), (std::vector<int>{4}));
    EXPECT_EQ(PartyRoster[0].m_Equip[0].m_nItem, 1);
    EXPECT_EQ(Progress.CountItem(1), 1);
    EXPECT_EQ(scene_->m_nSubStep, 2);

    // Held third button: the first frame takes the sword off, the next finds nothing.
    Frame(kThird);
    EXPECT_EQ(Sounds(), (std::vector<int>{1}));
    EXPECT_EQ(PartyRoster[0].m_Equip[0].m_nItem, 0);
    EXPECT_EQ(Progress.CountItem(1), 2);
    Frame(kThird);
    EXPECT_EQ(Sounds(), (std::vector<int>{3}));

    // Other equipment, then its take-off row.
    Frame(0, kDown);
    Frame(kDecide);
    Frame(kDecide);
    EXPECT_EQ(PartyRoster[0].m_Equip[1].m_nItem, 2);
    EXPECT_EQ(Progress.CountItem(2), 0);
    Frame(kDecide);
    Frame(0, kDown);
    Frame(kDecide);
    EXPECT_EQ(PartyRoster[0].m_Equip[1].m_nItem, 0);
    EXPECT_EQ(Progress.CountItem(2), 1);
}

TEST_F(CampTest, EquipmentThatCannotGoBackStaysOnWithTheErrorSound) {
    // The sword is worn and no inventory entry is free for it: the take-off row
    // is refused and nothing is lost.
    Progress.AddItem(1, 1);
    // Equipping takes the sword out of the inventory, so the loop below has to fill the entry this
    // frees as well.
    ASSERT_EQ(PartyRoster[0].Equip(0, ItemSlot(1, 1)), 1);
    for (ItemSlot& entry : Progress.m_Inventory)
        if (entry.m_nItem == 0) entry = ItemSlot(3, 1);
    const auto before = InventoryEntries();
    // Read while the sword is worn, so a refused removal that still changed the unit's stats would
    // show up as a difference.
    const int attack = PartyRoster[0].m_Stats[2].m_nValue;
    OpenCommand(kCampEquipment);
    Frame(kDecide);
    Frame(kDecide);  // the weapon slot: only the take-off row
    ASSERT_EQ(scene_->m_Candidates.size(), 1u);
    Sounds();
    Frame(kDecide);
    EXPECT_EQ(Sounds(), (std::vector<int>{3}));
    // After the refusal the list stays open, whereas a successful change returns to step 2.
    EXPECT_EQ(scene_->m_nSubStep, 3);
    EXPECT_EQ(PartyRoster[0].m_Equip[0].m_nItem, 1);
    EXPECT_EQ(PartyRoster[0].m_Stats[2].m_nValue, attack);
    EXPECT_EQ(InventoryEntries(), before);
}

// Choosing a leader has to clear the old mark as well as set the new one, so both slots are
// checked. An empty cell is refused, leaves the screen open and keeps the present leader.
TEST_F(CampTest, LeaderIsOneOccupiedSlot) {
    PartyRoster[0].m_bLeader = 1;
    OpenCommand(kCampLeader);
    Frame(0, kRight);
    Frame(kDecide);
    EXPECT_EQ(scene_->m_nState, 1);
    EXPECT_EQ(PartyRoster[0].m_bLeader, 0);
    EXPECT_EQ(PartyRoster[1].m_bLeader, 1);
    EXPECT_EQ(Sounds(), (std::vector<int>{0, 1}));  // no cancel sound

    OpenCommand(kCampLeader);
    MoveToCell(3, 0);
    Frame(kDecide);
    EXPECT_EQ(Sounds(), (std::vector<int>{1, 3}));
    EXPECT_EQ(scene_->m_nState, kCampLeader + 2);
    EXPECT_EQ(PartyRoster[1].m_bLeader, 1);
}

// The candidate is level 2, so hiring costs 100 + 2 x 10 = 120: 500 leaves 380, 120 leaves 0, and
// 119 is one short. The revival costs 300 here. A refusal keeps both the money and the open
// window.
TEST_F(CampTest, HireAndReviveChargeTheirPrice) {
    SystemData.m_nHireBase = 100;
    SystemData.m_nHirePerLevel = 10;
    SystemData.m_nReviveBase = 300;
    struct Case {
        const char* name;
        bool revive;
        int money;
        bool partyFull;
        int moneyAfter;
        std::vector<int> sounds;
        bool joined;
    } cases[] = {
        {"hire", false, 500, false, 380, {7}, true},
        {"hire, exact money", false, 120, false, 0, {7}, true},
        {"hire, money short", false, 119, false, 119, {3}, false},
        {"hire, party full", false, 999999, true, 999999, {3}, false},
        {"revive", true, 300, false, 0, {7}, true},
        {"revive, money short", true, 299, false, 299, {3}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetProgress();
        Progress.m_Inventory.assign(6, ItemSlot());
        // With A in slot 0 and the other slots empty, a newcomer lands in slot 1, where the check
        // below looks for it.
        PartyRoster[0] = MakeUnit("A", 3);
        if (c.partyFull) PartyRoster.assign(kPartySize, MakeUnit("X", 1));
        FriendRecord candidate = MakeUnit("C", 2);
        (c.revive ? Progress.m_FallenList : Progress.m_HireList).push_back(candidate);
        Progress.m_nMoney = c.money;
        // A refused case ends with its window still open, so the cursor stack and the state are
        // put back to the main menu by hand.
        MenuCursor.Clear();
        scene_->m_nState = 1;
        OpenCommand(c.revive ? kCampRevive : kCampHire);
        Frame(kDecide);  // the candidate
        EXPECT_EQ(scene_->m_nSubStep, 2);
        // Row 0 of this window views the skills; the hire or revive row is the one below it.
        Frame(0, kDown);
        Sounds();
        Frame(kDecide);  // hire or revive
        EXPECT_EQ(Sounds(), c.sounds);
        EXPECT_EQ(Progress.m_nMoney, c.moneyAfter);
        const bool joined = !c.partyFull && PartyRoster[1].m_strName == "C";
        EXPECT_EQ(joined, c.joined);
        EXPECT_EQ(scene_->m_nSubStep, c.joined ? 1 : 2);
        if (!c.joined) continue;
        // The list is empty now: the menu refuses the command.
        EXPECT_TRUE((c.revive ? Progress.m_FallenList : Progress.m_HireList).empty());
        Frame(kDecide);  // no candidate under the cursor
        EXPECT_EQ(Sounds(), (std::vector<int>{3}));
        Frame(kCancel);
        Sounds();
        // The menu cursor is still on the same command, so this decide tries to open it again with
        // an empty list.
        Frame(kDecide);
        EXPECT_EQ(scene_->m_nState, 1);
        EXPECT_EQ(Sounds(), (std::vector<int>{3}));
    }
}

TEST_F(CampTest, HireCommandWindowViewsSkillsAndGoesBack) {
    Progress.m_HireList.push_back(MakeUnit("C", 2));
    Progress.m_HireList.push_back(MakeUnit("D", 2));
    OpenCommand(kCampHire);
    Frame(0, kDown);
    Frame(kDecide);
    // The scene points at the entry in the hire list itself, not at a copy of it.
    EXPECT_EQ(scene_->m_pUnit, &Progress.m_HireList[1]);
    Frame(kDecide);  // view skills
    EXPECT_EQ(scene_->m_nSubStep, 3);
    // Decide does nothing in this view, unlike the skills opened from the status screen, where it
    // picks a row to exchange.
    Frame(kDecide);
    EXPECT_EQ(scene_->m_nSubStep, 3);
    Frame(kCancel);
    EXPECT_EQ(scene_->m_nSubStep, 2);
    Frame(0, kUp);  // wraps to "もどる"
    Frame(kDecide);
    EXPECT_EQ(scene_->m_nSubStep, 1);
    EXPECT_EQ(Progress.m_HireList.size(), 2u);
    EXPECT_EQ(MenuCursor.Depth(), 2);
}

// A level 3 unit pays 50 + 3 x 10 = 80, so 10 becomes 90, while 999990 + 80 is held at 999999. The
// unit's equipment must fit back into the inventory first; otherwise the release is refused and
// neither money nor unit changes.
TEST_F(CampTest, ReleasePaysAndEmptiesTheSlot) {
    SystemData.m_nReleaseBase = 50;
    SystemData.m_nReleasePerLevel = 10;
    Progress.AddItem(1, 1);
    ASSERT_EQ(PartyRoster[0].Equip(0, ItemSlot(1, 1)), 1);
    // Taken after the sword was put on, so each case starts from an inventory without it.
    const CheckedVector<ItemSlot> inventory = Progress.m_Inventory;
    enum Fill { kRoom, kSwordStackFull, kNoFreeEntry };
    struct Case {
        int money;
        int noRelease;
        Fill fill;
        int moneyAfter;
        std::vector<int> sounds;
    } cases[] = {
        {10, 0, kRoom, 90, {7}},
        {999990, 0, kRoom, 999999, {7}},
        {10, 1, kRoom, 10, {3}},
        // Equipment that cannot go back refuses the release: nothing is lost.
        {10, 0, kSwordStackFull, 10, {3}},
        {10, 0, kNoFreeEntry, 10, {3}},
    };
    for (const Case& c : cases) {
        Progress.m_Inventory = inventory;
        // Five swords fill the stack to its limit. The sixth is refused although other entries are
        // empty, so an item does not spread over a second entry.
        if (c.fill == kSwordStackFull) Progress.AddItem(1, 5);
        if (c.fill == kNoFreeEntry)
            for (ItemSlot& entry : Progress.m_Inventory)
                if (entry.m_nItem == 0) entry = ItemSlot(3, 1);
        const auto before = InventoryEntries();
        // Works on a copy in slot 3, so that slot 0 keeps an equipped unit to copy from in the
        // next case. The leader mark is set to show that it does not prevent a release.
        FriendRecord unit = PartyRoster[0];
        unit.m_bNoRelease = c.noRelease;
        unit.m_bLeader = 1;
        PartyRoster[3] = unit;
        const int attack = PartyRoster[3].m_Stats[2].m_nValue;
        Progress.m_nMoney = c.money;
        const int swordsBefore = Progress.CountItem(1);
        MenuCursor.Clear();
        scene_->m_nState = 1;
        OpenCommand(kCampRelease);
        MoveToCell(3, 0);
        Frame(kDecide);
        EXPECT_EQ(MenuCursor.m_pCurrent->nRow, 1);  // starts on "もどる"
        Frame(0, kUp);
        Sounds();
        Frame(kDecide);
        EXPECT_EQ(Sounds(), c.sounds);
        EXPECT_EQ(Progress.m_nMoney, c.moneyAfter);
        if (c.sounds[0] == 3) {
            EXPECT_EQ(PartyRoster[3].m_nClass, 1);
            EXPECT_EQ(PartyRoster[3].m_Equip[0].m_nItem, 1);
            EXPECT_EQ(PartyRoster[3].m_Stats[2].m_nValue, attack);
            EXPECT_EQ(InventoryEntries(), before);
            EXPECT_EQ(scene_->m_nSubStep, 2);
        } else {
            EXPECT_EQ(PartyRoster[3].m_nClass, 0);
            EXPECT_EQ(Progress.CountItem(1), swordsBefore + 1);  // its sword came back
            EXPECT_EQ(scene_->m_nSubStep, 1);
        }
    }
}

// The whole entry moves, item and count together. The cursor stays on the second row of the
// exchange, so the two decides after it both fall on row 2 and leave the entry as it is.
TEST_F(CampTest, ItemsExchangeInventoryEntries) {
    Progress.m_Inventory[0] = ItemSlot(1, 2);
    Progress.m_Inventory[2] = ItemSlot(3, 7);
    OpenCommand(kCampItems);
    Frame(kDecide);
    Frame(0, kDown);
    Frame(0, kDown);
    Frame(kDecide);
    EXPECT_EQ(Progress.m_Inventory[0].m_nItem, 3);
    EXPECT_EQ(Progress.m_Inventory[0].m_nCount, 7);
    EXPECT_EQ(Progress.m_Inventory[2].m_nItem, 1);
    EXPECT_EQ(MenuCursor.m_pCurrent->nRow, 2);
    Frame(kDecide);
    Frame(kDecide);  // a row with itself
    EXPECT_EQ(Progress.m_Inventory[2].m_nItem, 1);
    EXPECT_EQ(scene_->m_nSubStep, 1);
}

// Up and down step by 1, left and right by 10. A step that would pass an end stops there (20 + 10
// gives 25, 5 - 10 gives 0); only a step from the end itself wraps (25 to 0, 0 to 25). With up and
// right together, up counts: 4 becomes 5.
TEST_F(CampTest, DifficultyStepsWrapAndCancelRestores) {
    SystemData.m_nMaxDifficulty = 25;
    // The last row: a stored value outside the range stays until a key brings it inside.
    struct Case {
        int from;
        uint16_t dir;
        int to;
    } cases[] = {
        {20, kRight, 25}, {25, kRight, 0}, {0, kLeft, 25},  {5, kLeft, 0}, {12, kLeft, 2},
        {25, kUp, 0},     {24, kUp, 25},   {0, kDown, 25},  {3, kDown, 2}, {4, kUp | kRight, 5},
        {30, 0, 30},      {-3, 0, -3},     {30, kDown, 25}, {-3, kUp, 0},
    };
    for (const Case& c : cases) {
        Progress.m_nDifficulty = c.from;
        MenuCursor.Clear();
        scene_->m_nState = 1;
        OpenCommand(kCampDifficulty);
        Frame(0, c.dir);
        EXPECT_EQ(Progress.m_nDifficulty, c.to) << c.from << " " << c.dir;
        Frame(kDecide);
        EXPECT_EQ(Progress.m_nDifficulty, c.to);
        EXPECT_EQ(scene_->m_nState, 1);
    }
    // 7 goes to 17 and then stops at 25. Cancel brings back the value from when the screen was
    // opened, not the one before the last step.
    Progress.m_nDifficulty = 7;
    OpenCommand(kCampDifficulty);
    Frame(0, kRight);
    Frame(0, kRight);
    EXPECT_EQ(Progress.m_nDifficulty, 25);
    Frame(kCancel);
    EXPECT_EQ(Progress.m_nDifficulty, 7);
    EXPECT_EQ(scene_->m_nState, 1);
}

TEST_F(CampTest, SaveWritesTheChosenSlotWithItsNumber) {
    // Made beforehand so that the save has a folder to write to.
    std::filesystem::create_directories(folder_.path() / "user_data");
    Progress.m_nMoney = 1234;
    Progress.m_nLastSlot = 2;
    OpenCommand(kCampSave);
    Frame(0);
    EXPECT_EQ(MenuCursor.m_pCurrent->nRow, 2);  // opens on the last slot
    Frame(0, kDown);
    Frame(kDecide);
    EXPECT_EQ(MenuCursor.m_pCurrent->nRow, 1);  // starts on "もどる"
    Frame(0, kUp);
    Sounds();
    Frame(kDecide);
    EXPECT_EQ(Sounds(), (std::vector<int>{7}));
    EXPECT_EQ(Progress.m_nLastSlot, 3);
    EXPECT_EQ(scene_->m_nSubStep, 1);

    // Both values are overwritten so that the checks after loading can only pass with what the
    // load brought back.
    Progress.m_nLastSlot = 0;
    Progress.m_nMoney = 0;
    ASSERT_EQ(LoadGame(3), 1);
    EXPECT_EQ(Progress.m_nLastSlot, 3);
    EXPECT_EQ(Progress.m_nMoney, 1234);
    EXPECT_EQ(SaveSlots[3].m_bPresent, 1);
}

TEST_F(CampTest, FailedSaveIsReportedAndKeepsTheOldFile) {
    // No user_data folder can be made: user_data is a file.
    folder_.Write("user_data", "x");
    std::vector<std::string> boxes;
    // The callback refers to the local list of texts, so it is removed again before that list goes
    // out of scope.
    platform::SetMessageBoxLog(
        [&](const std::string&, const std::string& text) { boxes.push_back(text); });
    OpenCommand(kCampSave);
    Frame(kDecide);
    Frame(0, kUp);
    Sounds();
    Frame(kDecide);
    platform::SetMessageBoxLog(nullptr);
    EXPECT_EQ(Sounds(), (std::vector<int>{3}));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(SjisLiteral("のセーブに失敗！")), std::string::npos);
    EXPECT_NE(boxes[0].find("SaveData01.dat"), std::string::npos);
    // The file that stands in the folder's place must come through the failed save unchanged.
    EXPECT_EQ(folder_.Read("user_data"), "x");
    // A failed save returns to the slot list just as a successful one does; the sound and the
    // message box tell them apart.
    EXPECT_EQ(scene_->m_nSubStep, 1);
}

TEST_F(CampTest, QuitClosesTheWindowOnlyOnItsFirstRow) {
    std::vector<uint32_t> posted;
    // Opened before any key so that messages posted by the scene are kept for reading. Both visits
    // to the quit screen are read together at the end, so a single WM_CLOSE also shows that the
    // first visit posted nothing.
    platform::OpenWindowMailbox([](const platform::Message&) { return intptr_t{0}; });
    OpenCommand(kCampQuit);
    Frame(kDecide);  // the cursor starts on "やっぱりやめる"
    EXPECT_EQ(scene_->m_nState, 1);
    OpenCommand(kCampQuit);
    Frame(0, kUp);
    Frame(kDecide);
    platform::Message msg;
    while (platform::PeekWindowMessage(msg, true)) posted.push_back(msg.message);
    platform::CloseWindowMailbox();
    EXPECT_EQ(posted, (std::vector<uint32_t>{platform::WM_CLOSE}));
    // The scene only posts the message and stays in the quit state.
    EXPECT_EQ(scene_->m_nState, kCampQuit + 2);
}
