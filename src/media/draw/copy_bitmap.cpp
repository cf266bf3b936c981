/*
 * Fills surfaces with bitmap pixels, optionally reversed within fixed-size cells, with one entry
 * point for each graphics API. CopyBitmap decodes a file and takes one of three routes by
 * requested depth and file depth: raw palette indices, conversion to 16-bit values, or a blit done
 * by the platform. It then records size, mirror cells and file name in the SD. CreateMirror reads
 * no file and copies pixels between two locked SDs. Each returns true without doing anything when
 * its own API is not in use.
 */
#include "media/draw/copy_bitmap.h"

#include <string>

#include "foundation/error_log.h"
#include "media/draw/dd_context.h"
#include "media/draw/dd_palette.h"
#include "media/draw/sd_lock.h"
#include "platform/gfx/bitmap_decoder.h"
#include "platform/gfx/gdi_bitmap.h"

namespace {

// Column (or row) v mirrored inside its cell of size m.
inline int32_t Mirror(int32_t v, int32_t m) {
    // A cell size of 0 means no mirroring. With m = 4, column 5 lies in the cell 4 to 7 and maps
    // to 4 * 2 - 1 - 1 = 6.
    return m ? m * (v / m + 1) - (v % m) - 1 : v;
}

// The bitmap's pixels in the surface's own values; the mapping of source
// to destination coordinates mirrors by cells.
template <class T, class Convert>
void CopyCells(const platform::DecodedBitmap& bmp, T* bits, int32_t pitch, int32_t mw, int32_t mh,
               Convert convert) {
    // The pitch counts elements of T, not bytes, so callers divide the byte pitch by the pixel
    // size.
    for (int32_t y = 0; y < bmp.height; ++y) {
        const int32_t dy = Mirror(y, mh);
        // The first row of an incomplete last cell already maps past the edge, so the loop ends
        // there and that cell is not written. With height 10 and mh 4, row 8 maps to 11.
        if (dy >= bmp.height) break;
        T* row = bits + size_t(dy) * size_t(pitch);
        for (int32_t x = 0; x < bmp.width; ++x) {
            const int32_t dx = Mirror(x, mw);
            if (dx >= bmp.width) break;
            row[dx] = convert(x, y);
        }
    }
}

// The transparent colour is matched on the full 24 bits before scaling, because several colours
// can scale to the same 16-bit value and only the exact one may become dwTransmit.
uint16_t Convert16(uint32_t argb) {
    const PixelLayout& l = SurfaceLayout;
    const uint32_t r = (argb >> 16) & 255, g = (argb >> 8) & 255, b = argb & 255;
    const uint32_t transparent = uint32_t(lpDDCon->rgbBitmapTransmit.rgbtRed) << 16 |
                                 uint32_t(lpDDCon->rgbBitmapTransmit.rgbtGreen) << 8 |
                                 lpDDCon->rgbBitmapTransmit.rgbtBlue;
    if ((argb & 0xFFFFFF) == transparent) return uint16_t(dwTransmit);
    // Each channel is scaled to its field's maximum, rounding down: 128 with a maximum of 31 gives
    // 15. If the result equals the transparent value it moves by one, downwards when blue is full,
    // since with blue in the lowest bits an increment would carry into the next field.
    uint32_t v = (b * uint32_t(l.nBMax) / 255) << l.nBShift |
                 (g * uint32_t(l.nGMax) / 255) << l.nGShift |
                 (r * uint32_t(l.nRMax) / 255) << l.nRShift;
    // No opaque pixel may turn transparent.
    if (v == (dwTransmit & 0xFFFF))
        v = ((v >> l.nBShift) & uint32_t(l.nBMax)) == uint32_t(l.nBMax) ? v - 1 : v + 1;
    return uint16_t(v);
}

}  // namespace

