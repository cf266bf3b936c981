#include <algorithm>
#include <string>
#include <vector>

#include "foundation/worker_thread.h"
#include "scenes/stage/stage_event_commands.h"
#include "stage_event_fixture.h"
#include "support/draw_recording.h"

namespace {

// Runs one handler on the test thread as the event thread would.
class StageEventCommands : public StageEventFixture {
protected:
    void SetUp() override {
        StageEventFixture::SetUp();
        AddEvent(3, 4, kTimingTurnStart);
        stage_->m_pEvent = &CurrentStage.m_Events[0];
        stage_->m_pPage = &CurrentStage.m_Events[0].m_Pages[0];
    }

    int32_t Run(EventAct act) {
        act_ = std::move(act);
        stage_->m_pAct = &act_;
        const auto handler = stage_->m_CmdHandlers.at(static_cast<size_t>(act_.m_nCode));
        return ((*stage_).*handler)();
    }

    EventAct act_;
};

TEST_F(StageEventCommands, Variables) {
    MapEvent& event = *stage_->m_pEvent;
    struct Case {
        EventAct act;
        int32_t eventVar, var3;
    };
    const Case cases[] = {
        {Act(5, {0, 40}), 40, 0},          {Act(5, {1, 2}), 42, 0},
        {Act(5, {3, 100000}), 999999, 0},  {Act(5, {9, 7}), 999999, 0},
        {Act(6, {3, 0, -7}), 999999, -7},  {Act(6, {3, 5, 50}), 999999, -4},
        {Act(6, {256, 0, 1}), 999999, -4}, {Act(6, {-1, 0, 1}), 999999, -4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.act), 1);
        EXPECT_EQ(event.m_nEventVar, c.eventVar);
        EXPECT_EQ(Var(3), c.var3);
    }
    EXPECT_EQ(Var(0), 0);  // a bad index changes no variable
    EXPECT_EQ(Var(255), 0);
}

TEST_F(StageEventCommands, MoneyAndItems) {
    struct Money {
        int32_t before, delta, after;
    };
    for (const Money& m : {Money{10, -20, 0}, Money{999999, 1, 999999}, Money{5, 7, 12},
                           Money{999990, 2147483647, 999999}}) {
        Progress.m_nMoney = m.before;
        EXPECT_EQ(Run(Act(11, {m.delta})), 1);
        EXPECT_EQ(Progress.m_nMoney, m.after) << m.before << " " << m.delta;
    }

    Progress.m_Inventory.assign(4, ItemSlot{});
    EXPECT_EQ(Run(Act(12, {2, 3})), 1);
    EXPECT_EQ(Progress.CountItem(2), 3);
    Run(Act(12, {2, -1}));
    EXPECT_EQ(Progress.CountItem(2), 2);
    Run(Act(12, {10, 1}));  // no such item
    Run(Act(12, {-3, 1}));
    Run(Act(12, {0, 1}));
    int held = 0;
    for (const ItemSlot& slot : Progress.m_Inventory) held += slot.m_nCount;
    EXPECT_EQ(held, 2);
}

TEST_F(StageEventCommands, PartyJoinsAndLeaves) {
    PartyRoster.assign(kPartySize, ClearedFriendRecord());
    stage_->m_Allies.clear();
    EXPECT_EQ(Run(Act(15, {2, 2})), 1);
    EXPECT_EQ(PartyRoster[0].m_nId, 2);
    EXPECT_EQ(PartyRoster[1].m_nId, 2);
    EXPECT_EQ(PartyRoster[0].m_bLeader, 1);
    EXPECT_EQ(PartyRoster[1].m_bLeader, 0);
    EXPECT_EQ(PartyRoster[2].m_nClass, 0);

    Run(Act(15, {2, 1}));
    Run(Act(15, {3, 1}));
    // Member in slot 1 stands on the stage: leaving takes it off the grid.
    SceneMgr.m_pStage.reset(stage_.get());
    stage_->PutUnitOnCell(&PartyRoster[1], 7, 7);
    stage_->m_Allies = {&PartyRoster[1]};
    Run(Act(15, {2, -3}));  // two non-leaders of id 2 leave; the third round stops
    SceneMgr.m_pStage.release();
    EXPECT_EQ(PartyRoster[0].m_nClass, 1);  // the leader stays
    EXPECT_EQ(PartyRoster[1].m_nClass, 0);
    EXPECT_EQ(PartyRoster[2].m_nClass, 0);
    EXPECT_EQ(PartyRoster[3].m_nId, 3);
    EXPECT_EQ(stage_->m_UnitGrid[CellIndex(7, 7)], nullptr);

    for (EventAct act : {Act(15, {4, 1}), Act(15, {-1, 1}), Act(15, {3, 0})}) Run(act);
    EXPECT_EQ(PartyRoster[1].m_nClass, 0);  // nothing joined

    // A full party takes no one, however large the count.
    for (FriendRecord& slot : PartyRoster) slot.m_nClass = 1;
    EXPECT_EQ(Run(Act(15, {1, 2000000000})), 1);
}

