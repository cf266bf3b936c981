/*
 * Samples both mouse buttons on each update and compares them with remembered states; flag groups
 * left out of the mask keep their old values.
 */
#include "media/input/mouse_state.h"

#include "platform/input/key_state.h"

void MouseState::Update(int mask) {
    static const int kKeys[2] = {platform::VK_LBUTTON, platform::VK_RBUTTON};
    for (int b = 0; b < 2; ++b) {
        int down = platform::IsKeyDown(kKeys[b]) ? 1 : 0;
        if (mask & 1) bHeld[b] = down;
        if (mask & 2) {
            // The reported state moves only with this mask bit, so a press first seen by other
            // updates still counts later if held.
            bPressed[b] = down && !m_bPressReported[b];
            m_bPressReported[b] = down;
        }
        if (mask & 4) bReleased[b] = m_bWasHeld[b] && !down;
        m_bWasHeld[b] = down;
    }
}
