// Equipment: a unit's weapon and other equipment against the inventory.
#include <algorithm>

#include "data/database_tables.h"
#include "data/item_list.h"
#include "data/item_record.h"
#include "data/progress_record.h"
#include "foundation/sjis_literal.h"
#include "media/draw/dd_context.h"
#include "media/draw/dd_fill.h"
#include "media/sound/ds_sound.h"
#include "media/ui/cursor_stack.h"
#include "scenes/camp/camp_controls.h"
#include "scenes/camp/camp_scene.h"

using namespace camp;

namespace {

constexpr int kCandidateRows = 10;

}  // namespace

// Sub-step 1 picks the unit, 2 one of its two equipment slots and 3 the item. Going forward from 1
// pushes a cursor level and going back pops one, so MenuCursor and m_nSubStep must change
// together. Input is handled before drawing, and a frame that decides or cancels draws nothing.
int CampScene::Equipment() {
    switch (m_nSubStep) {
        case 0:
            StartCommand();
            [[fallthrough]];
        case 1: {
            const int pick = GridPick();
            if (pick == 1) {
                if (FriendRecord* unit = MemberAtCursor(MenuCursor.m_pCurrent)) {
                    Se(kSeDecide);
                    m_pUnit = unit;
                    MenuCursor.Push(0);
                    m_nSubStep = 2;
                } else {
                    Se(kSeError);
                }
            } else if (pick == 2) {
                BackToMenu(true);
            }
            return 0;
        }
        case 2: {
            if (!m_pUnit) {
                MenuCursor.Pop(1);
                m_nSubStep = 1;
                return 0;
            }
            MenuCursor.MoveGrid(Dir(), 16, 144, 0, 16, 1, 2);
            PlaySeOnKey(Dir(), 2, kSeCursor);
            const int slot = MenuCursor.m_pCurrent->nRow;
            if (Decided()) {
                Se(kSeDecide);
                // Row 0 asks for filter value 1 and row 1 for 2. The list is filled here and not
                // refreshed in sub-step 3, so it has to be built again each time that step is
                // entered.
                Progress.FilterItems(m_Candidates, slot + 1, true);
                m_nListTop = 0;
                MenuCursor.Push(0);
                m_nSubStep = 3;
            } else if (Cancelled()) {
                Se(kSeCancel);
                MenuCursor.Pop(1);
                m_nSubStep = 1;
            } else if (ThirdButton()) {
                // An empty slot has nothing to take off.
                const bool equipped = m_pUnit->m_Equip[static_cast<size_t>(slot)].m_nItem != 0;
                // The equipped test comes first, so Unequip is not called on an empty slot; a
                // return of 0 from it also gives the error sound.
                Se(equipped && m_pUnit->Unequip(slot) != 0 ? kSeDecide : kSeError);
            } else {
                DDClear(&BackBuffer, kClearPalette);
                DrawMoneyLine(&BackBuffer, CampLayout[2].x, CampLayout[2].y);
                m_pUnit->DrawStatusPanel(&BackBuffer, CampLayout[3].x, CampLayout[3].y, 1);
                // An empty slot holds item 0, so its help comes from entry 0 of ItemTable.
                ItemTable.CheckedVectorAt(m_pUnit->m_Equip[static_cast<size_t>(slot)].m_nItem)
                    .DrawHelp(&BackBuffer, 16, 216);
                DrawListCursor();
            }
            return 0;
        }
        default: {
            const int count = static_cast<int>(m_Candidates.size());
            // Up to ten rows show at once: 4 candidates give 4 rows, 25 give 10 and the rest
            // scroll through m_nListTop.
            m_nListRows = std::min(count, kCandidateRows);
            MenuCursor.MoveList(Dir(), 1, m_nListTop, 256, 16, 216, m_nListRows, count, 1, nullptr);
            PlaySeOnKey(Dir(), 3, kSeCursor);
            const int row = MenuCursor.m_pCurrent->nRow;
            if (Decided()) {
                // The item list's level is now on top, so the slot row is read from the level
                // below it.
                const int slot = MenuCursor.m_pPrevious->nRow;
                // The count test guards the lookup, as an empty list has no row 0. If Equip
                // returns 0 the list stays open with an error sound.
                if (m_pUnit && count > 0 &&
                    m_pUnit->Equip(slot, m_Candidates.CheckedVectorAt(row)) != 0) {
                    Se(kSeEquip);
                    MenuCursor.Pop(1);
                    m_nSubStep = 2;
                } else {
                    Se(kSeError);
                }
                return 0;
            }
            if (Cancelled()) {
                Se(kSeCancel);
                MenuCursor.Pop(1);
                m_nSubStep = 2;
                return 0;
            }
            DDClear(&BackBuffer, kClearPalette);
            DrawMoneyLine(&BackBuffer, CampLayout[2].x, CampLayout[2].y);
            if (m_pUnit) m_pUnit->DrawStatusPanel(&BackBuffer, CampLayout[3].x, CampLayout[3].y, 1);
            DrawItemList(&BackBuffer, CampLayout[5].x, CampLayout[5].y, m_Candidates, m_nListTop,
                         m_nListRows, 1, 0, nullptr, SjisLiteral("そうびをはずす").c_str());
            if (count > 0) m_Candidates.CheckedVectorAt(row).DrawHelp(&BackBuffer, 16, 216);
            DrawHeldCursor(MenuCursor.m_pPrevious);
            DrawListCursor();
            return 0;
        }
    }
}
