#pragma once

#include <cstdint>

#include "data/item_slot.h"
#include "foundation/checked_vector.h"

struct SD;

// Operations on item lists (inventory, shop goods, filtered menus). Item
// records are looked up in ItemTable.

// Index of the first slot whose item is of the kind (an empty slot has the
// kind of item 0); 0 when none.
int FindItemOfKind(CheckedVector<ItemSlot>& list, int kind);
// Index of the first slot holding the item; -1 when none.
int FindItemSlot(const CheckedVector<ItemSlot>& list, int itemId);
int CountItem(const CheckedVector<ItemSlot>& list, int itemId);
// Adds (delta > 0) or removes (delta < 0) items; 1 done, 0 not. Counts stay
// within 0 .. the item's maximum stack; a slot whose count reaches 0 is freed.
int AddItem(CheckedVector<ItemSlot>& list, int itemId, int delta);
// Destination := the source slots whose item is of the kind, plus one empty
// slot at the end when addEmptyRow is set.
void FilterItemsByKind(CheckedVector<ItemSlot>& source, CheckedVector<ItemSlot>& destination,
                       int kind, bool addEmptyRow);

// A window of `rows` rows below a title line (title nullptr: "    もちもの"),
// the list's slots from `first` on; an empty slot shows emptyText (when
// given). Wider by 128 with a price, by 48 with counts.
void DrawItemList(SD* target, int32_t x, int32_t y, CheckedVector<ItemSlot>& list, int32_t first,
                  int32_t rows, int32_t showCount, int32_t priceMode, const char* title,
                  const char* emptyText);
