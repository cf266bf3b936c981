/*
 * Drives the shop one input step at a time and checks the money, inventory, sounds and state it
 * leaves behind. Step() sets the input and runs one Shop::Step, and Open() walks from the main
 * menu into a list. Sounds() hands over the sounds since its last call, so tests also call it to
 * drop earlier ones before the step they check. In the expectations 6 is a completed trade and 3 a
 * refusal.
 */
#include <vector>

#include "camp_fixture.h"
#include "data/database_tables.h"
#include "data/progress_record.h"
#include "foundation/worker_thread.h"
#include "media/ui/cursor_stack.h"
#include "platform/messages.h"
#include "scenes/camp/shop.h"
#include "scenes/framework/scene_manager.h"

namespace {

int Step(Shop& shop, uint16_t buttons, uint16_t dir = 0) {
    CampTest::SetInput(buttons, dir);
    return shop.Step();
}

}  // namespace

class ShopTest : public CampTest {
protected:
    void SetUp() override {
        CampTest::SetUp();
        // Item 1 costs 100 and stacks to 5; item 3 is free and stacks to 9. The counts 7 and 1 do
        // not limit purchases: a case below buys nine of item 3.
        shop_.SetGoods(CheckedVector<ItemSlot>{ItemSlot(1, 7), ItemSlot(3, 1)});
    }
    // Main menu → the goods (row 0) or the sell list (row 1).
    void Open(int row) {
        for (int i = 0; i < row; ++i) Step(shop_, 0, kDown);
        Step(shop_, kDecide);
        Sounds();
    }
    Shop shop_;
};

