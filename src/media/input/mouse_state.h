#pragma once

// The left and right mouse buttons as the main window last read them.
// Index 0 is the left button, 1 the right.
struct MouseState {
    int bHeld[2] = {};
    int bPressed[2] = {};   // 1 only on the first update after the button went down
    int bReleased[2] = {};  // 1 when held at the previous update and not now

    // mask bit 1: held flags; bit 2: pressed flags; bit 4: released flags.
    void Update(int mask);

private:
    int m_bWasHeld[2] = {};
    int m_bPressReported[2] = {};
};
