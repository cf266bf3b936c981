#pragma once

#include <cstdint>

// A screen position of the battle; x 10000 means centred.
struct BattlePoint {
    int32_t x = 0;
    int32_t y = 0;
};

constexpr int32_t kCentred = 10000;

// 0 unused, 1 side A, 2 side B, 3 command menu, 4 skill list, 5 item list,
// 6 timeline bar, 7 terrain window, 8 action preview, 9 action name,
// 10 message line, 11 results window.
inline constexpr BattlePoint BattleLayout[12] = {
    {0, 360}, {64, 192},       {480, 192}, {160, 224}, {216, 104},     {216, 104},
    {70, 40}, {kCentred, 300}, {184, 224}, {256, 80},  {kCentred, 80}, {144, 104}};