// Money and stack cap the quantity. With 250 money, three ups from 1 stop at 250 / 100 = 2 and
// leave 50; with 3 of 5 owned, right stops at 2 and leaves 1000 - 200 = 800. A quantity of 0 can
// be chosen but is refused.
TEST_F(ShopTest, PurchasesStayWithinMoneyAndStack) {
    struct Case {
        const char* name;
        int good;  // row of the goods list
        int money;
        int owned;
        std::vector<uint16_t> moves;
        int countAfter;
        int moneyAfter;
        std::vector<int> sounds;
    } cases[] = {
        {"money for two", 0, 250, 0, {kUp, kUp, kUp}, 2, 50, {6}},
        {"stack limit", 0, 1000, 3, {kRight}, 5, 800, {6}},
        {"stack full", 0, 1000, 5, {}, 5, 1000, {3}},
        {"money short of one", 0, 99, 0, {}, 0, 99, {3}},
        {"free item up to its stack", 1, 0, 0, {kRight, kRight}, 9, 0, {6}},
        {"down to nothing", 0, 1000, 0, {kDown}, 0, 1000, {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int item = c.good == 0 ? 1 : 3;
        Progress.m_Inventory.assign(6, ItemSlot());
        if (c.owned) Progress.AddItem(item, c.owned);
        Progress.m_nMoney = c.money;
        MenuCursor.Clear();
        // Setting the same goods again brings the shop back to its start. A refused case ends in
        // kBuyQuantity, from where the next Open() would not reach the goods list.
        shop_.SetGoods(shop_.m_Goods);
        Open(0);
        ASSERT_EQ(shop_.m_nState, Shop::kGoodsList);
        if (c.good) Step(shop_, 0, kDown);
        Step(shop_, kDecide);
        ASSERT_EQ(shop_.m_nState, Shop::kBuyQuantity);
        for (uint16_t dir : c.moves) Step(shop_, 0, dir);
        Sounds();
        Step(shop_, kDecide);
        EXPECT_EQ(Sounds(), c.sounds);
        EXPECT_EQ(Progress.CountItem(item), c.countAfter);
        EXPECT_EQ(Progress.m_nMoney, c.moneyAfter);
        EXPECT_EQ(shop_.m_nState, c.sounds[0] == 6 ? Shop::kGoodsList : Shop::kBuyQuantity);
    }
    // The goods keep their counts.
    EXPECT_EQ(shop_.m_Goods[0].m_nCount, 7);
    EXPECT_EQ(shop_.m_Goods[1].m_nCount, 1);
}

TEST_F(ShopTest, PurchaseTheInventoryCannotHoldCostsNothing) {
    // Item 2 takes the single slot, so item 1 has nowhere to go although 500 covers its price.
    Progress.m_Inventory.assign(1, ItemSlot(2, 1));
    Progress.m_nMoney = 500;
    Open(0);
    Step(shop_, kDecide);
    Sounds();
    Step(shop_, kDecide);
    EXPECT_EQ(Sounds(), (std::vector<int>{3}));
    EXPECT_EQ(Progress.m_nMoney, 500);
    EXPECT_EQ(Progress.CountItem(1), 0);
}

// Item 1 sells for 50. Unlike in a purchase, the quantity cannot drop below 1, so down and left
// still sell one. In the last case 999950 + 3 * 50 = 1000100 is cut to 999999.
TEST_F(ShopTest, SalesPayTheSellPrice) {
    struct Case {
        const char* name;
        ItemSlot entry;
        int money;
        std::vector<uint16_t> moves;
        int countAfter;
        int moneyAfter;
        std::vector<int> sounds;
    } cases[] = {
        {"one sword", {1, 3}, 0, {}, 2, 50, {6}},
        {"all of them", {1, 3}, 0, {kRight}, 0, 150, {6}},
        {"never below one", {1, 3}, 0, {kDown, kLeft}, 2, 50, {6}},
        {"money cap", {1, 3}, 999950, {kUp, kUp}, 0, 999999, {6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Progress.m_Inventory.assign(6, ItemSlot());
        Progress.m_Inventory[0] = c.entry;
        Progress.m_nMoney = c.money;
        MenuCursor.Clear();
        shop_.SetGoods(shop_.m_Goods);
        Open(1);
        ASSERT_EQ(shop_.m_nState, Shop::kSellList);
        Step(shop_, kDecide);
        ASSERT_EQ(shop_.m_nState, Shop::kSellQuantity);
        for (uint16_t dir : c.moves) Step(shop_, 0, dir);
        Sounds();
        Step(shop_, kDecide);
        EXPECT_EQ(Sounds(), c.sounds);
        EXPECT_EQ(Progress.CountItem(c.entry.m_nItem), c.countAfter);
        EXPECT_EQ(Progress.m_nMoney, c.moneyAfter);
        EXPECT_EQ(shop_.m_nState, Shop::kSellList);
        if (c.countAfter == 0) EXPECT_FALSE(Progress.m_Inventory[0].IsValid());
    }
}

TEST_F(ShopTest, RefusesEmptyGoodsEmptyEntriesAndFreeItems) {
    Progress.m_Inventory.assign(6, ItemSlot());
    Progress.m_Inventory[1] = ItemSlot(3, 4);  // free: cannot be sold
    Open(1);
    Step(shop_, kDecide);  // an empty entry
    EXPECT_EQ(Sounds(), (std::vector<int>{3}));
    // Direction and button arrive in one step: the cursor moves first (sound 0), then decide acts
    // on the new row and the free item is refused (sound 3).
    Step(shop_, kDecide, kDown);
    EXPECT_EQ(Sounds(), (std::vector<int>{0, 3}));
    EXPECT_EQ(shop_.m_nState, Shop::kSellList);
    Step(shop_, kCancel);
    EXPECT_EQ(shop_.m_nState, Shop::kMainMenu);

    shop_.SetGoods(CheckedVector<ItemSlot>());
    MenuCursor.Clear();
    Sounds();
    Step(shop_, kDecide);
    EXPECT_EQ(Sounds(), (std::vector<int>{3}));
    EXPECT_EQ(shop_.m_nState, Shop::kMainMenu);
    EXPECT_EQ(MenuCursor.Depth(), 1);
}

TEST_F(ShopTest, ANegativePriceTradesAsAFreeItem) {
    // A price below zero counts as 0; taken literally, buying two would raise the money from 0 to
    // 200.
    ItemTable[3].m_nPrice = -100;
    Progress.m_Inventory.assign(6, ItemSlot());
    Progress.m_nMoney = 0;
    Open(0);
    Step(shop_, 0, kDown);
    Step(shop_, kDecide);
    Step(shop_, 0, kUp);
    Sounds();
    Step(shop_, kDecide);  // two of them, for nothing
    EXPECT_EQ(Sounds(), (std::vector<int>{6}));
    EXPECT_EQ(Progress.CountItem(3), 2);
    EXPECT_EQ(Progress.m_nMoney, 0);

    Step(shop_, kCancel);
    Step(shop_, 0, kDown);
    Step(shop_, kDecide);
    ASSERT_EQ(shop_.m_nState, Shop::kSellList);
    Sounds();
    Step(shop_, kDecide);  // and it cannot be sold
    EXPECT_EQ(Sounds(), (std::vector<int>{3}));
    EXPECT_EQ(Progress.CountItem(3), 2);
    EXPECT_EQ(Progress.m_nMoney, 0);
}

// Step returns 1 when the shop is left, and its state goes back to kStart. Cancel in the main menu
// leaves in the camp but not in the stage, while decide on row 2 leaves in both.
TEST_F(ShopTest, LeavingByCancelOnlyInTheCamp) {
    struct Case {
        int scene;
        uint16_t buttons;
        int rowMoves;
        int left;
    } cases[] = {
        {kCampScene, kCancel, 0, 1},
        {kStageScene, kCancel, 0, 0},
        {kCampScene, kDecide, 2, 1},
        {kStageScene, kDecide, 2, 1},
    };
    for (const Case& c : cases) {
        SceneMgr.m_nScene = c.scene;
        MenuCursor.Clear();
        shop_.SetGoods(shop_.m_Goods);
        for (int i = 0; i < c.rowMoves; ++i) Step(shop_, 0, kDown);
        EXPECT_EQ(Step(shop_, c.buttons), c.left) << c.scene;
        EXPECT_EQ(shop_.m_nState, c.left ? Shop::kStart : Shop::kMainMenu);
        EXPECT_EQ(MenuCursor.Depth(), 1);
    }
}

TEST_F(ShopTest, SoundsGoToTheGameThreadWhileAnEventRuns) {
    ASSERT_TRUE(thEvent.Start([] {
        // The thread just waits for messages, which keeps the event running until Exit().
        // Meanwhile the shop's sounds arrive as requests of kind 1 with the sound number as value,
        // and Sounds() stays empty.
        platform::Message msg;
        while (platform::GetMessage(msg)) {
        }
    }));
    Step(shop_, kDecide);  // buy
    Step(shop_, kCancel);
    ThreadRequest request;
    std::vector<int> posted;
    while (thEvent.TakeRequest(request)) {
        EXPECT_EQ(request.nKind, 1);
        EXPECT_EQ(request.nExtra, 0);
        posted.push_back(request.nValue);
    }
    thEvent.Exit();
    EXPECT_EQ(posted, (std::vector<int>{1, 2}));
    EXPECT_TRUE(Sounds().empty());
}

TEST_F(CampTest, CampShopVisitReturnsToTheMenu) {
    Progress.m_ShopGoods.assign({ItemSlot(1, 1)});
    OpenCommand(kCampShop);
    Frame(kDecide);  // buy
    EXPECT_EQ(scene_->m_Shop.m_nState, Shop::kGoodsList);
    EXPECT_EQ(scene_->m_Shop.m_Goods.size(), 1u);
    Frame(kCancel);
    // The first cancel went back to the shop's main menu; this one leaves the shop, as the current
    // scene is the camp.
    Frame(kCancel);
    EXPECT_EQ(scene_->m_nState, 1);
    EXPECT_EQ(MenuCursor.Depth(), 1);
}