TEST_F(StageEventCommands, HireList) {
    Progress.m_HireList.clear();
    EXPECT_EQ(Run(Act(14, {2, 2})), 1);
    Run(Act(14, {1, 1}));
    ASSERT_EQ(Progress.m_HireList.size(), 3u);
    Progress.m_HireList[0].m_nLevel = 7;  // tells the two copies apart
    Run(Act(14, {2, -1}));                // only the first of the two goes
    ASSERT_EQ(Progress.m_HireList.size(), 2u);
    EXPECT_EQ(Progress.m_HireList[0].m_nId, 2);
    EXPECT_NE(Progress.m_HireList[0].m_nLevel, 7);
    Run(Act(14, {2, -5}));
    Run(Act(14, {9, 1}));  // no such ally record
    ASSERT_EQ(Progress.m_HireList.size(), 1u);
    EXPECT_EQ(Progress.m_HireList[0].m_nId, 1);
    // A huge count does not exhaust memory.
    Run(Act(14, {1, 2000000000}));
    EXPECT_LT(Progress.m_HireList.size(), 2000u);
}

TEST_F(StageEventCommands, EnemyGroupsAppearAndLeave) {
    EnemyRecord& hidden = Enemy(1);  // group 1 on (6, 5), not deployed
    Run(Act(4, {1, 1}));
    EXPECT_EQ(hidden.m_bDeployed, 1);
    EXPECT_EQ(stage_->m_UnitGrid[CellIndex(6, 5)], &hidden);
    EXPECT_TRUE(stage_->IsActiveOnMap(&hidden));

    // The same flag again: nothing moves, even a unit taken off by hand.
    stage_->RemoveUnitFromGrid(&hidden);
    Run(Act(4, {1, 1}));
    EXPECT_EQ(stage_->m_UnitGrid[CellIndex(6, 5)], nullptr);
    // A different non-zero value places its units again.
    Run(Act(4, {1, 2}));
    EXPECT_EQ(stage_->m_UnitGrid[CellIndex(6, 5)], &hidden);
    EXPECT_EQ(stage_->m_EnemyGroupFlags[1], 2);

    Run(Act(4, {1, 0}));
    EXPECT_EQ(hidden.m_bDeployed, 0);
    EXPECT_EQ(stage_->m_UnitGrid[CellIndex(6, 5)], nullptr);

    // Group 0 units are never taken off by the command.
    Run(Act(4, {0, 0}));
    EXPECT_EQ(Enemy(0).m_bDeployed, 1);
    EXPECT_EQ(stage_->m_UnitGrid[CellIndex(5, 5)], &Enemy(0));
    EXPECT_FALSE(stage_->IsActiveOnMap(&Enemy(0)));

    for (EventAct act : {Act(4, {101, 1}), Act(4, {-1, 1})}) EXPECT_EQ(Run(act), 1);
    EXPECT_EQ(stage_->m_EnemyGroupFlags.size(), 101u);
}

