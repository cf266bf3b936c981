#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

struct SD;

// A palette entry {red, green, blue, flags}.
struct PaletteEntry {
    uint8_t peRed = 0, peGreen = 0, peBlue = 0, peFlags = 0;
};

extern PaletteEntry Palette[256];       // as loaded; palette numbers index it
extern PaletteEntry PaletteShown[256];  // the working copy the colour effects write

bool DDLoadPaletteFromFile(PaletteEntry* palette, std::string_view path, int32_t unused);
// Reads the 16 × 16 swatch at (0, 8) of the palette image into the palette.
int32_t DDSetPalette_UnPal(PaletteEntry* dst, SD* image);
int32_t DDSetTransmit(std::string_view path);
void DDSetTransmit(uint8_t cbRed, uint8_t cbGreen, uint8_t cbBlue);
uint32_t PalNumToRGB(uint32_t dwPalNum);
uint32_t DDPalToRGB16(const PaletteEntry& entry);
bool DDBuildPalIndexMap(std::vector<uint8_t>& map, SD* sd);
// The recoloured map-character sheet: numbers 7–42 and 44–181 shift by 3.
void BuildShiftedCharaSheet(SD* sd);
