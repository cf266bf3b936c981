#include "scenes/framework/frame_services.h"

#include "media/input/input_state.h"
#include "media/input/key_config.h"

namespace {

constexpr int kJoystickRetry = 60;
constexpr int kJoystickAndKeyboard = 3;

void PollInputDevice0() {
    InputState& input = InputStates.CheckedVectorAt(0);
    if (KeyConfig.bUseConfig)
        input.PollConfig(1, kJoystickRetry);
    else
        input.PollFixed(0, kJoystickAndKeyboard, kJoystickRetry);
}

}  // namespace

FrameServices DefaultFrameServices() {
    FrameServices services;
    services.PollInput = &PollInputDevice0;
    // The frame pacing, surface restore, debug text and presentation are
    // joined here as the drawing layer provides them.
    return services;
}

FrameServices g_FrameServices = DefaultFrameServices();
