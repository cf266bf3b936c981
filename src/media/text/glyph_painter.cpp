/*
 * Writes one-colour glyphs into a surface's pixels. The constructor fixes the glyph mode and
 * colour for the active back-end; Paint renders a character, takes the lock on first need, clips
 * the glyph and writes it, either in its own 32-bit loop or through Plot. The lock stays held
 * between characters, so the caller must call Unlock or end the painter before other code uses the
 * surface.
 */
#include "media/text/glyph_painter.h"

#include "media/draw/dd_context.h"
#include "media/draw/sd_lock.h"
#include "platform/gfx/pixel_format.h"

#include <algorithm>

using platform::PixelFormat;

GlyphPainter::GlyphPainter(SD* target, platform::GlyphRenderer* renderer, int32_t height,
                           int32_t palNum, uint32_t color, std::function<void()> beforeFirst)
    : m_lpTarget(target),
      m_lpRenderer(renderer),
      m_nHeight(height),
      m_Mode(lpDTCon ? platform::GlyphMode::kCoverage : platform::GlyphMode::kMonochrome),
      m_BeforeFirst(std::move(beforeFirst)) {
    if (lpDTCon) {
        // Packing waits until Lock knows the surface's pixel format.
        m_dwArgb = color;
        return;
    }
    // The 2-D colour is a 0x00BBGGRR value with 8-bit channels.
    uint32_t r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
    const PixelLayout& l = SurfaceLayout;
    switch (nBpp) {
        case 8:
            m_dwPixel = uint32_t(palNum) & 0xFF;
            break;
        // A red of 131 with a maximum of 31 gives (131 * 31 + 127) / 255 = 16, the palette value
        // that FontColor had widened to 131.
        case 16:
            // Nearest display colour, as text output matches a colour to the display.
            m_dwPixel = ((r * uint32_t(l.nRMax) + 127) / 255) << l.nRShift |
                        ((g * uint32_t(l.nGMax) + 127) / 255) << l.nGShift |
                        ((b * uint32_t(l.nBMax) + 127) / 255) << l.nBShift;
            break;
        default:
            m_dwPixel = r << 16 | g << 8 | b;
            break;
    }
}

GlyphPainter::~GlyphPainter() {
    Unlock();
}

void GlyphPainter::Unlock() {
    // A later Paint locks again, but m_BeforeFirst is spent by then and does not run twice.
    m_Lock.reset();
}

bool GlyphPainter::Lock() {
    if (m_Lock) return true;
    // A failed lock is remembered, so the remaining characters do not try again.
    if (m_bLockFailed || !m_lpTarget || !m_lpRenderer) return false;
    // Runs ahead of the lock because the callback may fill this same surface, as the one for Work
    // does.
    if (m_BeforeFirst) {
        m_BeforeFirst();
        m_BeforeFirst = nullptr;
    }
    m_Lock = std::make_unique<SdLock>(m_lpTarget);
    SD* sd = m_Lock->m_lpSD;
    if (!sd || !m_Lock->m_lpBits) {
        m_Lock.reset();
        m_bLockFailed = true;
        return false;
    }
    // Clipping uses the smaller of the recorded and the real size, so writes stay inside both.
    m_nWidth = sd->nWidth;
    m_nSurfaceHeight = sd->nHeight;
    if (lpDTCon) {
        m_Format = sd->lpDT->lpSurface->Format();
        m_nWidth = std::min(m_nWidth, sd->lpDT->lpSurface->Width());
        m_nSurfaceHeight = std::min(m_nSurfaceHeight, sd->lpDT->lpSurface->Height());
        m_dwPixel = platform::PackArgb(m_Format, m_dwArgb);
    } else {
        m_nWidth = std::min(m_nWidth, sd->lpDDSH->lpSurface->Width());
        m_nSurfaceHeight = std::min(m_nSurfaceHeight, sd->lpDDSH->lpSurface->Height());
    }
    return true;
}