TEST_F(StageEventCommands, AGroupThatFindsNoFreeCellIsNotDeployed) {
    EnemyRecord& hidden = Enemy(1);
    for (UnitRecord*& cell : stage_->m_UnitGrid) cell = &Member(0);
    Run(Act(4, {1, 1}));
    EXPECT_EQ(hidden.m_bDeployed, 0);
    EXPECT_FALSE(stage_->IsActiveOnMap(&hidden));
    EXPECT_EQ(std::ranges::count(stage_->m_UnitGrid, &hidden), 0);
}

TEST_F(StageEventCommands, MovingAUnitLeavesAnotherOnItsOldCell) {
    // Group 0 off: its unit on (5, 5) stays on the grid but no longer counts,
    // so group 1 appearing there takes the cell; group 0 comes back.
    EnemyRecord& first = Enemy(0);
    EnemyRecord& second = Enemy(1);
    second.m_nX = 5;
    second.m_nY = 5;
    Run(Act(4, {0, 0}));
    Run(Act(4, {1, 1}));
    ASSERT_EQ(stage_->m_UnitGrid[CellIndex(5, 5)], &second);
    Run(Act(4, {0, 1}));
    ASSERT_TRUE(stage_->IsActiveOnMap(&first));
    EXPECT_TRUE(stage_->MoveUnit(&first, 5, 7, nullptr));
    EXPECT_EQ(stage_->m_UnitGrid[CellIndex(5, 7)], &first);
    EXPECT_EQ(stage_->m_UnitGrid[CellIndex(5, 5)], &second);
}

TEST_F(StageEventCommands, MapChips) {
    CurrentStage.m_Tiles[CellIndex(3, 4)] = 3;
    Run(Act(7, {2, 5, 1, 0}));  // the event's cell is land 3, not 5
    EXPECT_EQ(TileAt(3, 4), 3);
    Run(Act(7, {2, 3, 1, 0}));
    EXPECT_EQ(TileAt(3, 4), 1);

    Run(Act(7, {3, -1, 4, 1}));  // the cells of position group 1
    for (int x = 1; x <= 4; ++x) EXPECT_EQ(TileAt(x, 1), 4);
    EXPECT_EQ(TileAt(5, 1), 0);

    Run(Act(7, {1, 0, 2, 0}));  // every plain cell of the map
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(TileAt(x, y), x >= 1 && x <= 4 && y == 1 ? 4 : y == 4 && x == 3 ? 1 : 2);

    const CheckedVector<int32_t> before = CurrentStage.m_Tiles;
    for (EventAct act : {Act(7, {3, -1, 1, 9}), Act(7, {1, -1, 5, 0}), Act(7, {4, -1, 1, 0})})
        Run(act);
    EXPECT_EQ(CurrentStage.m_Tiles, before);
}

TEST_F(StageEventCommands, CursorMoves) {
    Member(0).m_bDown = 0;
    struct Case {
        EventAct act;
        int col, row;
    };
    const Case cases[] = {
        {Act(3, {0, 0, 0, 0}), 3, 4}, {Act(3, {1, 0, 0, 0}), 1, 1},  {Act(3, {3, 0, 8, 6}), 8, 6},
        {Act(3, {2, 1, 0, 0}), 2, 1}, {Act(3, {3, 0, 10, 0}), 2, 1}, {Act(3, {2, 5, 0, 0}), 2, 1},
        {Act(3, {7, 0, 0, 0}), 2, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.act), 1);
        EXPECT_EQ(stage_->Cursor().nCol, c.col);
        EXPECT_EQ(stage_->Cursor().nRow, c.row);
    }
    Member(0).m_bDown = 1;  // an inactive leader: no move
    Run(Act(3, {1, 0, 0, 0}));
    EXPECT_EQ(stage_->Cursor().nCol, 2);
}

