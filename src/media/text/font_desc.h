#pragma once

#include <cstdint>
#include <string>

// The style of one of the game's fonts.
struct FontDesc {
    std::string szFace;              // empty: the system's default Japanese face
    int32_t nWidth = 0;              // character width for the system font (0 = its own)
    int32_t nHeight = 0;             // character height in pixels
    int32_t nPitch = 0;              // cell width in pixels (0 = proportional, no grid)
    int32_t nLineHeight = 0;         // pixels between lines
    int32_t nPalNum = 0;             // text colour as a palette number
    int32_t nSkinSlot = 0;           // image-bank slot of the window skin
    int32_t nSkinBorder = 0;         // panel outline thickness
    int32_t nSkinOutlinePalNum = 0;  // panel outline colour
    int32_t nIconSlot = 0;           // image-bank slot of the icon sheet
    int32_t nUseCache = 0;           // non-zero: draw through the glyph caches
};

constexpr int32_t kFontCount = 3;
// 0: ordinary text, 1: the same in the second colour, 2: the large font.
extern FontDesc FontDescs[kFontCount];
