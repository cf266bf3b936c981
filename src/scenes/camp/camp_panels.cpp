// The panels of the unit, item and save records are drawn by the data layer;
// until its drawing operations are in place these draw nothing.
#include "scenes/camp/camp_panels.h"

#include "data/unit_record.h"

void DrawUnitChip(SD*, UnitRecord&, int, int, int) {}

void DrawUnitStatusPanel(SD*, UnitRecord&, int, int, int) {}

void DrawUnitSkillList(SD*, UnitRecord&, int, int, int, int) {}

void DrawSkillHelp(SD*, const SkillSlot&, int, int) {}

void DrawItemHelp(SD*, const ItemSlot&, int, int) {}

void DrawItemIdHelp(SD*, int, int, int) {}

void DrawItemListPanel(SD*, int, int, CheckedVector<ItemSlot>&, int, int, int, int, const char*,
                       const char*) {}

void DrawSaveListPanel(SD*, int, int, CheckedVector<SaveSlotSummary>&, int, int) {}
