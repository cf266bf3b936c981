/*
 * Lets the stage's states share one input device and one cursor stack, so that a menu's movement,
 * its sound and the button tests read the same input.
 */
#include "scenes/stage/stage_support.h"

#include "media/input/input_state.h"
#include "media/sound/ds_sound.h"
#include "media/ui/cursor_stack.h"
#include "platform/window_mailbox.h"

void SendPlayBgm(int channel, int slot) {
    platform::SendWindowMessage(
        {WM_PLAYBGM, static_cast<uintptr_t>(channel), static_cast<intptr_t>(slot)});
}

InputState& StageInput() {
    return InputStates.CheckedVectorAt(0);
}

bool DecidePressed() {
    return (StageInput().wButton & kButtonDecide) != 0;
}

bool CancelPressed() {
    return (StageInput().wButton & kButtonCancel) != 0;
}

// Fetch this again after a push or pop, since a pointer kept from before may no longer be the
// current level.
CursorLevel* CurrentCursor() {
    return MenuCursor.m_pCurrent;
}

void RunMenu(int x, int y, int rows) {
    const int dir = StageInput().wDir;
    MenuCursor.MoveGrid(dir, x, y, 0, 16, 1, rows);
    PlaySeOnKey(dir, 2, kSoundCursor);
}
