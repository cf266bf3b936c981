/*
 * Draws text as one transparent blit per character cell of a font sheet. DDDebugPrintf formats
 * into a local buffer and passes it on; DDDrawDebugText moves the pen, wraps lines and, under
 * Direct3D, keeps the blits between opening and flushing a sprite batch.
 */
#include "media/draw/dd_debug_text.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "media/draw/dd_batch.h"
#include "media/draw/dd_blt.h"
#include "media/draw/dd_context.h"

void DDDrawDebugText(SD* dst, int32_t x, int32_t y, int32_t cw, int32_t ch, SD* font,
                     std::string_view text) {
    // Cells of no size draw nothing; positions are kept in 64 bits so no
    // sheet or pen position can overflow.
    if (cw <= 0 || ch <= 0) return;
    if (lpDTCon) DDBeginSpriteBatch(0);
    const int64_t lineWidth = g_DDSettings.nWidth > 0 ? g_DDSettings.nWidth : 640;
    int64_t p = 0, line = y;
    auto narrow = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    for (const char c : text) {
        const uint8_t b = uint8_t(c);
        if (b == 0) break;
        if (b == '\n') {
            p = 0;
            line += ch;
            continue;
        }
        // Byte 0xB1 is in row 11 and moves to row 1, column 1; 0xC0 moves from row 12 to row 8.
        int64_t row = b >> 4;
        if (b >= 0xA6 && b <= 0xBF)
            row -= 10;
        else if (b >= 0xC0 && b <= 0xDD)
            row -= 4;
        DDBlt(dst, narrow(x + p), narrow(line), cw, ch, font, narrow(int64_t(b & 15) * cw),
              narrow(row * ch), 1);
        p += cw;
        // p counts from x, so the wrap width is measured from the text's left edge, not the
        // surface's.
        if (p >= lineWidth) {
            p = 0;
            line += ch;
        }
    }
    if (lpDTCon) DDFlushSpriteBatch();
}

void DDDebugPrintf(SD* dst, int32_t x, int32_t y, int32_t cw, int32_t ch, SD* font,
                   const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (n < 0) return;
    DDDrawDebugText(dst, x, y, cw, ch, font, text);
}
