#pragma once

#include "pixel_canvas.h"

namespace sample_game {

// "bmp\Palette.bmp", 16 x 24: its colour table is the palette; pixel (0, 0) is entry 0, the
// transparent colour; pixel (k % 16, 8 + k / 16) is entry k (the swatch read at 16/32 bits).
PixelCanvas DrawPaletteImage();
// "bmp\Debug.bmp", 128 x 256, keyed: 16 x 16 cells of 8 x 16, byte b at column b % 16, row
// b / 16 (the half-width katakana rows are left blank).
PixelCanvas DrawDebugFont();
// "bmp\Window.bmp", 640 x 480, opaque: windows show its top-left w x h block, so the panel
// shades from a lit top-left edge into a dark blue.
PixelCanvas DrawWindowSkin();
// "bmp\Symbol.bmp", 512 x 16, keyed: icon n is the 16 x 16 cell (n * 16, 0).
PixelCanvas DrawSymbolSheet();
// "bmp\Accessory.bmp", 128 x 192, keyed: cursors, badges, range overlay and the walker.
PixelCanvas DrawAccessorySheet();
// "bmp\Title.bmp", 640 x 480, opaque: the title picture.
PixelCanvas DrawTitlePicture();
// "bmp\TitleWord.bmp", 640 x 160, keyed: the title (0, 0) 640 x 64; the menu words (0, 64)
// 160 x 96 in three rows of 32 (new game, continue, quit).
PixelCanvas DrawTitleWords();
// "bmp\Word.bmp", 320 x 256, keyed: the stage-clear banner (0, 0) and the game-over banner
// (0, 128), 320 x 128 each.
PixelCanvas DrawBanners();

}  // namespace sample_game
