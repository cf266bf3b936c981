#pragma once

#include <cstdint>

// The test play: the notices to the authoring program and the debugging keys.

// Linux has no authoring program to tell of a test play's start and end, so
// both notices do nothing; every place that would send one calls them.
void NotifyTestPlayStarted(int32_t value);
void NotifyTestPlayEnded(int32_t value);

// Virtual keys of the test-play keys.
constexpr uint32_t VK_ESCAPE = 0x1B;
constexpr uint32_t VK_F1 = 0x70;
constexpr uint32_t VK_F8 = 0x77;
constexpr uint32_t VK_F9 = 0x78;

// The action of one of F1 to F8 on the game data (party, money, scout points,
// battle, stage, inventory and skills). The caller holds the workers. Other keys do nothing.
void RunTestPlayKey(uint32_t vk);
