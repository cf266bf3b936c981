// Parses arbitrary "user_data\CustomKey.dat" bytes and polls through the
// result with every key and a few joysticks held, so that any device number,
// key code or count from the file is exercised.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "media/input/input_state.h"
#include "media/input/key_config.h"
#include "platform/input/joystick.h"
#include "platform/input/key_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = [] {
        for (int vk = 0; vk < 256; ++vk) platform::SetKeyDown(vk, (vk & 1) != 0);
        platform::JoystickReading r;
        r.x = 0;
        r.y = 65535;
        r.buttons = 0xA5A5A5A5;
        for (int j = 0; j < platform::kMaxJoysticks; j += 3) platform::SetTestJoystick(j, r);
        return true;
    }();
    (void)ready;
    KeyConfig = KeyConfigData{};
    ParseKeyConfig(std::string_view(reinterpret_cast<const char*>(data), size), KeyConfig);
    InputState state;
    state.InitJoyButtons();
    state.SetKeyRepeat(18, 6);
    for (int frame = 0; frame < 3; ++frame) {
        if (!state.PollConfig(1, 60)) state.PollFixed(KeyConfig.nJoyCt, 3, KeyConfig.nEntryCt);
        state.RepeatDirections();
        state.LatchButtons(static_cast<uint16_t>(KeyConfig.nEntryCt));
    }
    KeyConfig.bUseConfig = 1;
    state.PollConfig(1, KeyConfig.nJoyCt);
    return 0;
}
