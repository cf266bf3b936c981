/*
 * Runs a shop visit as a small state machine: Step calls the handler of the current state, which
 * moves the cursor, looks up the selected entry, handles the buttons and then draws. A frame that
 * handles a button returns before it draws, so the new screen first appears on the next Step. Each
 * deeper screen pushes a cursor level and pops it on the way back, which lets the quantity screens
 * find the traded row in the previous level. Drawing places its lines by m_nListRows, so the list
 * handlers set that first.
 */
#include "scenes/camp/shop.h"

#include <algorithm>

#include "data/database_tables.h"
#include "data/item_list.h"
#include "data/item_record.h"
#include "data/progress_record.h"
#include "foundation/sjis_literal.h"
#include "foundation/worker_thread.h"
#include "media/draw/dd_blt.h"
#include "media/draw/dd_context.h"
#include "media/draw/dd_fill.h"
#include "media/draw/image_file_table.h"
#include "media/input/input_state.h"
#include "media/text/font.h"
#include "media/ui/cursor_stack.h"
#include "scenes/battle/battle_sound.h"
#include "scenes/camp/shop_stage_view.h"
#include "scenes/framework/scene_creators.h"
#include "scenes/framework/scene_manager.h"

const ShopPoint ShopLayout = {192, 64};

namespace {

constexpr int kMaxRows = 15;
constexpr int kMoneyLimit = 999999;
constexpr int kSlotAccessory = 6;
constexpr int kSeCursor = 0;
constexpr int kSeDecide = 1;
constexpr int kSeCancel = 2;
constexpr int kSeError = 3;
constexpr int kSeTrade = 6;
// The request kind that asks the waiting game thread for a sound effect.
constexpr int kRequestSound = 1;

InputState& Input() {
    return InputStates.CheckedVectorAt(0);
}

bool Decided() {
    return (Input().wButton & 1) != 0;
}

bool Cancelled() {
    return (Input().wButton & 2) != 0;
}

// The change of a quantity by the first direction bit in the order up,
// down, left, right.
int QuantityStep(uint16_t dir) {
    // One step per call, even on a diagonal: up with right (4 | 2) gives 1, not 11.
    if (dir & 4) return 1;
    if (dir & 8) return -1;
    if (dir & 1) return -10;
    if (dir & 2) return 10;
    return 0;
}

// Takes 64 bits so that a sum or product too large for an int is still whole when it is cut:
// 999990 + 50 becomes 999999.
int ClampMoney(int64_t money) {
    return static_cast<int>(std::clamp<int64_t>(money, 0, kMoneyLimit));
}

// The number of rows shown, not the length of the list: 40 entries give 15, 3 give 3. LinesTop
// follows it, so with the list at y 64 the lines below start at 304 or 112.
int Rows(const CheckedVector<ItemSlot>& list) {
    return std::min(static_cast<int>(list.size()), kMaxRows);
}

}  // namespace

// Leaves the cursor stack alone: the main menu moves whatever level is current, so the owner
// provides that level and removes it after the visit.
void Shop::SetGoods(const CheckedVector<ItemSlot>& goods) {
    m_Goods = goods;
    m_nState = kStart;
}

int Shop::Step() {
    switch (m_nState) {
        case kStart:
            // The start state costs no frame of its own, as the menu runs in the same call.
            m_nState = kMainMenu;
            return MainMenu();
        case kMainMenu:
            return MainMenu();
        case kGoodsList:
            return GoodsList();
        case kBuyQuantity:
            return BuyQuantity();
        case kSellList:
            return SellList();
        case kSellQuantity:
            return SellQuantity();
        default:
            // An unknown state falls back to the menu on the next Step; returning 0 keeps the
            // visit open.
            m_nState = kMainMenu;
            return 0;
    }
}

void Shop::PlaySe(int n) {
    if (!thEvent.HasEnded()) {
        thEvent.Post(kRequestSound, n, 0);
        return;
    }
    PlaySystemSound(n);
}

