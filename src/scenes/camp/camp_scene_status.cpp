// Status (view a unit, reorder the party and a unit's skills) and Items
// (reorder the inventory).
#include <algorithm>
#include <utility>

#include "data/item_list.h"
#include "data/progress_record.h"
#include "media/draw/dd_context.h"
#include "media/draw/dd_fill.h"
#include "media/sound/ds_sound.h"
#include "media/ui/cursor_stack.h"
#include "scenes/camp/camp_controls.h"
#include "scenes/camp/camp_scene.h"

using namespace camp;

namespace {

constexpr int kSkillRows = 10;
constexpr int kItemRows = 20;

bool SameCell(const CursorLevel& a, const CursorLevel& b) {
    return a.nCol == b.nCol && a.nRow == b.nRow;
}

// Swaps whole records in place. A FriendRecord pointer therefore keeps naming the slot, not the
// unit that was in it. Equal indexes leave the party as it was.
void SwapPartySlots(int a, int b) {
    FriendRecord first = PartyRoster.CheckedVectorAt(a);
    PartyRoster.CheckedVectorAt(a) = PartyRoster.CheckedVectorAt(b);
    PartyRoster.CheckedVectorAt(b) = first;
}

template <class T>
void SwapEntries(CheckedVector<T>& list, int a, int b) {
    // An empty list has no entry to read, and equal rows need no swap. Otherwise both indexes must
    // lie inside the list.
    if (list.empty() || a == b) return;
    T first = list.CheckedVectorAt(a);
    list.CheckedVectorAt(a) = list.CheckedVectorAt(b);
    list.CheckedVectorAt(b) = first;
}

}  // namespace

// Sub-steps 1 and 2 take two picks on the party grid: different cells swap their slots, the same
// cell twice opens the unit's skills. Sub-steps 3 and 4 take two picks on the skill list to swap
// skills. The second pick has a level of its own, so the first is read from m_pPrevious and the
// second from m_pCurrent.
int CampScene::Status() {
    switch (m_nSubStep) {
        case 0:
            StartCommand();
            [[fallthrough]];
        case 1: {
            const int pick = GridPick();
            if (pick == 1) {
                // The first pick is not checked for a unit, so an empty slot can be held and a
                // unit swapped into it.
                Se(kSeDecide);
                MenuCursor.Push(1);
                m_nSubStep = 2;
            } else if (pick == 2) {
                BackToMenu(true);
            }
            return 0;
        }
        case 2: {
            MenuCursor.MoveGrid(Dir(), kGridX, kGridY, 32, 32, 8, 8);
            PlaySeOnKey(Dir(), 3, kSeCursor);
            const CursorLevel& second = *MenuCursor.m_pCurrent;
            const CursorLevel& first = *MenuCursor.m_pPrevious;
            if (Decided()) {
                if (SameCell(first, second)) {
                    m_nListTop = 0;
                    if (FriendRecord* unit = MemberAtCursor(&second)) {
                        Se(kSeDecide);
                        m_pUnit = unit;
                        MenuCursor.Push(0);
                        m_nSubStep = 3;
                    } else {
                        Se(kSeError);
                        MenuCursor.Pop(1);
                        m_nSubStep = 1;
                    }
                } else {
                    Se(kSeDecide);
                    // Column 3 of row 1 is slot 3 + 8 × 1 = 11; picking it and then column 0 of
                    // row 0 swaps slots 11 and 0.
                    SwapPartySlots(PartyGridIndex(first), PartyGridIndex(second));
                    MenuCursor.Pop(2);
                    m_nSubStep = 1;
                }
                return 0;
            }
            if (Cancelled()) {
                Se(kSeCancel);
                MenuCursor.Pop(2);
                m_nSubStep = 1;
                return 0;
            }
            DrawGridPick();
            // Drawn after the grid, which clears the buffer, and with a different image from the
            // moving cursor, so the held cell can be told apart.
            DrawCursorImage(*MenuCursor.m_pPrevious, 32, 32, 32);
            return 0;
        }
        case 3: {
            const int result = SkillList(m_nListTop, false);
            if (result == 1) {
                Se(kSeDecide);
                MenuCursor.Push(1);
                m_nSubStep = 4;
            } else if (result == 2) {
                Se(kSeCancel);
                // Two levels were pushed on the way from the grid, the second pick and the skill
                // list, so two pops are needed.
                MenuCursor.Pop(1);
                MenuCursor.Pop(1);
                m_nSubStep = 1;
            }
            return 0;
        }
        default: {
            const int result = SkillList(m_nListTop, true);
            if (result == 1 && m_pUnit) {
                Se(kSeDecide);
                SwapEntries(m_pUnit->m_Skills, MenuCursor.m_pPrevious->nRow,
                            MenuCursor.m_pCurrent->nRow);
                MenuCursor.Pop(2);
                m_nSubStep = 3;
            } else if (result == 2) {
                Se(kSeCancel);
                MenuCursor.Pop(2);
                m_nSubStep = 3;
            }
            return 0;
        }
    }
}

