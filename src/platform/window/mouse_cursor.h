#pragma once

namespace platform {

// The mouse cursor's display count, kept as the game's ShowCursor calls keep
// it: the cursor is shown while the count is 0 or more (it starts at 0).
// Any thread; the window shows or hides the cursor over itself at its next
// PumpEvents.
int ShowCursor(bool show);
bool CursorShown();
// Back to the start value (tests).
void ResetCursorCount();

}  // namespace platform