TEST_F(StageEventCommands, StatusOfUnits) {
    auto setHp = [](UnitRecord& unit, int hp, int sp) {
        unit.m_Stats[0].m_nBase = 100;
        unit.m_Stats[0].m_nValue = hp;
        unit.m_Stats[1].m_nBase = 40;
        unit.m_Stats[1].m_nValue = sp;
    };
    setHp(Member(0), 30, 10);
    setHp(Member(1), 30, 10);
    setHp(Enemy(0), 30, 10);
    // Allies anywhere on the map, HP -50: never below 1.
    Run(Act(10, {0, 1, 1, 0, 0, -50, 0}));
    EXPECT_EQ(Member(0).m_Stats[0].m_nValue, 1);
    EXPECT_EQ(Member(1).m_Stats[0].m_nValue, 1);
    EXPECT_EQ(Enemy(0).m_Stats[0].m_nValue, 30);
    // The page's matches, +20 % of the maximum SP.
    stage_->m_PresenceMatches = {&Enemy(0)};
    Run(Act(10, {1, 0, 0, 0, 1, 20, 1}));
    EXPECT_EQ(Enemy(0).m_Stats[1].m_nValue, 18);
    Run(Act(10, {1, 0, 0, 0, 0, 20, 1}));
    EXPECT_EQ(Enemy(0).m_Stats[0].m_nValue, 50);
    Run(Act(10, {1, 0, 0, 0, 1, 999, 0}));
    EXPECT_EQ(Enemy(0).m_Stats[1].m_nValue, 40);
    const int32_t attack = Enemy(0).m_Stats[2].m_nValue;
    Run(Act(10, {1, 0, 0, 0, 2, 5, 0}));  // neither HP nor SP
    EXPECT_EQ(Enemy(0).m_Stats[2].m_nValue, attack);
    // The acting unit on the event's cell: nobody is there.
    stage_->m_pActingUnit = &Member(1);
    Run(Act(10, {0, 2, 3, 0, 0, 10, 0}));
    EXPECT_EQ(Member(1).m_Stats[0].m_nValue, 1);
}

TEST_F(StageEventCommands, IconMusicAndResults) {
    EXPECT_EQ(Run(Act(8, {12})), 1);
    EXPECT_EQ(stage_->m_pPage->m_nGraphic, 12);

    Run(Act(9, {2}, {"bgm\\World.mid"}));
    EXPECT_EQ(Progress.m_BgmNames[2], "bgm\\World.mid");
    Run(Act(9, {4}, {"x.ogg"}));  // no such slot
    ThreadRequest request;
    EXPECT_FALSE(thEvent.TakeRequest(request));  // only slot 0 asks for music now
    Run(Act(9, {0}, {"bgm\\S.ogg"}));
    ASSERT_TRUE(thEvent.TakeRequest(request));
    EXPECT_EQ(request.nKind, 0);
    EXPECT_EQ(Progress.m_BgmNames[0], "bgm\\S.ogg");

    EXPECT_EQ(Run(Act(0, {})), 1);
    EXPECT_EQ(stage_->m_nEventResult, kEventNothing);
    EXPECT_EQ(Run(Act(17, {})), 1);
    EXPECT_EQ(stage_->m_nEventResult, kEventGameOver);
    EXPECT_EQ(Run(Act(16, {})), 1);
    EXPECT_EQ(stage_->m_nEventResult, kEventStageClear);
}

TEST_F(StageEventCommands, MessageWaitsForDecide) {
    {
        // Over the map and its units, in font 0, at the message window's place.
        testing_support::DrawRecording recording;
        EXPECT_EQ(Run(Act(1, {}, {"hello\nworld"})), 0);
        const std::vector<std::string> lines = recording.Lines();
        ASSERT_GT(lines.size(), 1u);
        EXPECT_EQ(lines.back(), "textwin font0 80,366 480x64 margin0 \"hello\nworld\"");
        EXPECT_EQ(lines.front(), "fill 0,0 640x480 pal16");  // the map is redrawn first
    }
    EXPECT_EQ(Run(Act(1, {}, {"hello"})), 0);
    ThreadRequest request;
    EXPECT_FALSE(thEvent.TakeRequest(request));
    InputStates.CheckedVectorAt(0).wButton = kButtonDecide;
    EXPECT_EQ(Run(Act(1, {}, {"hello"})), 1);
    ASSERT_TRUE(thEvent.TakeRequest(request));
    EXPECT_EQ(request.nKind, 1);
    EXPECT_EQ(request.nValue, 5);
    InputStates.CheckedVectorAt(0).wButton = 0;
    EXPECT_EQ(Run(Act(1, {}, {})), 0);  // a message without its text is still safe
}