void Shop::KeySe(int mask) {
    const uint16_t dir = Input().wDir;
    if ((mask & 1) && (dir & 3)) PlaySe(kSeCursor);
    if ((mask & 2) && (dir & 12)) PlaySe(kSeCursor);
}

// The pointer leads into the list itself and may go stale when the list changes. The handlers
// therefore look the entry up again in each frame instead of keeping it.
ItemSlot* Shop::EntryAt(CheckedVector<ItemSlot>& list, int row) {
    if (list.empty()) return nullptr;
    return &list.CheckedVectorAt(row);
}

int Shop::MainMenu() {
    // One column of three rows, 16 apart from y 272, to match the three lines of menu text and the
    // row numbers tested below.
    MenuCursor.MoveGrid(Input().wDir, 296, 272, 0, 16, 1, 3);
    KeySe(2);
    if (Decided()) {
        switch (MenuCursor.m_pCurrent->nRow) {
            case 0:
                if (m_Goods.empty()) {
                    PlaySe(kSeError);
                    return 0;
                }
                PlaySe(kSeDecide);
                m_nListTop = 0;
                // The menu's own level stays underneath, so popping on cancel brings back the row
                // that was chosen.
                MenuCursor.Push(0);
                m_nState = kGoodsList;
                return 0;
            case 1:
                PlaySe(kSeDecide);
                m_nListTop = 0;
                MenuCursor.Push(0);
                m_nState = kSellList;
                return 0;
            default:
                PlaySe(kSeDecide);
                // Back to the start state so that a later Step opens a fresh visit. Nothing is
                // popped, since the menu's level belongs to the owner.
                m_nState = kStart;
                return 1;
        }
    }
    if (Cancelled()) {
        // Inside a stage event only the leave command ends the visit.
        if (SceneMgr.m_nScene != kCampScene) return 0;
        PlaySe(kSeCancel);
        m_nState = kStart;
        return 1;
    }
    DrawBackground();
    Fonts[0].DrawTextInWindow(&BackBuffer, 10000, 272, 0, 0, SjisLiteral("かう\nうる\nでる"), 16);
    DrawCursors(false);
    return 0;
}

int Shop::GoodsList() {
    m_nListRows = Rows(m_Goods);
    MenuCursor.MoveList(Input().wDir, 1, m_nListTop, ShopLayout.y + 16, 16, ShopLayout.x,
                        m_nListRows, static_cast<int>(m_Goods.size()), 1, nullptr);
    KeySe(3);
    m_pSelected = EntryAt(m_Goods, MenuCursor.m_pCurrent->nRow);
    if (Decided()) {
        if (!m_pSelected) {
            PlaySe(kSeError);
            return 0;
        }
        m_nQuantity = 1;
        PlaySe(kSeDecide);
        MenuCursor.Push(0);
        m_nState = kBuyQuantity;
        return 0;
    }
    if (Cancelled()) {
        PlaySe(kSeCancel);
        MenuCursor.Pop(1);
        m_nState = kMainMenu;
        return 0;
    }
    DrawBackground();
    DrawGoods();
    DrawItemInfo(m_pSelected);
    DrawMoney();
    if (m_pSelected) DrawOwned(m_pSelected->m_nItem);
    DrawCursors(false);
    return 0;
}

