#pragma once

#include <cstdint>

#include "data/item_slot.h"
#include "foundation/checked_vector.h"

// Top-left corner of the goods and sell lists.
struct ShopPoint {
    int32_t x = 0;
    int32_t y = 0;
};
extern const ShopPoint ShopLayout;

// The buying and selling component of the camp and of the event shop
// command. The owner hands it the goods with SetGoods and calls Step once per
// frame until it returns 1. Purchases go into the party inventory for the
// item's price; sales take from it for the item's sell price.
class Shop {
public:
    // States.
    static constexpr int32_t kStart = 0;
    static constexpr int32_t kMainMenu = 1;
    static constexpr int32_t kGoodsList = 2;
    static constexpr int32_t kBuyQuantity = 3;
    static constexpr int32_t kSellList = 4;
    static constexpr int32_t kSellQuantity = 5;

    // Goods := a copy of the list; the next Step starts at the main menu.
    void SetGoods(const CheckedVector<ItemSlot>& goods);
    // One frame; 1 when the customer has left (the state is 0 again), else 0.
    int Step();

    void DrawBackground();
    void DrawGoods();
    void DrawSellList();
    void DrawItemInfo(ItemSlot* entry);
    void DrawMoney();
    void DrawOwned(int itemId);
    // Every sound of the shop: posted to the event thread's game-thread queue
    // while an event runs, else played at once.
    void PlaySe(int n);

    int32_t m_nState = kStart;
    int32_t m_nListTop = 0;
    int32_t m_nListRows = 0;  // at most 15
    CheckedVector<ItemSlot> m_Goods;
    ItemSlot* m_pSelected = nullptr;  // the entry under the list cursor
    int32_t m_nQuantity = 0;

private:
    int MainMenu();
    int GoodsList();
    int BuyQuantity();
    int SellList();
    int SellQuantity();
    // Y of the lines under the list: help, money, owned count, quantity window.
    int32_t LinesTop() const { return ShopLayout.y + 16 * m_nListRows; }
    // The entry at the row of the list; null for an empty list.
    ItemSlot* EntryAt(CheckedVector<ItemSlot>& list, int row);
    // The cursor sound of the direction pairs in the mask (1 left/right, 2 up/down).
    void KeySe(int mask);
    void DrawQuantity(const char* questionUtf8, int64_t amount);
    void DrawCursors(bool held);
};
