/*
 * Starts a new game and checks what it resets, what it keeps and how the opening event is carried
 * out. StartNewGame() first clears the roster and sets up progress, then runs the actions of the
 * event's first page through the global command table. The tests put two small functions into that
 * table, so the results depend on how the actions are run and not on the real commands.
 */
#include "scenes/title/new_game.h"

#include "data/database_tables.h"
#include "data/system_record.h"
#include "scene_test_env.h"
#include "scenes/title/event_command_executor.h"

namespace {

constexpr int kCodeMessage = 1;
constexpr int kCodeMoney = 11;
constexpr int kCodeParty = 15;

int g_MoneyCalls = 0;

// Stand-ins for the data-side commands: money adds p0 but finishes only on
// its second call; party adds p1 copies of ally p0.
int32_t FakeMoney(EventAct& act) {
    if (++g_MoneyCalls % 2 == 1) return 0;
    Progress.m_nMoney += act.m_nValParam.CheckedVectorAt(0);
    return 1;
}
int32_t FakeParty(EventAct& act) {
    for (int i = 0; i < act.m_nValParam.CheckedVectorAt(1); ++i)
        AddUnitToRoster(FriendTable.CheckedVectorAt(act.m_nValParam.CheckedVectorAt(0)));
    return 1;
}

// The code is set before Normalize() and the values are written after it, so that it cannot
// overwrite them.
EventAct Act(int code, std::initializer_list<int32_t> values) {
    EventAct act;
    act.m_nCode = code;
    act.Normalize();
    int i = 0;
    for (int32_t v : values) act.m_nValParam.CheckedVectorAt(i++) = v;
    return act;
}

class NewGameTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // The table is global: it is saved here and put back in TearDown(). In between, codes
        // without a function are empty and have to be passed over.
        saved = EventCommandExecutor;
        EventCommandExecutor = {};
        EventCommandExecutor[kCodeMoney] = &FakeMoney;
        EventCommandExecutor[kCodeParty] = &FakeParty;
        g_MoneyCalls = 0;
    }
    void TearDown() override {
        EventCommandExecutor = saved;
        SceneTest::TearDown();
    }
    std::array<EventCommandExecutorFn, kEventCommandCount> saved{};
};

TEST_F(NewGameTest, ResetsProgressAndPartyForTheFirstRound) {
    for (FriendRecord& ally : FriendTable) ally.m_bInHireList = 0;
    FriendTable[2].m_bInHireList = 1;
    FriendTable[3].m_bInHireList = 1;
    for (int i = 0; i < 4; ++i) SystemData.m_strDefaultBgm[i] = "bgm\\m" + std::to_string(i);
    SystemData.m_nStartDifficulty = 2;
    WorldMapData.m_nStartX = 4;
    WorldMapData.m_nStartY = 6;
    Progress.m_nMoney = 900;
    Progress.m_nScoutPoints = 9;
    Progress.m_nRound = 3;
    Progress.m_Variables[5] = 77;
    // The first slot, one in the middle and the last of 64, so a loop that stops short would be
    // noticed.
    for (int i : {0, 10, 63}) PartyRoster[i].m_nClass = 1;

    StartNewGame();

    for (const FriendRecord& slot : PartyRoster) EXPECT_EQ(slot.m_nClass, 0);
    EXPECT_EQ(Progress.m_nMoney, 0);
    // The scout points start at 1, not 0.
    EXPECT_EQ(Progress.m_nScoutPoints, 1);
    // One empty entry for each item in the table, so every kind could be carried.
    EXPECT_EQ(Progress.m_Inventory.size(), ItemTable.size());
    for (const ItemSlot& slot : Progress.m_Inventory) EXPECT_EQ(slot.m_nItem, 0);
    EXPECT_EQ(Progress.m_nWorldX, 4);
    EXPECT_EQ(Progress.m_nWorldY, 6);
    EXPECT_EQ(Progress.m_nRound, 0);
    // The hire list takes the marked allies in table order.
    ASSERT_EQ(Progress.m_HireList.size(), 2u);
    EXPECT_EQ(Progress.m_HireList[0].m_nId, 2);
    EXPECT_EQ(Progress.m_HireList[1].m_nId, 3);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Progress.m_BgmNames[i], SystemData.m_strDefaultBgm[i]);
    EXPECT_EQ(Progress.m_nDifficulty, 2);
    // Everything else keeps its state.
    EXPECT_EQ(Progress.m_Variables[5], 77);
}

TEST_F(NewGameTest, OpeningEventRunsOnlyItsDataCommands) {
    EventPage& page = StartEvent.m_Pages[0];
    page.m_Acts.push_back(Act(kCodeMessage, {}));
    page.m_Acts.push_back(Act(kCodeMoney, {300}));
    page.m_Acts.push_back(Act(2, {60}));  // a wait: nothing here
    page.m_Acts.push_back(Act(kCodeParty, {1, 2}));
    page.m_Acts.push_back(Act(kCodeMoney, {-50}));
    // This member is left from an earlier game. It must be gone before the event adds its two
    // units, or the count below would be 3.
    PartyRoster[5].m_nClass = 2;

    StartNewGame();

    // Each money command ran until it reported completion.
    EXPECT_EQ(g_MoneyCalls, 4);
    // 0 + 300 - 50 = 250: the reset comes before the event, and a negative amount is taken off.
    EXPECT_EQ(Progress.m_nMoney, 250);
    EXPECT_EQ(Progress.m_nScoutPoints, 1);
    int members = 0;
    for (const FriendRecord& slot : PartyRoster) members += slot.m_nClass != 0;
    EXPECT_EQ(members, 2);
    EXPECT_EQ(PartyRoster[0].m_nId, 1);
    EXPECT_EQ(PartyRoster[1].m_nId, 1);
    EXPECT_FALSE(TakeWindowClose());
}

TEST_F(NewGameTest, OpeningEventWithoutPagesRunsNoActionsAndGoesOn) {
    // Without a page there is no first page to read; the reset must still be complete and no
    // window close requested.
    StartEvent.m_Pages.clear();
    Progress.m_nMoney = 900;
    StartNewGame();
    EXPECT_FALSE(TakeWindowClose());
    EXPECT_EQ(Progress.m_nMoney, 0);
    EXPECT_EQ(Progress.m_nScoutPoints, 1);
}

}  // namespace
