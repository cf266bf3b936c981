/*
 * Builds a camp scene on a small database and party, then drives it one frame at a time through
 * the global input state. SetUp leaves the scene in its main menu; the helpers then set the keys,
 * run Update and collect the sounds. Tables, progress and the menu cursor are globals, so SetUp
 * prepares them again for each test.
 */
#include "camp_fixture.h"

#include "data/database_tables.h"
#include "data/item_record.h"
#include "data/progress_record.h"
#include "data/system_record.h"
#include "media/input/input_state.h"
#include "media/ui/cursor_stack.h"
#include "platform/window_mailbox.h"
#include "scenes/framework/scene_manager.h"

void CampTest::SetUp() {
    platform::ResetWindowMailbox();
    ResetDatabase();
    ResetProgress();
    SceneMgr.SetFrameRate(60);
    SceneMgr.m_nScene = kCampScene;

    sounds_ = std::make_unique<SystemSounds>(folder_);
    ASSERT_TRUE(sounds_->Ready());

    ItemTable.resize(4);
    ItemTable[1].m_nKind = kItemWeapon;
    ItemTable[1].m_nPrice = 100;
    ItemTable[1].m_nMaxStack = 5;
    ItemTable[2].m_nKind = kItemEquipment;
    ItemTable[2].m_nPrice = 60;
    ItemTable[3].m_nKind = kItemMedicine;
    ItemTable[3].m_nPrice = 0;
    ItemTable[3].m_nMaxStack = 9;
    ClassTable.resize(2);
    SkillTable.resize(3);
    AssignTableIds();
    SystemData.m_nSellRate = 50;
    SystemData.m_CampMenu.assign(kCampCommandCount, MenuFlag(1));

    Progress.m_Inventory.assign(6, ItemSlot());
    PartyRoster.CheckedVectorAt(0) = MakeUnit("A", 3);
    PartyRoster.CheckedVectorAt(1) = MakeUnit("B", 1);

    MenuCursor.Clear();
    scene_ = std::make_unique<CampScene>();
    // Reads the switches in m_CampMenu, so those are filled first. With all of them on, a
    // command's row equals its number.
    scene_->BuildCommandList();
    scene_->m_nState = 1;
    Sounds();
}

void CampTest::TearDown() {
    scene_.reset();
    sounds_.reset();
    SetInput(0);
    platform::ResetWindowMailbox();
}

FriendRecord CampTest::MakeUnit(const char* name, int level) {
    FriendRecord unit = ClearedFriendRecord();
    unit.m_strName = name;
    unit.m_nClass = 1;
    unit.m_nLevel = level;
    unit.m_nMaxLevel = 10;
    unit.m_Skills.assign({SkillSlot(1), SkillSlot(2)});
    return unit;
}

// Clearing the latch and the repeat counters makes the same key a new press on each call: two
// frames with kDown move two rows.
void CampTest::SetInput(uint16_t buttons, uint16_t dir) {
    InputState& input = InputStates.CheckedVectorAt(0);
    input.wButton = buttons;
    input.wDir = dir;
    input.bButtonLatch = 0;
    input.wDirLog = 0;
    input.nRepeatCt_LR = 0;
    input.nRepeatCt_UD = 0;
}

void CampTest::Frame(uint16_t buttons, uint16_t dir) {
    SetInput(buttons, dir);
    scene_->Update();
}

std::vector<int> CampTest::Sounds() {
    return SystemSounds::Played();
}

// Must start in the main menu. The row is looked up because it depends on which commands are
// switched on. The ASSERT ends only this helper, so the calling test runs on after a failure.
void CampTest::OpenCommand(int command) {
    for (int i = 0; i < scene_->m_nCommands; ++i)
        if (scene_->m_Commands[i] == command) MenuCursor.m_pCurrent->nRow = i;
    Frame(kDecide);
    ASSERT_EQ(scene_->m_nState, command + 2);
    Sounds();
}

void CampTest::MoveToCell(int col, int row) {
    for (int i = 0; i < col; ++i) Frame(0, kRight);
    for (int i = 0; i < row; ++i) Frame(0, kDown);
    Sounds();
}
