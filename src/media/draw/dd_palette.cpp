/*
 * Fills palettes from bitmap files and converts between palette numbers and pixel values. A
 * palette comes from the file's colour table or from a swatch drawn in the image. PalNumToRGB and
 * DDPalToRGB16 turn an entry into a pixel, and DDBuildPalIndexMap goes the other way, finding an
 * entry for each pixel. BuildShiftedCharaSheet needs such a map to recolour a sheet that is not
 * 8-bit. The conversions rely on nBpp, SurfaceLayout and lpDTCon, so the display must be set up
 * first.
 */
#include "media/draw/dd_palette.h"

#include <unordered_map>

#include "foundation/error_log.h"
#include "foundation/sjis_literal.h"
#include "media/draw/dd_context.h"
#include "media/draw/dd_surface.h"
#include "media/draw/sd_lock.h"
#include "media/ui/mes_box.h"
#include "platform/gfx/bitmap_decoder.h"

PaletteEntry Palette[256];
PaletteEntry PaletteShown[256];

namespace {

inline uint32_t Field(uint32_t p, int32_t shift, int32_t max) {
    return (p >> shift) & uint32_t(max);
}
// Stretches a channel to 0..255, rounding down: with a maximum of 31, 31 gives 255 and 16 gives
// 131. A channel the format lacks has maximum 0 and gives 0 instead of a division by zero.
inline uint8_t Scale8(uint32_t v, int32_t max) {
    return max ? uint8_t(v * 255 / uint32_t(max)) : 0;
}

}  // namespace

// Returns false only for a null palette or an unreadable file; a swatch that cannot be loaded
// still gives true.
bool DDLoadPaletteFromFile(PaletteEntry* palette, std::string_view path, int32_t) {
    if (!palette) return false;
    const auto bmp = platform::LoadBitmapFile(path);
    if (!bmp) return false;
    bool fromTable = false;
    // Under Direct3D the colour table is only a base: fromTable stays false, so at 16, 24 or 32
    // bits the swatch is read as well and its opaque pixels replace these entries.
    if (lpDTCon && bmp->bitCount == 8) {
        for (int i = 0; i < 256; ++i) {
            const auto& c = bmp->colorTable[size_t(i)];
            palette[i] = PaletteEntry{c.red, c.green, c.blue, 255};
        }
    }
    if (lpDDCon && nBpp == 8 && bmp->bitCount == 8) {
        for (int i = 0; i < 256; ++i) {
            const auto& c = bmp->colorTable[size_t(i)];
            // The same flags as in the windowed set-up: the ten entries at each end are explicit,
            // the rest reserved.
            palette[i] = PaletteEntry{c.red, c.green, c.blue,
                                      uint8_t((i < 10 || i > 245) ? platform::kPaletteExplicit
                                                                  : platform::kPaletteReserved)};
        }
        fromTable = true;
    }
    if (nBpp == 8) {
        if (lpDDCon && lpDDPalette) {
            // An 8-bit display shows colours through its hardware palette, so the new entries are
            // sent there too.
            platform::PaletteEntry2D entries[256];
            for (int i = 0; i < 256; ++i)
                entries[i] = {palette[i].peRed, palette[i].peGreen, palette[i].peBlue,
                              palette[i].peFlags};
            lpDDPalette->SetEntries(0, 256, entries);
        }
    } else if (!fromTable && (nBpp == 16 || nBpp == 24 || nBpp == 32)) {
        // The image is loaded into a temporary system-memory surface just to read its swatch, and
        // released whether or not the load worked.
        SD temp;
        if (DDCreateSurfaceFromFile(&temp, path, 0, nBpp, 1, DTMEMORYTYPE_SYSTEM, 0, 0, 0, 0, 0) ==
            0)
            DDSetPalette_UnPal(palette, &temp);
        DDReleaseSurface(&temp);
    }
    return true;
}