namespace {

// Source-over of a colour at coverage a (0..255) onto an ARGB pixel.
uint32_t BlendOver(uint32_t dst, uint32_t src, uint32_t a) {
    uint32_t da = dst >> 24;
    // An empty pixel takes the text colour unmixed, so whatever colour it hid cannot tint the
    // edge.
    if (da == 0) return a << 24 | (src & 0xFFFFFF);
    if (da == 255) {
        // Onto an opaque pixel: a plain mix, the pixel stays opaque.
        auto mix = [&](int shift) {
            return (((src >> shift) & 0xFF) * a + ((dst >> shift) & 0xFF) * (255 - a)) / 255;
        };
        return 0xFF000000u | mix(16) << 16 | mix(8) << 8 | mix(0);
    }
    // Half coverage on a half-opaque pixel gives 128 + 128 * 127 / 255 = 191. Channels are
    // weighted by alpha and divided by the result, because the stored colour is not premultiplied.
    uint32_t outA = a + da * (255 - a) / 255;
    if (outA == 0) return 0;
    auto channel = [&](int shift) {
        uint32_t s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
        return (s * a + d * da * (255 - a) / 255) / outA;
    };
    return outA << 24 | channel(16) << 16 | channel(8) << 8 | channel(0);
}

}  // namespace

int32_t GlyphPainter::Paint(std::string_view sjisChar, int32_t x, int32_t y) {
    if (!m_lpRenderer) return 0;
    const platform::GlyphImage& glyph = m_lpRenderer->Render(sjisChar, m_nHeight, m_Mode);
    // A blank glyph returns before Lock, so it neither locks the surface nor runs m_BeforeFirst.
    // The advance is returned even when the lock fails, which keeps the pen moving.
    if (glyph.width == 0 || !Lock()) return glyph.advance;
    int32_t left = x + glyph.left, top = y + glyph.top;
    int32_t x0 = std::max(0, -left), y0 = std::max(0, -top);
    // With left = 630 on a 640-wide surface, a 16-wide glyph stops at column 10; one wholly
    // outside gives an empty range.
    int32_t x1 = std::min(glyph.width, m_nWidth - left);
    int32_t y1 = std::min(glyph.height, m_nSurfaceHeight - top);
    if (m_Lock->m_nBytes == 4) {
        // The common case gets its own loop: whole rows of 32-bit pixels.
        bool blend = lpDTCon != nullptr;
        // This format has no alpha, so its spare byte is forced to 255 and BlendOver takes the
        // plain mix.
        bool opaque = m_Format == PixelFormat::kX8R8G8B8;
        for (int32_t gy = y0; gy < y1; ++gy) {
            const uint8_t* cov = glyph.coverage.data() + size_t(gy) * size_t(glyph.width);
            uint32_t* out = m_Lock->Pixels<uint32_t>() +
                            size_t(top + gy) * size_t(m_Lock->m_nPitch) + size_t(left);
            for (int32_t gx = x0; gx < x1; ++gx) {
                uint32_t a = cov[gx];
                if (a == 0) continue;
                if (a == 255 || !blend)
                    out[gx] = m_dwPixel;
                else
                    out[gx] = BlendOver(opaque ? out[gx] | 0xFF000000u : out[gx], m_dwArgb, a);
            }
        }
        return glyph.advance;
    }
    for (int32_t gy = y0; gy < y1; ++gy) {
        const uint8_t* row = glyph.coverage.data() + size_t(gy) * size_t(glyph.width);
        for (int32_t gx = x0; gx < x1; ++gx) {
            if (row[gx] != 0) Plot(left + gx, top + gy, row[gx]);
        }
    }
    return glyph.advance;
}

// Needs the lock held and a point already clipped by Paint; the index counts pixels, not bytes.
void GlyphPainter::Plot(int32_t x, int32_t y, uint8_t coverage) {
    size_t index = size_t(x) + size_t(y) * size_t(m_Lock->m_nPitch);
    switch (m_Lock->m_nBytes) {
        case 1:
            m_Lock->Pixels<uint8_t>()[index] = uint8_t(m_dwPixel);
            return;
        case 2: {
            uint16_t* p = m_Lock->Pixels<uint16_t>() + index;
            if (coverage == 255 || !lpDTCon) {
                *p = uint16_t(m_dwPixel);
            } else {
                uint32_t dst = platform::UnpackArgb(m_Format, *p);
                *p = uint16_t(platform::PackArgb(m_Format, BlendOver(dst, m_dwArgb, coverage)));
            }
            return;
        }
        default: {
            uint32_t* p = m_Lock->Pixels<uint32_t>() + index;
            if (coverage == 255 || !lpDTCon) {
                *p = m_dwPixel;
            } else if (m_Format == PixelFormat::kX8R8G8B8) {
                *p = BlendOver(*p | 0xFF000000u, m_dwArgb, coverage);
            } else {
                *p = BlendOver(*p, m_dwArgb, coverage);
            }
            return;
        }
    }
}
