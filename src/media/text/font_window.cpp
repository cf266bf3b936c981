/*
 * Draws a skinned panel and text on it, filling in sizes and positions the caller left open. For
 * text in a window, a width or height of 0 is taken from the measured text. A position of 10000
 * centres the panel on the skin's size rather than the target's. Sizes must be settled before
 * positions, since centring uses them.
 */
#include <cstdarg>

#include "foundation/text_helpers.h"
#include "media/draw/dd_context.h"
#include "media/draw/dd_window.h"
#include "media/draw/draw_recorder.h"
#include "media/text/font.h"

void Font::DrawWindow(SD* target, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (DrawRecording())
        return RecordDraw({DrawOp::kFontWindow, target, this, x, y, w, h, 0, 0, 0, 0, 0, {}});
    int32_t skinWidth = m_lpSkin ? m_lpSkin->nWidth : 0;
    int32_t skinHeight = m_lpSkin ? m_lpSkin->nHeight : 0;
    // With a 640-wide skin and w = 200, x becomes 320 - 100 = 220.
    if (x == 10000) x = (skinWidth >> 1) - (w >> 1);
    if (y == 10000) y = (skinHeight >> 1) - (h >> 1);
    DDDrawWindow(target, x, y, w, h, m_lpSkin, m_nSkinBorder, m_nSkinOutlinePalNum);
}

void Font::DrawTextInWindow(SD* target, int32_t x, int32_t y, int32_t w, int32_t h,
                            std::string_view text, int32_t margin) {
    if (DrawRecording())
        return RecordDraw({DrawOp::kTextInWindow, target, this, x, y, w, h, 0, 0, 0, 0, margin,
                           std::string(text)});
    if (w == 0 || h == 0) {
        int32_t tw = 0, th = 0;
        // The 3-D font object measures nothing for proportional text here.
        if (m_nPitch != 0 || !lpDTCon) MeasureText(text, &tw, &th);
        // The margin is added once, for the left side: three 16-pixel characters and a margin of 8
        // give 56.
        if (w == 0) w = margin + tw;
        if (h == 0) h = th;
    }
    int32_t skinWidth = m_lpSkin ? m_lpSkin->nWidth : 0;
    int32_t skinHeight = m_lpSkin ? m_lpSkin->nHeight : 0;
    // Resolved here as well as in DrawWindow, because DrawText below needs the real position.
    if (x == 10000) x = (skinWidth >> 1) - (w >> 1);
    if (y == 10000) y = (skinHeight >> 1) - (h >> 1);
    DrawWindow(target, x, y, w, h);
    DrawText(target, x + margin, y, text);
}

void Font::DrawTextInWindowF(SD* target, int32_t x, int32_t y, int32_t w, int32_t h,
                             const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = VFormat(format, args);
    va_end(args);
    // A 512-byte text: cut to 511 bytes without splitting a character.
    text.resize(SjisCutLength(text, 511));
    DrawTextInWindow(target, x, y, w, h, text, 0);
}
