// WAITING: the record and camp drawing these forward to is not in place yet;
// until it is they draw nothing.
#include "scenes/stage/stage_record_draw.h"

#include "data/progress_record.h"
#include "media/ui/cursor_stack.h"

void DrawUnitChip(UnitRecord&, int, int) {}
void DrawUnitStatusPanel(UnitRecord&, int, int) {}
void DrawUnitSkillList(UnitRecord&, int, int, int, int) {}
void DrawSkillHelp(SkillSlot&, int, int) {}
void DrawItemHelp(ItemSlot&, int, int) {}
void DrawInventoryList(CheckedVector<ItemSlot>&, int, int, int, int) {}
void DrawLandInfo(LandRecord&, int, int, int) {}
void DrawPartyGridAt(int, int) {}
void DrawMoneyLineAt(int, int) {}

FriendRecord* PartyMemberAtCursor(const CursorLevel* cursor) {
    if (cursor->nCol < 0 || cursor->nCol >= 8 || cursor->nRow < 0 || cursor->nRow >= 8)
        return nullptr;
    FriendRecord& member = PartyRoster.CheckedVectorAt(cursor->nRow * 8 + cursor->nCol);
    return member.m_nClass != 0 ? &member : nullptr;
}
