/*
 * Recolours palettes and surface pixels. RotatePalette builds its result in a local table before
 * writing it out, while DDChangeColor locks a surface and replaces matching pixels in place. The
 * colour tables are first converted to the surface's pixel format, so the inner loops compare
 * plain integers. Which bits are compared, and what happens to alpha, depends on the depth and on
 * whether a Direct3D context exists.
 */
#include "media/draw/dd_color_effect.h"

#include <algorithm>
#include <vector>

#include "foundation/error_log.h"
#include "media/draw/dd_context.h"
#include "media/draw/sd_lock.h"

void RotatePalette(PaletteEntry* dst, int32_t first, int32_t last, int32_t n, int32_t direction,
                   const PaletteEntry* src) {
    // Both arrays must hold 256 entries, whatever the range. At a depth other than 8, 16 or 32,
    // dst is not written at all, not even with the plain copy.
    if (!dst || !src) return;
    if (nBpp != 8 && nBpp != 16 && nBpp != 32) return;
    PaletteEntry work[256];
    std::copy(src, src + 256, work);
    first = std::max(first, 0);
    last = std::min(last, 255);
    if (first <= last && (direction == 0 || direction == 1)) {
        const int32_t len = last - first + 1;
        // The remainder takes the sign of n, hence the correction below. For entries 10 to 14 with
        // n = 7 and direction 1, shift goes from 2 to 3, so entry 10 lands on 13 and entry 12
        // wraps to 10.
        int32_t shift = n % len;
        if (shift < 0) shift += len;
        if (direction == 1) shift = (len - shift) % len;
        for (int32_t k = 0; k < len; ++k) work[first + (k + shift) % len] = src[first + k];
    }
    std::copy(work, work + 256, dst);
}

namespace {

// Channel c of an 8-bit colour at a 16-bit layout's precision, in place.
// Rounded: the entries were widened from the palette image's pixels as
// v × 255 ÷ max, and only rounding gives those pixels back.
inline uint32_t Reduce(uint8_t c, int32_t shift, int32_t max) {
    // With max 31, pixel value 10 was widened to 82; 82 × 31 is 2542, and (2542 + 127) / 255 gives
    // 10 again, where plain truncation would give 9.
    return ((uint32_t(c) * uint32_t(max) + 127) / 255) << shift;
}

}  // namespace

bool DDChangeColor(SD* target, int32_t x, int32_t y, int32_t w, int32_t h,
                   const PaletteEntry* newColours, const PaletteEntry* oldColours, int32_t count) {
    if (!target || !newColours || !oldColours || count <= 0) return true;
    if (lpDTCon && nBpp == 16) ErrorLog("DDChangeColor 16bit");
    if (nBpp != 16 && nBpp != 32) return true;
    SdLock lock(target);
    if (!lock.m_lpBits) {
        ErrorLog("DDChangeColor Lock Err");
        return false;
    }
    const SD* sd = lock.m_lpSD;
    const int32_t x0 = std::max(x, 0), y0 = std::max(y, 0);
    // The sum is formed in 64 bits because x + w can exceed int32_t; a rectangle wholly outside
    // leaves the loops with nothing to do.
    const int32_t x1 = int32_t(std::min<int64_t>(int64_t(x) + w, sd->nWidth));
    const int32_t y1 = int32_t(std::min<int64_t>(int64_t(y) + h, sd->nHeight));
    const size_t pitch = size_t(lock.m_nPitch);
    const size_t n = size_t(count);

    if (lock.m_nBpp == 32) {
        std::vector<uint32_t> from(n), to(n);
        for (size_t i = 0; i < n; ++i) {
            const PaletteEntry &o = oldColours[i], &c = newColours[i];
            from[i] = uint32_t(o.peRed) << 16 | uint32_t(o.peGreen) << 8 | o.peBlue;
            to[i] = uint32_t(c.peRed) << 16 | uint32_t(c.peGreen) << 8 | c.peBlue;
        }
        bool logged = false;
        for (int32_t py = y0; py < y1; ++py) {
            uint32_t* row = lock.Pixels<uint32_t>() + size_t(py) * pitch;
            for (int32_t px = x0; px < x1; ++px) {
                uint32_t& p = row[px];
                // A pixel that is 0 including its alpha is kept, so an old colour of black matches
                // 0xFF000000 but not the empty pixel.
                if (lpDTCon && p == 0) continue;
                // Each pixel is looked up once by its old value, so a table that swaps two colours
                // works in a single pass.
                const auto it = std::find(from.begin(), from.end(), p & 0xFFFFFFu);
                if (it == from.end()) continue;
                const size_t i = size_t(it - from.begin());
                if (lpDTCon && !logged) {
                    const PaletteEntry &o = oldColours[i], &c = newColours[i];
                    ErrorLogF("chg (%d,%d,%d) -> (%d,%d,%d)", o.peRed, o.peGreen, o.peBlue, c.peRed,
                              c.peGreen, c.peBlue);
                    logged = true;
                }
                // The top byte survives here, whereas the 16-bit Direct3D path gives a replaced
                // pixel full alpha.
                p = (p & 0xFF000000u) | to[i];
            }
        }
        return true;
    }

    // 16 bits: Direct3D entries hold 8-bit values, reduced to the pixel's
    // precision and compared channel by channel; DirectDraw entries already
    // hold the display's precision and are compared with the whole pixel.
    const PixelLayout& l = SurfaceLayout;
    // Leaves out the alpha bits, so under Direct3D a nonzero pixel matches by colour whatever its
    // alpha.
    const uint32_t channels = uint32_t(l.nRMax) << l.nRShift | uint32_t(l.nGMax) << l.nGShift |
                              uint32_t(l.nBMax) << l.nBShift;
    std::vector<uint32_t> from(n), to(n);
    for (size_t i = 0; i < n; ++i) {
        const PaletteEntry &o = oldColours[i], &c = newColours[i];
        if (lpDTCon) {
            from[i] = Reduce(o.peRed, l.nRShift, l.nRMax) | Reduce(o.peGreen, l.nGShift, l.nGMax) |
                      Reduce(o.peBlue, l.nBShift, l.nBMax);
            to[i] = Reduce(c.peRed, l.nRShift, l.nRMax) | Reduce(c.peGreen, l.nGShift, l.nGMax) |
                    Reduce(c.peBlue, l.nBShift, l.nBMax) | uint32_t(l.nAMax) << l.nAShift;
        } else {
            from[i] = DDPalToRGB16(o);
            to[i] = DDPalToRGB16(c);
        }
    }
    for (int32_t py = y0; py < y1; ++py) {
        uint16_t* row = lock.Pixels<uint16_t>() + size_t(py) * pitch;
        for (int32_t px = x0; px < x1; ++px) {
            uint16_t& p = row[px];
            if (lpDTCon && p == 0) continue;
            const uint32_t key = lpDTCon ? (p & channels) : p;
            const auto it = std::find(from.begin(), from.end(), key);
            if (it != from.end()) p = uint16_t(to[size_t(it - from.begin())]);
        }
    }
    return true;
}

bool DDIsFullscreenBackBuffer(const SD* sd) {
    // The test is on the object's address, so a different SD fails it whatever its contents.
    return sd == &BackBuffer && !g_DDSettings.bWindowed;
}
