/*
 * Runs the shared part of a scene's frame: input is processed first, then the one-time set-up, and
 * last the handler that m_nState selects.
 */
#include "scenes/framework/scene_base.h"

#include "media/input/input_state.h"
#include "scenes/framework/scene_guard.h"

void SceneBase::UpdateScene(uint16_t latchMask) {
    InputState& input = InputStates.CheckedVectorAt(0);
    input.RepeatDirections();
    input.LatchButtons(latchMask);

    if (m_nState == -1) {
        RunGuarded([this] { Init(); });
        // Set even when RunGuarded caught a failure, so Init is not tried again.
        m_nState = 0;
    }
    if (m_StateHandlers.empty()) return;
    StateHandler handler = m_StateHandlers.CheckedVectorAt(m_nState);
    (this->*handler)();
}
