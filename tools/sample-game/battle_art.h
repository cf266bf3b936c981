#pragma once

#include <cstdint>
#include <vector>

#include "pixel_canvas.h"

namespace sample_game {

// "bmp\Time.bmp", 560 x 32, opaque: the 500 x 32 timeline bar at (0, 0); 4 x 32 marks at
// x 512 and 516 (the two blink frames of the current turn), 528 / 536 (the player's future and
// taken turns) and 544 / 552 (the enemy's).
PixelCanvas DrawTimeSheet();
// "bmp\Effect.bmp", 256 x 960, keyed: animation a is the 128 x 48 strip
// ((a / 20) * 128, (a % 20) * 48) holding two 64 x 48 frames, drawn in the effect ranges
// 192..239 so that the colour kinds recolour and cycle them.
PixelCanvas DrawEffectSheet();
// "bmp\Number.bmp", 160 x 128, keyed: rows of 32 per popup kind; row 0 the 48 x 32 miss
// picture, rows 1 (damage), 2 and 3 (healing) the digits 0..9 in 16 x 32 cells.
PixelCanvas DrawNumberSheet();

enum class BattleBack { kGrass, kForest, kDefault };
// The battle backgrounds under "bmp\back", 640 x 320, 24 bits (red, green, blue per pixel);
// free of black and of the transparent colour, which a 16-bit copy could key out.
std::vector<uint8_t> DrawBattleBackground(BattleBack kind);

}  // namespace sample_game