// Shared by Status and Recruit. Returns 1 on decide and 2 on cancel, both without drawing, and 0
// after it has drawn the screen. A null unit also gives 2, which sends the caller back a step. A
// decide is reported even for an empty skill list, so the caller must cope with that.
int CampScene::SkillList(int32_t& top, bool secondPick) {
    if (!m_pUnit) return 2;
    const int count = static_cast<int>(m_pUnit->m_Skills.size());
    m_nListRows = std::min(count, kSkillRows);
    MenuCursor.MoveList(Dir(), 1, top, 256, 16, 216, m_nListRows, count, 1,
                        secondPick ? MenuCursor.m_pPrevious : nullptr);
    PlaySeOnKey(Dir(), 3, kSeCursor);
    if (Decided()) return 1;
    if (Cancelled()) return 2;
    DrawSkillScreen(top, secondPick ? MenuCursor.m_pPrevious : nullptr);
    return 0;
}

// Needs m_pUnit set and m_nListRows up to date; SkillList sees to both before the call.
void CampScene::DrawSkillScreen(int32_t top, const CursorLevel* held) {
    DDClear(&BackBuffer, kClearPalette);
    DrawMoneyLine(&BackBuffer, CampLayout[2].x, CampLayout[2].y);
    m_pUnit->DrawStatusPanel(&BackBuffer, CampLayout[3].x, CampLayout[3].y, 1);
    m_pUnit->DrawSkillList(&BackBuffer, CampLayout[4].x, CampLayout[4].y, top, m_nListRows);
    const int row = MenuCursor.m_pCurrent->nRow;
    if (row >= 0 && row < static_cast<int>(m_pUnit->m_Skills.size()))
        m_pUnit->m_Skills.CheckedVectorAt(row).DrawHelp(&BackBuffer, 16, 216);
    DrawHeldCursor(held);
    DrawListCursor();
}

// One body serves both picks: sub-step 2 means a first row is held on the level below. The swap
// works on Progress.m_Inventory itself, so the new order stays after leaving.
int CampScene::Items() {
    CheckedVector<ItemSlot>& inventory = Progress.m_Inventory;
    if (m_nSubStep == 0) {
        StartCommand();
        m_nListTop = 0;
    }
    const bool secondPick = m_nSubStep == 2;
    const int count = static_cast<int>(inventory.size());
    m_nListRows = std::min(count, kItemRows);
    MenuCursor.MoveList(Dir(), 1, m_nListTop, 64, 16, 216, m_nListRows, count, 1,
                        secondPick ? MenuCursor.m_pPrevious : nullptr);
    PlaySeOnKey(Dir(), 3, kSeCursor);
    if (Decided()) {
        Se(kSeDecide);
        if (secondPick) {
            if (count > 0)
                SwapEntries(inventory, MenuCursor.m_pPrevious->nRow, MenuCursor.m_pCurrent->nRow);
            MenuCursor.Pop(2);
            m_nSubStep = 1;
        } else {
            MenuCursor.Push(1);
            m_nSubStep = 2;
        }
        return 0;
    }
    if (Cancelled()) {
        // With a row held, cancel just drops it; otherwise it leaves for the main menu.
        if (secondPick) {
            Se(kSeCancel);
            MenuCursor.Pop(2);
            m_nSubStep = 1;
        } else {
            BackToMenu(true);
        }
        return 0;
    }
    DDClear(&BackBuffer, kClearPalette);
    DrawMoneyLine(&BackBuffer, CampLayout[2].x, CampLayout[2].y);
    DrawItemList(&BackBuffer, CampLayout[6].x, CampLayout[6].y, inventory, m_nListTop, m_nListRows,
                 1, 0, nullptr, nullptr);
    const int row = MenuCursor.m_pCurrent->nRow;
    if (row >= 0 && row < count) inventory.CheckedVectorAt(row).DrawHelp(&BackBuffer, 16, 24);
    if (secondPick) DrawHeldCursor(MenuCursor.m_pPrevious);
    DrawListCursor();
    return 0;
}
