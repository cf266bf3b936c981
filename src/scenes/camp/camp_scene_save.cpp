// Save: the game into one of the save slots.
#include <algorithm>
#include <string>

#include "data/progress_record.h"
#include "data/save_list.h"
#include "data/save_slots.h"
#include "foundation/sjis_literal.h"
#include "media/draw/dd_context.h"
#include "media/draw/dd_fill.h"
#include "media/sound/ds_sound.h"
#include "media/text/font.h"
#include "media/ui/cursor_stack.h"
#include "media/ui/mes_box.h"
#include "scenes/camp/camp_controls.h"
#include "scenes/camp/camp_scene.h"

using namespace camp;

namespace {

constexpr int kSaveRows = 20;

// Saves the slot; a failed save keeps the old file and tells the player.
void SaveToSlot(int slot) {
    // Set before the save is tried and kept if it fails, so the next visit to the list still
    // starts at this slot.
    Progress.m_nLastSlot = slot;
    if (SaveGame(slot)) {
        Se(kSeDone);
        return;
    }
    Se(kSeError);
    std::string path;
    SaveSlotPath(path, slot);
    ErrorMesBoxF(SjisLiteral("%s のセーブに失敗！").c_str(), path.c_str());
}

}  // namespace

// Sub-step 0 runs on into 1 in the same frame; 1 picks the slot and 2 asks for confirmation.
// Saving and declining both return to the slot list, which stays open until cancel.
int CampScene::Save() {
    const int count = static_cast<int>(SaveSlots.size());
    if (m_nSubStep == 0) {
        StartCommand();
        // StartCommand zeroes the cursor level, so the row is set after it. The cursor and the
        // list top both begin at the last used slot, and MoveList runs on them before anything is
        // drawn.
        MenuCursor.m_pCurrent->nRow = Progress.m_nLastSlot;
        ScanSaveSlots(SaveSlots);
        // At most 20 slots show at once: 8 slots give 8 rows, 50 give 20.
        m_nListRows = std::min(count, kSaveRows);
        m_nListTop = Progress.m_nLastSlot;
    }
    if (m_nSubStep == 1) {
        MenuCursor.MoveList(Dir(), 1, m_nListTop, 48, 16, 152, m_nListRows, count, 1, nullptr);
        PlaySeOnKey(Dir(), 3, kSeCursor);
        if (Decided()) {
            Se(kSeDecide);
            MenuCursor.PushAt(0, 1);
            m_nSubStep = 2;
            return 0;
        }
        if (Cancelled()) {
            BackToMenu(true);
            return 0;
        }
        DDClear(&BackBuffer, kClearPalette);
        DrawMoneyLine(&BackBuffer, CampLayout[2].x, CampLayout[2].y);
        DrawSaveList(&BackBuffer, CampLayout[8].x, CampLayout[8].y, SaveSlots, m_nListTop,
                     m_nListRows);
        DrawListCursor();
        return 0;
    }
    MenuCursor.MoveGrid(Dir(), 272, 400, 0, 16, 1, 2);
    PlaySeOnKey(Dir(), 2, kSeCursor);
    if (Decided()) {
        if (MenuCursor.m_pCurrent->nRow == 0) {
            // The question has its own level on top, so the slot is the row of the level below. A
            // list row is used directly as the slot number.
            SaveToSlot(MenuCursor.m_pPrevious->nRow);
        } else {
            Se(kSeDecide);
        }
        MenuCursor.Pop(1);
        m_nSubStep = 1;
        return 0;
    }
    if (Cancelled()) {
        Se(kSeCancel);
        MenuCursor.Pop(1);
        m_nSubStep = 1;
        return 0;
    }
    DDClear(&BackBuffer, kClearPalette);
    DrawMoneyLine(&BackBuffer, CampLayout[2].x, CampLayout[2].y);
    DrawSaveList(&BackBuffer, CampLayout[8].x, CampLayout[8].y, SaveSlots, m_nListTop, m_nListRows);
    Fonts[0].DrawTextInWindow(&BackBuffer, 10000, 400, 0, 0, SjisLiteral("セーブする\nもどる"), 16);
    DrawHeldCursor(MenuCursor.m_pPrevious);
    DrawListCursor();
    return 0;
}
