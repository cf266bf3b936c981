#pragma once

#include <cstdint>

#include "foundation/checked_vector.h"

struct CursorLevel;
class FriendRecord;
class ItemSlot;
class LandRecord;
class SkillSlot;
class UnitRecord;

// The record pictures the stage shows: unit chips, status panels and skill
// lists, item lists and help lines, terrain information, and the camp's
// party grid and money line. They forward to the records' and the camp's
// own drawing; each is a single place to join once that drawing exists.
void DrawUnitChip(UnitRecord& unit, int x, int y);
void DrawUnitStatusPanel(UnitRecord& unit, int x, int y);
void DrawUnitSkillList(UnitRecord& unit, int x, int y, int top, int rows);
void DrawSkillHelp(SkillSlot& slot, int x, int y);
void DrawItemHelp(ItemSlot& slot, int x, int y);
void DrawInventoryList(CheckedVector<ItemSlot>& items, int x, int y, int top, int rows);
void DrawLandInfo(LandRecord& land, int x, int y, int withMove);
void DrawPartyGridAt(int x, int y);
void DrawMoneyLineAt(int x, int y);
// The party member under the party grid's cursor (8 columns of 8 rows);
// null for an empty slot.
FriendRecord* PartyMemberAtCursor(const CursorLevel* cursor);