// Reads 256 colours from a 16 by 16 block of pixels whose top left corner is at (0, 8). Entry 200,
// for example, is the pixel at x = 200 % 16 = 8, y = 8 + 200 / 16 = 20.
int32_t DDSetPalette_UnPal(PaletteEntry* dst, SD* image) {
    if (!dst || !image) return 1;
    SdLock lock(image);
    if (!lock.m_lpBits) {
        ErrorLog("DDSetPalette_UnPal Lock Err");
        return 1;
    }
    const PixelLayout& l = SurfaceLayout;
    const int32_t w = lock.m_lpSD->nWidth, h = lock.m_lpSD->nHeight;
    for (int k = 0; k < 256; ++k) {
        const int32_t x = k % 16, y = 8 + k / 16;
        // An image too small for the swatch leaves the entries it lacks.
        if (x >= w || y >= h) continue;
        // The pitch counts pixels, not bytes, because the result indexes a pointer of the pixel's
        // own type.
        const size_t at = size_t(x) + size_t(y) * size_t(lock.m_nPitch);
        PaletteEntry& e = dst[k];
        if (lock.m_nBpp == 32) {
            const uint32_t p = lock.Pixels<uint32_t>()[at];
            // Under Direct3D a fully transparent pixel means no colour is given, and the entry
            // keeps its old value.
            if (lpDTCon && (p >> 24) == 0) continue;
            e = PaletteEntry{uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24)};
        } else if (lock.m_nBpp == 16) {
            const uint32_t p = lock.Pixels<uint16_t>()[at];
            if (lpDTCon) {
                if (Field(p, l.nAShift, l.nAMax) == 0) continue;
                e.peRed = Scale8(Field(p, l.nRShift, l.nRMax), l.nRMax);
                e.peGreen = Scale8(Field(p, l.nGShift, l.nGMax), l.nGMax);
                e.peBlue = Scale8(Field(p, l.nBShift, l.nBMax), l.nBMax);
            } else {
                // Stored unscaled, so full red stays 31: DDPalToRGB16 masks and shifts these
                // values back without scaling.
                e.peRed = uint8_t(Field(p, l.nRShift, l.nRMax));
                e.peGreen = uint8_t(Field(p, l.nGShift, l.nGMax));
                e.peBlue = uint8_t(Field(p, l.nBShift, l.nBMax));
            }
        }
    }
    return 1;
}

// Gives the pixel value for a palette number in the current mode. A number above 255 is logged and
// gives 0.
uint32_t PalNumToRGB(uint32_t n) {
    if (n > 255) {
        ErrorLogF("PalNumToRGB(DWORD dwPalNum) Err dwPalNum = %d", int(n));
        return 0;
    }
    const PaletteEntry& e = Palette[n];
    if (lpDTCon) {
        // Number 0 is the transparent colour under Direct3D, whatever its entry holds.
        if (n == 0) return lpDTCon->dwTransmit;
        // Opaque ARGB: an entry of (255, 128, 0) gives 0xFFFF8000.
        return 0xFF000000u | uint32_t(e.peRed) << 16 | uint32_t(e.peGreen) << 8 | e.peBlue;
    }
    // On an 8-bit surface the pixel is the palette number itself.
    if (nBpp == 8) return n;
    if (nBpp == 16) return DDPalToRGB16(e);
    return uint32_t(e.peRed) << 16 | uint32_t(e.peGreen) << 8 | e.peBlue;
}

// Packs an entry whose channels are already at surface depth; higher bits are masked off, not
// scaled. With a 565 layout, red 10, green 20 and blue 5 give 0x5285.
uint32_t DDPalToRGB16(const PaletteEntry& e) {
    if (lpDTCon) {
        ErrorLog(SjisLiteral("DDPalToRGB16はDirect3Dでは未対応"));
        return 0;
    }
    const PixelLayout& l = SurfaceLayout;
    return (uint32_t(e.peBlue) & uint32_t(l.nBMax)) << l.nBShift |
           (uint32_t(e.peGreen) & uint32_t(l.nGMax)) << l.nGShift |
           (uint32_t(e.peRed) & uint32_t(l.nRMax)) << l.nRShift;
}