bool CopyBitmap(SD* sd, std::string_view path, int32_t depth, int32_t map, int32_t mw, int32_t mh) {
    if (lpDTCon || path.empty()) return true;
    if (!sd || !sd->lpDDSH || !sd->lpDDSH->lpSurface || !lpDDCon) return false;
    const auto bmp = platform::LoadBitmapFile(path);
    if (!bmp) return false;
    // Negative cell sizes count as no mirroring, so the code below only has to tell zero from
    // positive.
    if (mw < 0) mw = 0;
    if (mh < 0) mh = 0;
    platform::Surface2D& surface = *sd->lpDDSH->lpSurface;
    const bool sameSize = surface.Width() == bmp->width && surface.Height() == bmp->height;

    // Only 8-bit files take the index copy: other depths have no byte per pixel.
    if (depth == 8 && bmp->bitCount == 8) {
        DDSURFACEDESC2 desc;
        void* bits = nullptr;
        if (!DDLock(sd, &desc, &bits, depth)) return false;
        if (!sameSize) {
            ErrorLogF("CopyBitmap Err %s Surface(%d,%d) Bmp(%d,%d)", std::string(path).c_str(),
                      surface.Width(), surface.Height(), bmp->width, bmp->height);
        } else {
            CopyCells(*bmp, static_cast<uint8_t*>(bits), desc.lPitch, mw, mh,
                      [&](int32_t x, int32_t y) { return bmp->IndexAt(x, y); });
        }
        surface.Unlock();
    } else if (depth == 16 && (bmp->bitCount == 24 || bmp->bitCount == 32)) {
        DDSURFACEDESC2 desc;
        void* bits = nullptr;
        if (!DDLock(sd, &desc, &bits, depth)) return false;
        if (sameSize)
            CopyCells(*bmp, static_cast<uint16_t*>(bits), desc.lPitch / 2, mw, mh,
                      [&](int32_t x, int32_t y) { return Convert16(bmp->PixelAt(x, y)); });
        surface.Unlock();
    } else {
        if (surface.IsLost() != platform::kGfxOk) return false;
        // The palette array has to outlive the blits below because pal points into it. For
        // surfaces that are not 8-bit, or without a palette, pal stays null.
        std::array<uint32_t, 256> palette{};
        const std::array<uint32_t, 256>* pal = nullptr;
        if (surface.Format() == platform::PixelFormat::kP8 && lpDDPalette) {
            palette = lpDDPalette->ToArgb();
            pal = &palette;
        }
        platform::PixelSurface& px = surface.Pixels();
        const int32_t w = bmp->width, h = bmp->height;
        if (mw == 0 && mh == 0) {
            platform::BitBltBitmap(px, 0, 0, *bmp, pal);
        } else {
            // An axis that is not mirrored becomes one cell of full length. A mirrored cell is
            // drawn from its last pixel with a negative extent: with cw = 32 and c = 1, x is 32
            // and the target starts at 63 and runs left. The whole-number division leaves out an
            // incomplete last cell, as CopyCells does.
            const int32_t cw = mw ? mw : w, ch = mh ? mh : h;
            for (int32_t r = 0; r < h / ch; ++r)
                for (int32_t c = 0; c < w / cw; ++c) {
                    const int32_t x = c * cw, y = r * ch;
                    platform::StretchBitmap(px, mw ? x + cw - 1 : x, mh ? y + ch - 1 : y,
                                            mw ? -cw : cw, mh ? -ch : ch, *bmp, x, y, cw, ch, pal);
                }
        }
    }
    sd->nWidth = bmp->width;
    sd->nHeight = bmp->height;
    sd->nMirrorWidth = mw;
    sd->nMirrorHeight = mh;
    // The temporary string keeps this valid even when path is a view of szFileName itself.
    sd->szFileName = std::string(path);
    // The map is built last, from an SD that already has its new pixels and size. A failure here
    // returns false with those already changed.
    if (map == 1 && nBpp != 8) {
        if (!DDBuildPalIndexMap(sd->lpDDSH->lpPalIndexMap, sd)) return false;
    } else {
        sd->lpDDSH->lpPalIndexMap.clear();
    }
    return true;
}

bool CreateMirror(SD* dst, SD* src, int32_t mw, int32_t mh) {
    if (!lpDTCon || mw <= 0 || mh != 0) return true;
    if (!dst || !src) return false;
    if (dst->lpDT && dst->lpDT->bRenderTarget && dst->lpDT->lpSurface && lpDevice &&
        lpDevice->SetRenderTarget(dst->lpDT->lpSurface) == platform::kGfxOk) {
        // The clear is done through the device before the pixel locks below are taken, and the
        // idle target is selected again so that dst does not stay bound. If the target cannot be
        // selected, the copy still runs without a clear.
        lpDevice->Clear(nullptr, 0, lpDTCon->dwTransmit);
        if (lpDTCon->lpIdleRenderTarget && lpDTCon->lpIdleRenderTarget->lpDT &&
            lpDTCon->lpIdleRenderTarget->lpDT->lpSurface)
            lpDevice->SetRenderTarget(lpDTCon->lpIdleRenderTarget->lpDT->lpSurface);
    }
    // Each cell is an opaque stretched copy with a negative source width:
    // destination column j of cell i reads source column (i + 1) × mw − 1 − j.
    SdLock d(dst), s(src);
    if (!d.m_lpBits || !s.m_lpBits) return false;
    const int32_t dw = d.m_lpSD->nWidth, dh = d.m_lpSD->nHeight;
    const int32_t sw = s.m_lpSD->nWidth, sh = s.m_lpSD->nHeight;
    // Only whole cells are copied: a source 70 wide with mw = 32 gives 2 cells, and columns 64 to
    // 69 are left out.
    const int32_t cells = sw / mw;
    auto run = [&](auto* dp, const auto* sp) {
        for (int32_t i = 0; i < cells; ++i)
            for (int32_t y = 0; y < sh && y < dh; ++y)
                for (int32_t j = 0; j < mw; ++j) {
                    const int32_t x = i * mw + j, sx = (i + 1) * mw - 1 - j;
                    if (x >= dw || sx >= sw) continue;
                    dp[x + size_t(y) * size_t(d.m_nPitch)] =
                        sp[sx + size_t(y) * size_t(s.m_nPitch)];
                }
    };
    if (d.m_nBytes == 4)
        run(d.Pixels<uint32_t>(), s.Pixels<const uint32_t>());
    else if (d.m_nBytes == 2)
        run(d.Pixels<uint16_t>(), s.Pixels<const uint16_t>());
    return true;
}
