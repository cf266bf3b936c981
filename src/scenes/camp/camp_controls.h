#pragma once

#include <algorithm>
#include <cstdint>

#include "media/input/input_state.h"
#include "scenes/battle/battle_sound.h"

// Input and sounds shared by the camp's screens.
namespace camp {

constexpr int kSeCursor = 0;
constexpr int kSeDecide = 1;
constexpr int kSeCancel = 2;
constexpr int kSeError = 3;
constexpr int kSeEquip = 4;
constexpr int kSeDone = 7;  // hire, revive, release or save completed

constexpr int kMoneyLimit = 999999;
constexpr int kGridX = 208;
constexpr int kGridY = 192;
constexpr int kClearPalette = 16;

inline InputState& Input() {
    return InputStates.CheckedVectorAt(0);
}
inline uint16_t Dir() {
    return Input().wDir;
}
inline bool Decided() {
    return (Input().wButton & 1) != 0;
}
inline bool Cancelled() {
    return (Input().wButton & 2) != 0;
}
// The third button, reported on every frame it is held.
inline bool ThirdButton() {
    return (Input().wButton & 4) != 0;
}
inline void Se(int n) {
    PlaySystemSound(n);
}
inline int ClampMoney(int64_t money) {
    return static_cast<int>(std::clamp<int64_t>(money, 0, kMoneyLimit));
}

}  // namespace camp