// Fills map with one palette number per pixel, laid out with the surface's pitch so that both
// share the same index. A colour absent from the palette gets 0, as does the padding at the end of
// a row.
bool DDBuildPalIndexMap(std::vector<uint8_t>& map, SD* sd) {
    SdLock lock(sd);
    if (!lock.m_lpBits) {
        MemoryErrorMesBox();
        return false;
    }
    const int32_t w = lock.m_lpSD->nWidth, h = lock.m_lpSD->nHeight, pitch = lock.m_nPitch;
    map.assign(size_t(h) * size_t(pitch), 0);
    const PixelLayout& l = SurfaceLayout;
    const bool keyed = sd && sd->lpDT && sd->lpDT->bColorKey;
    // First palette entry whose colour matches; a pixel value's answer is cached.
    std::unordered_map<uint32_t, uint8_t> cache;
    auto find = [&](uint32_t p, auto match) {
        auto it = cache.find(p);
        if (it != cache.end()) return it->second;
        uint8_t found = 0;
        for (int k = 0; k < 256; ++k)
            if (match(Palette[k])) {
                found = uint8_t(k);
                break;
            }
        cache.emplace(p, found);
        return found;
    };
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const size_t at = size_t(x) + size_t(y) * size_t(pitch);
            uint8_t index = 0;
            if (lock.m_nBpp == 32) {
                // Alpha is dropped, so only the colour has to match.
                const uint32_t p = lock.Pixels<uint32_t>()[at] & 0xFFFFFF;
                index = find(p, [&](const PaletteEntry& e) {
                    return e.peRed == uint8_t(p >> 16) && e.peGreen == uint8_t(p >> 8) &&
                           e.peBlue == uint8_t(p);
                });
            } else if (lock.m_nBpp == 16) {
                const uint32_t p = lock.Pixels<uint16_t>()[at];
                if (lpDTCon) {
                    // On a colour-keyed surface a zero pixel is transparent; it keeps number 0 and
                    // is not matched against a black entry.
                    if (keyed && p == 0) continue;
                    // Scaled exactly as DDSetPalette_UnPal scales the swatch, so equal pixels
                    // compare equal.
                    const uint8_t r = Scale8(Field(p, l.nRShift, l.nRMax), l.nRMax);
                    const uint8_t g = Scale8(Field(p, l.nGShift, l.nGMax), l.nGMax);
                    const uint8_t b = Scale8(Field(p, l.nBShift, l.nBMax), l.nBMax);
                    index = find(p, [&](const PaletteEntry& e) {
                        return e.peRed == r && e.peGreen == g && e.peBlue == b;
                    });
                } else {
                    index = find(p, [&](const PaletteEntry& e) { return DDPalToRGB16(e) == p; });
                }
            }
            map[at] = index;
        }
    return true;
}

// Moves each pixel with palette number 7 to 42 or 44 to 181 three entries up and redraws it in
// that colour: 42 becomes 45, while 43 is left alone. The map is updated too, so a second call on
// the same sheet shifts again, 7 to 10 and then 13.
void BuildShiftedCharaSheet(SD* sd) {
    SdLock lock(sd);
    if (!lock.m_lpBits) {
        MemoryErrorMesBox();
        return;
    }
    SD* s = lock.m_lpSD;
    std::vector<uint8_t>* map = nullptr;
    if (lpDTCon && s->lpDT) map = &s->lpDT->lpPalIndexMap;
    if (!lpDTCon && nBpp != 8 && s->lpDDSH) map = &s->lpDDSH->lpPalIndexMap;
    // Without a map a pixel's palette number is unknown unless the surface is 8-bit, so the sheet
    // is left unchanged.
    if ((lpDTCon || nBpp != 8) && (!map || map->empty())) return;
    const PixelLayout& l = SurfaceLayout;
    const int32_t w = s->nWidth, h = s->nHeight, pitch = lock.m_nPitch;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const size_t at = size_t(x) + size_t(y) * size_t(pitch);
            if (map && at >= map->size()) continue;
            const int32_t i = map ? (*map)[at] : lock.Pixels<uint8_t>()[at];
            if (!((i >= 7 && i <= 42) || (i >= 44 && i <= 181))) continue;
            const int32_t n = i + 3;
            const PaletteEntry& e = Palette[n];
            if (lock.m_nBpp == 32) {
                uint32_t& p = lock.Pixels<uint32_t>()[at];
                // Only the colour is replaced; the pixel keeps its alpha.
                p = (p & 0xFF000000u) | uint32_t(e.peRed) << 16 | uint32_t(e.peGreen) << 8 |
                    e.peBlue;
            } else if (lock.m_nBpp == 16) {
                // Direct3D entries run to 255 and are scaled down to the channel, with the alpha
                // bit set to make the pixel opaque. DirectDraw entries are packed as they are.
                uint16_t& p = lock.Pixels<uint16_t>()[at];
                if (lpDTCon)
                    p = uint16_t((uint32_t(e.peBlue) * uint32_t(l.nBMax) / 255) << l.nBShift |
                                 (uint32_t(e.peGreen) * uint32_t(l.nGMax) / 255) << l.nGShift |
                                 (uint32_t(e.peRed) * uint32_t(l.nRMax) / 255) << l.nRShift |
                                 1u << l.nAShift);
                else
                    p = uint16_t(DDPalToRGB16(e));
            } else {
                lock.Pixels<uint8_t>()[at] = uint8_t(n);
            }
            if (map) (*map)[at] = uint8_t(n);
        }
}
