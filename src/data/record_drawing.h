#pragma once

#include <cstdint>

struct SD;

// Image-bank slots the records draw from.
constexpr int32_t kSymbolSlot = 5;           // "bmp\Symbol.bmp": category icons
constexpr int32_t kAccessorySlot = 6;        // "bmp\Accessory.bmp": small symbols
constexpr int32_t kCharacterSlot = 7;        // "bmp\Character.bmp": faces
constexpr int32_t kMapCharaSlot = 13;        // "bmp\MapChara.bmp"
constexpr int32_t kMapCharaMarkedSlot = 14;  // its recoloured copy
// The palette number of the line under a list's title.
constexpr uint32_t kListLinePalNum = 189;
// Rows and icons are 16 pixels.
constexpr int32_t kRowHeight = 16;

// The 16 × 16 icon number `icon` of the symbol sheet, colour-keyed.
void DrawSymbolIcon(SD* target, int32_t x, int32_t y, int32_t icon);