TEST_F(StageEventCommands, ExecutorsByCode) {
    for (int code = -1; code <= 18; ++code) {
        const bool has =
            code == 6 || code == 9 || code == 11 || code == 12 || code == 14 || code == 15;
        EXPECT_EQ(EventExecutorOf(code) != nullptr, has) << code;
    }
    // Outside a stage the party change finds no stage scene.
    EventAct join = Act(15, {1, 1});
    PartyRoster.assign(kPartySize, ClearedFriendRecord());
    EXPECT_EQ(EventExecutorOf(15)(join), 1);
    EXPECT_EQ(PartyRoster[0].m_nId, 1);
}

TEST_F(StageEventCommands, ShopSellsTheActionsGoodsUntilTheCustomerLeaves) {
    ItemTable.resize(3);
    struct Case {
        int32_t keepInCamp;
        std::vector<int32_t> campGoods;
    };
    for (const Case& c : {Case{0, {}}, Case{1, {1, 2}}}) {
        Progress.m_ShopGoods.clear();
        stage_->m_nCmdStep = 0;
        EventAct act = Act(13, {c.keepInCamp});
        for (int32_t item : {2, 7, -1, 1}) {
            act.m_ItemList.emplace_back();
            act.m_ItemList.back().m_nValue = item;
        }
        const int depth = MenuCursor.Depth();
        EXPECT_EQ(Run(act), 0);
        ASSERT_EQ(stage_->m_Shop.m_Goods.size(), 2u);  // the unknown items are dropped
        EXPECT_EQ(stage_->m_Shop.m_Goods[0].m_nItem, 2);
        EXPECT_EQ(stage_->m_Shop.m_Goods[0].m_nCount, 99);
        EXPECT_EQ(MenuCursor.Depth(), depth + 1);
        std::vector<int32_t> camp;
        for (const ItemSlot& good : Progress.m_ShopGoods) camp.push_back(good.m_nItem);
        EXPECT_EQ(camp, c.campGoods);

        const auto again = [&] { return ((*stage_).*stage_->m_CmdHandlers.at(13))(); };
        // Cancel does not end a visit inside an event; "でる" (row 2) does.
        InputStates.CheckedVectorAt(0).wButton = kButtonCancel;
        EXPECT_EQ(again(), 0);
        MenuCursor.m_pCurrent->nRow = 2;
        InputStates.CheckedVectorAt(0).wButton = kButtonDecide;
        EXPECT_EQ(again(), 1);
        EXPECT_EQ(MenuCursor.Depth(), depth);
        InputStates.CheckedVectorAt(0).wButton = 0;
    }
}

}  // namespace

namespace {

TEST_F(StageEventCommands, ShopStocksTheCampWithTheItemsTheTableHas) {
    const int32_t items = static_cast<int32_t>(ItemTable.size());
    ASSERT_GE(items, 3);
    EventAct act = Act(13, {1});
    for (int32_t id : {2, items, -1, 1}) {
        act.m_ItemList.emplace_back();
        act.m_ItemList.back().m_nValue = id;
    }
    Progress.m_ShopGoods.clear();
    const size_t levels = MenuCursor.m_Levels.size();
    stage_->m_nCmdStep = 0;
    EXPECT_EQ(Run(act), 0);  // the customer is still in the shop
    EXPECT_EQ(stage_->m_nCmdStep, 1);
    EXPECT_EQ(MenuCursor.m_Levels.size(), levels + 1);
    ASSERT_EQ(Progress.m_ShopGoods.size(), 2u);  // ids outside the table left out, sorted
    EXPECT_EQ(Progress.m_ShopGoods[0].m_nItem, 1);
    EXPECT_EQ(Progress.m_ShopGoods[1].m_nItem, 2);

    stage_->m_nCmdStep = 2;
    EXPECT_EQ(Run(act), 0);  // any other step waits
}

}  // namespace
