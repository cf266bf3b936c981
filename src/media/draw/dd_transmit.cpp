/*
 * Finds the transparent colour and stores it in the forms the two back-ends compare or clear with.
 * The path overload loads the palette image into a temporary surface and reads its first pixel;
 * under Direct3D it passes the channels to the three-byte overload, which derives the packed
 * forms. DirectDraw keeps the raw pixel value in dwTransmit. Colour-keyed surfaces read these
 * values when they are created, so the colour has to be set before they are loaded.
 */
#include <string>

#include "foundation/error_log.h"
#include "foundation/sjis_literal.h"
#include "media/draw/dd_context.h"
#include "media/draw/dd_palette.h"
#include "media/draw/dd_surface.h"
#include "media/draw/sd_lock.h"
#include "platform/gfx/bitmap_decoder.h"

// The transparent colour is the palette image's top-left pixel.
int32_t DDSetTransmit(std::string_view path) {
    const std::string name(path);
    SD temp;
    // Loaded without a colour key and into system memory, so that the first pixel keeps its colour
    // and can be read.
    const int32_t r =
        DDCreateSurfaceFromFile(&temp, path, 0, nBpp, 1, DTMEMORYTYPE_SYSTEM, 0, 0, 0, 0, 0);
    if (!DDCheckSurfaceError(r)) {
        ErrorLogF(SjisLiteral("%s 作成失敗！").c_str(), name.c_str());
        DDReleaseSurface(&temp);
        return 0;
    }
    int32_t result = 1;
    {
        // The inner block ends the lock before the surface is released.
        SdLock lock(&temp);
        if (!lock.m_lpBits) {
            ErrorLog(SjisLiteral("Lock 失敗！"));
            result = 0;
        } else if (lpDTCon && nBpp == 16) {
            const uint32_t p = lock.Pixels<uint16_t>()[0];
            dwTransmit = p;
            const auto bmp = platform::LoadBitmapFile(path);
            if (!bmp) {
                result = 0;
            } else {
                // An 8-bit bitmap also supplies its first colour-table entry at full precision,
                // which becomes the colour key for textures loaded at 16 bits. With other bitmaps
                // rgbPaletteColor0 keeps its value.
                if (bmp->bitCount == 8) {
                    const auto& c = bmp->colorTable[0];
                    lpDTCon->rgbPaletteColor0 = RgbTriple{c.blue, c.green, c.red};
                }
                const PixelLayout& l = SurfaceLayout;
                // With an R5G6B5 layout the pixel 0xF81F splits into red 31, green 0 and blue 31.
                // The channels are passed on at this precision, not widened to 8 bits.
                DDSetTransmit(uint8_t((p >> l.nRShift) & uint32_t(l.nRMax)),
                              uint8_t((p >> l.nGShift) & uint32_t(l.nGMax)),
                              uint8_t((p >> l.nBShift) & uint32_t(l.nBMax)));
                ErrorLogF("SetTrans(filename) lpDTCon->wTransmit_16 = (%x)", lpDTCon->wTransmit_16);
            }
        } else if (lpDTCon) {
            const uint32_t p = lock.Pixels<uint32_t>()[0];
            DDSetTransmit(uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p));
        } else if (lpDDCon) {
            // SetColorKey takes a value in the surface's own format, so the pixel is stored
            // unconverted: a palette index at 8 bits, a packed colour otherwise.
            if (nBpp == 8) {
                dwTransmit = lock.Pixels<uint8_t>()[0];
            } else if (nBpp == 16) {
                dwTransmit = lock.Pixels<uint16_t>()[0];
            } else {
                const uint32_t p = lock.Pixels<uint32_t>()[0];
                dwTransmit = p;
                lpDDCon->rgbTransmit = RgbTriple{uint8_t(p), uint8_t(p >> 8), uint8_t(p >> 16)};
            }
            // 24- and 32-bit bitmaps copied at 16 bits compare their pixels
            // with the palette image's top-left colour.
            if (const auto bmp = platform::LoadBitmapFile(path)) {
                const uint32_t c = bmp->PixelAt(0, 0);
                lpDDCon->rgbBitmapTransmit =
                    RgbTriple{uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16)};
            }
        }
    }
    DDReleaseSurface(&temp);
    return result;
}

// Takes the channels at the surface's precision when nBpp is 16 and as full bytes otherwise. Does
// nothing without a Direct3D context.
void DDSetTransmit(uint8_t cbRed, uint8_t cbGreen, uint8_t cbBlue) {
    if (!lpDTCon) return;
    lpDTCon->rgbTransmit = RgbTriple{cbBlue, cbGreen, cbRed};
    ErrorLogF(
        "SetTrans lpDTCon->rgbTransmit.rgbtRed = %d,lpDTCon->rgbTransmit.rgbtGreen = "
        "%d,lpDTCon->rgbTransmit.rgbtBlue = %d",
        cbRed, cbGreen, cbBlue);
    // The transparent value itself is 0; the opaque forms below hold the visible colour.
    lpDTCon->dwTransmit = 0;
    lpDTCon->wTransmit_16 = 0;
    const PixelLayout& l = SurfaceLayout;
    if (nBpp == 16) {
        // A layout without alpha has nAMax 0, which drops the alpha bit. With A1R5G5B5, red 31,
        // green 0 and blue 31 pack to 0xFC1F.
        lpDTCon->wTransmitOpaque_16 =
            uint16_t((uint32_t(cbBlue) & uint32_t(l.nBMax)) << l.nBShift |
                     (uint32_t(cbGreen) & uint32_t(l.nGMax)) << l.nGShift |
                     (uint32_t(cbRed) & uint32_t(l.nRMax)) << l.nRShift |
                     (1u & uint32_t(l.nAMax)) << l.nAShift);
        // The channels have the texture's precision here: the opaque ARGB
        // form widens them to 8 bits, so a clear with it gives back exactly
        // the transparent colour.
        auto widen = [](uint32_t v, int32_t max) { return max ? v * 255 / uint32_t(max) : 0; };
        // For a 5-bit channel 31 widens to 255 and 16 to 16 × 255 / 31 = 131; a channel with a
        // maximum of 0 gives 0.
        lpDTCon->dwTransmitOpaque = 0xFF000000u | widen(cbRed & l.nRMax, l.nRMax) << 16 |
                                    widen(cbGreen & l.nGMax, l.nGMax) << 8 |
                                    widen(cbBlue & l.nBMax, l.nBMax);
    } else {
        lpDTCon->dwTransmitOpaque =
            0xFF000000u | uint32_t(cbRed) << 16 | uint32_t(cbGreen) << 8 | cbBlue;
        // The 16-bit form has no meaning at this depth. The global dwTransmit is cleared here too,
        // whereas at 16 bits it keeps the raw pixel stored by the path overload.
        lpDTCon->wTransmitOpaque_16 = 0;
        dwTransmit = 0;
    }
}