int Shop::BuyQuantity() {
    m_nListRows = Rows(m_Goods);
    // The quantity window has the current level, so the list row is read from the one before it.
    m_pSelected = MenuCursor.m_pPrevious ? EntryAt(m_Goods, MenuCursor.m_pPrevious->nRow) : nullptr;
    if (!m_pSelected) {
        MenuCursor.Pop(1);
        m_nState = kGoodsList;
        return 0;
    }
    const int itemId = m_pSelected->m_nItem;
    const ItemRecord& item = ItemTable.CheckedVectorAt(itemId);
    // Direction 0 on a one-cell grid only places the cursor beside the quantity; the arrows are
    // left for QuantityStep.
    MenuCursor.MoveGrid(0, 240, LinesTop() + 112, 0, 0, 1, 1);
    // Room left for this item: a maximum of 99 with 95 owned allows 4. Owning more than the
    // maximum gives 0, which keeps the clamp range below valid.
    const int limit = std::max(0, item.m_nMaxStack - Progress.CountItem(itemId));
    m_nQuantity = std::clamp(m_nQuantity + QuantityStep(Input().wDir), 0, limit);
    KeySe(3);
    const int price = item.BuyTradePrice();
    // Lowers the quantity to what the money covers: 250 at a price of 100 turns 3 into 2. The test
    // for 0 guards the division, and free items keep the stack limit alone.
    if (price != 0 && Progress.m_nMoney < int64_t{m_nQuantity} * price)
        m_nQuantity = std::clamp(Progress.m_nMoney / price, 0, limit);

    if (Decided()) {
        // A purchase the inventory cannot take (no free entry) costs nothing.
        if (m_nQuantity <= 0 || Progress.AddItem(itemId, m_nQuantity) == 0) {
            PlaySe(kSeError);
            return 0;
        }
        PlaySe(kSeTrade);
        Progress.m_nMoney = ClampMoney(Progress.m_nMoney - int64_t{m_nQuantity} * price);
        MenuCursor.Pop(1);
        m_nState = kGoodsList;
        return 0;
    }
    if (Cancelled()) {
        PlaySe(kSeCancel);
        MenuCursor.Pop(1);
        m_nState = kGoodsList;
        return 0;
    }
    DrawBackground();
    DrawGoods();
    DrawItemInfo(m_pSelected);
    DrawMoney();
    DrawOwned(itemId);
    DrawQuantity("いくつかう？\n %2dコ %6dS", int64_t{m_nQuantity} * price);
    DrawCursors(true);
    return 0;
}

int Shop::SellList() {
    CheckedVector<ItemSlot>& inventory = Progress.m_Inventory;
    m_nListRows = Rows(inventory);
    MenuCursor.MoveList(Input().wDir, 1, m_nListTop, ShopLayout.y + 16, 16, ShopLayout.x,
                        m_nListRows, static_cast<int>(inventory.size()), 1, nullptr);
    KeySe(3);
    m_pSelected = EntryAt(inventory, MenuCursor.m_pCurrent->nRow);
    if (Decided()) {
        // The entry must exist and be valid before its id may index the item table. An item whose
        // trade price is 0 cannot be sold.
        if (m_pSelected && m_pSelected->IsValid() &&
            ItemTable.CheckedVectorAt(m_pSelected->m_nItem).BuyTradePrice() != 0) {
            m_nQuantity = 1;
            PlaySe(kSeDecide);
            MenuCursor.Push(0);
            m_nState = kSellQuantity;
        } else {
            PlaySe(kSeError);
        }
        return 0;
    }
    if (Cancelled()) {
        PlaySe(kSeCancel);
        MenuCursor.Pop(1);
        m_nState = kMainMenu;
        return 0;
    }
    DrawBackground();
    DrawSellList();
    DrawItemInfo(m_pSelected);
    DrawMoney();
    if (m_pSelected) DrawOwned(m_pSelected->m_nItem);
    DrawCursors(false);
    return 0;
}

