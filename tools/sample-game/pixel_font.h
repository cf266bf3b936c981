#pragma once

#include <cstdint>

namespace sample_game {

// The built-in 5 x 7 font: seven rows of five bits (bit 4 the leftmost pixel). Lower-case
// letters use the capitals; characters without a glyph are blank.
const uint8_t* PixelFontGlyph(char c);

}  // namespace sample_game
