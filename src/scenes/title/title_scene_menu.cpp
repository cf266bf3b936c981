/*
 * Handles input and drawing for the title menu and for the load list opened from it. Each call
 * moves the cursor, then either acts on a button press and returns without drawing, or draws the
 * frame. Continue pushes a cursor level and cancel in the list pops it, so the menu gets its own
 * row back. Starting or loading a game sets the next scene together with state 3, which ends the
 * work of both handlers.
 */
#include "data/progress_record.h"
#include "data/save_list.h"
#include "data/save_slots.h"
#include "foundation/fatal_error.h"
#include "media/draw/dd_blt.h"
#include "media/draw/dd_context.h"
#include "media/draw/image_file_table.h"
#include "media/input/input_state.h"
#include "media/sound/ds_sound.h"
#include "media/ui/cursor_stack.h"
#include "scenes/battle/battle_sound.h"
#include "scenes/framework/scene_manager.h"
#include "scenes/title/new_game.h"
#include "scenes/title/title_scene.h"

namespace {

constexpr int kSoundCursor = 0;
constexpr int kSoundDecide = 1;
constexpr int kSoundCancel = 2;
constexpr int kSoundError = 3;
constexpr int kDecide = 1;
constexpr int kCancel = 2;
constexpr int kSlotCursor = 6;
constexpr int kMaxListRows = 20;

InputState& Input() {
    return InputStates.CheckedVectorAt(0);
}

bool Pressed(int button) {
    return (Input().wButton & button) != 0;
}

}  // namespace

int TitleScene::TitleMenu() {
    const int dir = Input().wDir;
    MenuCursor.MoveGrid(dir, 208, 360, 0, 32, 1, m_nMenuCount);
    PlaySeOnKey(dir, 2, kSoundCursor);

    if (Pressed(kDecide)) {
        PlaySystemSound(kSoundDecide);
        const int row = MenuCursor.m_pCurrent->nRow;
        // A row outside the menu gives -1, which matches none of the codes, so the press does
        // nothing beyond its sound.
        const int code = (row >= 0 && row < m_nMenuCount) ? m_MenuCodes[row] : -1;
        if (code == kMenuNewGame) {
            StartNewGame();
            SceneMgr.m_nNextScene = kCampScene;
            m_nState = 3;
            m_nSubStep = 0;
        } else if (code == kMenuContinue) {
            MenuCursor.Push(0);
            m_nState = 2;
            m_nSubStep = 0;
        } else if (code == kMenuQuit) {
            // The window thread shuts the program down; the menu stays meanwhile.
            PostMainWindowClose();
        }
        return 0;
    }

    DrawBackground();
    const CursorLevel& cursor = *MenuCursor.m_pCurrent;
    DDBlt(&BackBuffer, cursor.nX, cursor.nY, 32, 32, &ImageBank[kSlotCursor], 0, 0, 1);
    return 0;
}

int TitleScene::LoadList() {
    if (m_nSubStep == 0) {
        *MenuCursor.m_pCurrent = CursorLevel{};
        m_nListTop = 0;
        // Limits the reset and the slot scan to the first call after entry; repeated on each call,
        // they would hold the cursor at the top.
        m_nSubStep = 1;
        ScanSaveSlots(SaveSlots);
    }

    const int count = static_cast<int>(SaveSlots.size());
    // The window shows at most 20 rows: 8 slots give 8 rows, 50 slots give 20, drawn from
    // m_nListTop on.
    m_nListRows = count < kMaxListRows ? count : kMaxListRows;
    const int dir = Input().wDir;
    MenuCursor.MoveList(dir, 1, m_nListTop, TitleLayout.y + 16, 16, TitleLayout.x, m_nListRows,
                        count, 1, nullptr);
    PlaySeOnKey(dir, 3, kSoundCursor);

    if (Pressed(kDecide)) {
        const int slot = MenuCursor.m_pCurrent->nRow;
        // The range test comes first because the slot then indexes the list; with no slots at all,
        // each decide press ends here.
        if (slot < 0 || slot >= count || SaveSlots.CheckedVectorAt(slot).m_bPresent == 0) {
            PlaySystemSound(kSoundError);
            return 0;
        }
        // A slot that can no longer be read (changed since the scan) is
        // refused like an empty one instead of starting a game from nothing.
        if (LoadGame(slot) == 0) {
            PlaySystemSound(kSoundError);
            // Marks the slot absent in the scanned list, so another press is refused above without
            // a new read until the list is opened again.
            SaveSlots.CheckedVectorAt(slot).m_bPresent = 0;
            return 0;
        }
        PlaySystemSound(kSoundDecide);
        SceneMgr.m_nNextScene = kCampScene;
        Progress.m_nLastSlot = slot;
        m_nState = 3;
        m_nSubStep = 0;
        return 0;
    }
    if (Pressed(kCancel)) {
        PlaySystemSound(kSoundCancel);
        MenuCursor.Pop(1);
        m_nState = 1;
        m_nSubStep = 0;
        return 0;
    }

    DrawBackground();
    DrawSaveList(&BackBuffer, TitleLayout.x, TitleLayout.y, SaveSlots, m_nListTop, m_nListRows);
    const CursorLevel& cursor = *MenuCursor.m_pCurrent;
    DDBlt(&BackBuffer, cursor.nX, cursor.nY, 16, 16, &ImageBank[kSlotCursor], 64, 0, 1);
    return 0;
}