int Shop::SellQuantity() {
    CheckedVector<ItemSlot>& inventory = Progress.m_Inventory;
    m_nListRows = Rows(inventory);
    m_pSelected =
        MenuCursor.m_pPrevious ? EntryAt(inventory, MenuCursor.m_pPrevious->nRow) : nullptr;
    if (!m_pSelected || !m_pSelected->IsValid()) {
        MenuCursor.Pop(1);
        m_nState = kSellList;
        return 0;
    }
    const int itemId = m_pSelected->m_nItem;
    const ItemRecord& item = ItemTable.CheckedVectorAt(itemId);
    MenuCursor.MoveGrid(0, 240, LinesTop() + 112, 0, 0, 1, 1);
    const int owned = Progress.CountItem(itemId);
    m_nQuantity = std::clamp(m_nQuantity + QuantityStep(Input().wDir), 1, std::max(1, owned));
    // The first clamp keeps at least 1, and this one lowers it to 0 when nothing is owned. With 5
    // owned the range is 1 to 5.
    m_nQuantity = std::clamp(m_nQuantity, 0, std::max(0, owned));
    KeySe(3);
    const int sellPrice = item.SellTradePrice();

    if (Decided()) {
        PlaySe(kSeTrade);
        // Money is paid only when the items really left the inventory: 3 at 20 add 60. Either way
        // the screen closes, because the sale may have changed the list m_pSelected points into.
        if (m_nQuantity > 0 && Progress.AddItem(itemId, -m_nQuantity) != 0)
            Progress.m_nMoney = ClampMoney(Progress.m_nMoney + int64_t{m_nQuantity} * sellPrice);
        MenuCursor.Pop(1);
        m_nState = kSellList;
        return 0;
    }
    if (Cancelled()) {
        PlaySe(kSeCancel);
        MenuCursor.Pop(1);
        m_nState = kSellList;
        return 0;
    }
    DrawBackground();
    DrawSellList();
    DrawItemInfo(m_pSelected);
    DrawMoney();
    DrawOwned(itemId);
    DrawQuantity("いくつうる？\n %2dコ %6dS", int64_t{m_nQuantity} * sellPrice);
    DrawCursors(true);
    return 0;
}

// Has to come before the other drawing of a frame, which it would otherwise cover.
void Shop::DrawBackground() {
    if (SceneMgr.m_nScene == kCampScene) {
        DDClear(&BackBuffer, 16);
        return;
    }
    DrawStageBehindShop();
}

void Shop::DrawGoods() {
    DrawItemList(&BackBuffer, ShopLayout.x, ShopLayout.y, m_Goods, m_nListTop, m_nListRows, 0, 1,
                 SjisLiteral("    しょうひん").c_str(), nullptr);
}

void Shop::DrawSellList() {
    DrawItemList(&BackBuffer, ShopLayout.x, ShopLayout.y, Progress.m_Inventory, m_nListTop,
                 m_nListRows, 1, 2, nullptr, nullptr);
}

void Shop::DrawItemInfo(ItemSlot* entry) {
    if (entry) entry->DrawHelp(&BackBuffer, 16, LinesTop() + 36);
}

void Shop::DrawMoney() {
    Fonts[0].DrawTextInWindowF(&BackBuffer, 240, LinesTop() + 56, 0, 0, "%dS", Progress.m_nMoney);
}

void Shop::DrawOwned(int itemId) {
    Fonts[0].DrawTextInWindowF(&BackBuffer, 240, LinesTop() + 76, 0, 0,
                               SjisLiteral("%dコもっています").c_str(), Progress.CountItem(itemId));
}

// The question must hold two %d fields, quantity first and amount second. The amount is narrowed
// to int because %d reads an int.
void Shop::DrawQuantity(const char* questionUtf8, int64_t amount) {
    Fonts[0].DrawTextInWindowF(&BackBuffer, 240, LinesTop() + 96, 0, 0,
                               SjisLiteral(questionUtf8).c_str(), m_nQuantity,
                               static_cast<int>(amount));
}

void Shop::DrawCursors(bool held) {
    SD* sheet = &ImageBank[kSlotAccessory];
    // While a quantity is being chosen, the list row keeps a second cursor image, from x 80 of the
    // sheet, to mark the item being traded.
    if (held && MenuCursor.m_pPrevious)
        DDBlt(&BackBuffer, MenuCursor.m_pPrevious->nX, MenuCursor.m_pPrevious->nY, 16, 16, sheet,
              80, 0, 1);
    DDBlt(&BackBuffer, MenuCursor.m_pCurrent->nX, MenuCursor.m_pCurrent->nY, 16, 16, sheet, 64, 0,
          1);
}
