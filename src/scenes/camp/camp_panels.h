#pragma once

#include "data/item_slot.h"
#include "data/save_slots.h"
#include "data/skill_slot.h"
#include "foundation/checked_vector.h"

struct SD;
class UnitRecord;

// The unit, item and save panels that the camp and the shop draw, in one
// place so that the screens call them the same way.
void DrawUnitChip(SD* target, UnitRecord& unit, int x, int y, int flag);
void DrawUnitStatusPanel(SD* target, UnitRecord& unit, int x, int y, int showBase);
void DrawUnitSkillList(SD* target, UnitRecord& unit, int x, int y, int first, int rows);
void DrawSkillHelp(SD* target, const SkillSlot& slot, int x, int y);
// The help of the slot's item; of the item id for DrawItemIdHelp.
void DrawItemHelp(SD* target, const ItemSlot& slot, int x, int y);
void DrawItemIdHelp(SD* target, int itemId, int x, int y);
// title null: the default title; emptyText null: empty rows stay blank.
void DrawItemListPanel(SD* target, int x, int y, CheckedVector<ItemSlot>& list, int first, int rows,
                       int showCount, int priceMode, const char* title, const char* emptyText);
void DrawSaveListPanel(SD* target, int x, int y, CheckedVector<SaveSlotSummary>& summaries,
                       int first, int rows);
