#include "app/input_startup.h"

#include "media/input/input_state.h"
#include "media/input/key_config.h"
#include "platform/input/joystick.h"

void StartInputDevices() {
    for (InputState& input : InputStates) input.InitJoyButtons();
    // Without a joystick subsystem the polls fail quietly and the keyboard answers.
    platform::InitJoysticks();
    if (!LoadKeyConfig("user_data\\CustomKey.dat", KeyConfig)) SetDefaultKeyConfig(KeyConfig);
    SetAsideUnusableKeyConfig(KeyConfig);
}

void StopInputDevices() {
    platform::ShutdownJoysticks();
}
