#pragma once

#include "pixel_canvas.h"

namespace sample_game {

// "bmp\Character.bmp", 288 x 720: chip c's pose p (0 standing, 1 winding up, 2 striking) is
// the 48 x 48 cell ((p + 3 * (c / 15)) * 48, (c % 15) * 48); pose 0 is also the face. The
// figures face left (the enemy's side); the mirrored copy shows the player's units.
PixelCanvas DrawCharacterSheet();

// "bmp\MapChara.bmp", 128 x 480: chip c's 32 x 32 map chip at ((c / 15) * 64, (c % 15) * 32)
// for allies (blue base) and 32 pixels to the right for enemies (red base). Coloured only with
// family shades, so the recoloured copy greys it.
PixelCanvas DrawMapCharaSheet();

// Copies a picture enlarged by a whole factor into a sheet cell (nearest neighbour).
void BlitScaled(PixelCanvas& dst, int x, int y, const PixelCanvas& src, int factor);

}  // namespace sample_game
