#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/gfx/pixel_format.h"
#include "platform/glyph/glyph_renderer.h"

struct SD;
class SdLock;

// Writes rendered characters into a surface's pixels in one colour, with a
// transparent background: what text output through a device context does
// under the 2-D back-end and the 3-D font object under the 3-D one. The 2-D
// back-end takes whole pixels only (no edge pixel mixes with the colour key);
// the 3-D back-end blends the glyph's coverage into the target's alpha.
// The surface is locked at the first character and unlocked by Unlock or
// when the painter goes away.
class GlyphPainter {
public:
    // palNum: the font's palette number (the pixel value at 8 bits);
    // color: the font's colour as the back-end keeps it (ARGB under 3-D, a
    // 0x00BBGGRR value under 2-D).
    // beforeFirst runs once, just before the first character touches the surface.
    GlyphPainter(SD* target, platform::GlyphRenderer* renderer, int32_t height, int32_t palNum,
                 uint32_t color, std::function<void()> beforeFirst = {});
    ~GlyphPainter();
    GlyphPainter(const GlyphPainter&) = delete;
    GlyphPainter& operator=(const GlyphPainter&) = delete;

    // One character with its cell corner at (x, y); returns its advance.
    int32_t Paint(std::string_view sjisChar, int32_t x, int32_t y);
    void Unlock();

private:
    bool Lock();
    void Plot(int32_t x, int32_t y, uint8_t coverage);

    SD* m_lpTarget;
    platform::GlyphRenderer* m_lpRenderer;
    int32_t m_nHeight;
    platform::GlyphMode m_Mode;
    std::unique_ptr<SdLock> m_Lock;
    std::function<void()> m_BeforeFirst;
    bool m_bLockFailed = false;
    int32_t m_nWidth = 0, m_nSurfaceHeight = 0;
    platform::PixelFormat m_Format = platform::PixelFormat::kUnknown;
    uint32_t m_dwArgb = 0;   // 3-D: the colour to blend
    uint32_t m_dwPixel = 0;  // the packed pixel of a fully covered point
};
