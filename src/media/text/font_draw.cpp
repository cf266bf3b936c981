/*
 * Measures text and draws it glyphs first, icons second. DrawText picks the surfaces for the
 * active back-end, DrawGlyphs copies cached glyphs straight to the target and paints the rest on a
 * compose surface, and DrawIcon fills the cells left blank for the letters a to z. DrawGlyphs and
 * DrawIcon walk the text separately, so both must step by the same rules or icons and glyphs drift
 * apart. The composed flag tells DrawText whether Work holds anything to copy to the target.
 */
#include <cstdarg>

#include "foundation/text_helpers.h"
#include "media/draw/dd_batch.h"
#include "media/draw/dd_blt.h"
#include "media/draw/dd_fill.h"
#include "media/draw/dd_context.h"
#include "media/draw/dd_init.h"
#include "media/draw/dd_scene.h"
#include "media/draw/draw_recorder.h"
#include "media/text/font.h"
#include "media/text/glyph_painter.h"

namespace {

bool IsLead(uint8_t c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}
bool IsTrail(uint8_t c) {
    return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC);
}

// Bytes of the character at text[i]: 2 for a lead byte with its trail byte.
size_t CharBytes(std::string_view text, size_t i) {
    // A lead byte without a valid trail byte counts as one character, so in 81 0A the line feed
    // still breaks the line.
    return IsLead(uint8_t(text[i])) && i + 1 < text.size() && IsTrail(uint8_t(text[i + 1])) ? 2 : 1;
}

// Text as the system reads it: up to the first NUL.
std::string_view UpToNul(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

constexpr std::string_view kFullWidthSpace = "\x81\x40";

}  // namespace

void Font::MeasureText(std::string_view text, int32_t* w, int32_t* h) const {
    text = UpToNul(text);
    *w = 0;
    *h = 0;
    // Runs once even for empty text, and a closing line feed adds one more line. At pitch 16 and
    // line height 16, lines of two and one characters give 32 by 32.
    while (true) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (m_nPitch != 0) {
            *w = std::max(*w, CountDisplayChars(line) * m_nPitch);
            *h += m_nLineHeight;
        } else {
            int32_t lw = m_lpFont ? m_lpFont->Measure(line, m_nHeight).width : 0;
            *w = std::max(*w, lw);
            *h += lw == 0 ? 20 : m_nLineHeight;
        }
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
}

void Font::DrawDirect(GlyphPainter& painter, int32_t cx, int32_t cy, std::string_view ch) {
    int32_t px = cx, py = cy;
    if (m_bCentering && m_lpFont) {
        platform::TextExtent e = m_lpFont->Measure(ch, m_nHeight);
        // With a pitch of 32 and a glyph 20 wide, px is cx + 16 - 10 = cx + 6.
        px = cx + (m_nPitch >> 1) - (e.width >> 1);
        py = cy + (m_nLineHeight >> 1) - (e.height >> 1);
    } else if (ch.size() == 1) {
        // In a 32 by 32 cell a single-byte character moves 4 right and 1 down; a two-byte one
        // starts at the corner.
        px = cx + m_nPitch / 8;
        py = cy + m_nLineHeight / 16 - 1;
    }
    painter.Paint(ch, px, py);
}

// The glyph pass: cached glyphs go to the final target at (x, y) plus the
// cell offset, everything else to `compose` at (ox, oy) plus the offset.
void Font::DrawGlyphs(SD* target, int32_t x, int32_t y, SD* compose, int32_t ox, int32_t oy,
                      std::string_view text, bool* composed) {
    std::function<void()> beforeFirst;
    if (compose == &Work) {
        // Work is cleared for the block only when something is composed on it.
        beforeFirst = [this, composed, text] {
            // The lambda holds its own copy of the view, so it measures the whole block even after
            // the pitch-0 loop below has shortened text.
            int32_t w = 0, h = 0;
            MeasureText(text, &w, &h);
            DDFillRect(&Work, 0, 0, w, h, 0);
            *composed = true;
        };
    }
    GlyphPainter painter(compose, m_lpFont, m_nHeight, m_nPalNum, m_dwColor,
                         std::move(beforeFirst));
    if (m_nPitch == 0) {
        int32_t line = 0;
        while (true) {
            size_t end = text.find('\n');
            std::string_view rest = text.substr(0, end);
            int32_t pen = ox;
            for (size_t i = 0; i < rest.size();) {
                size_t n = CharBytes(rest, i);
                pen += painter.Paint(rest.substr(i, n), pen, oy + line * m_nLineHeight);
                i += n;
            }
            if (end == std::string_view::npos) break;
            text.remove_prefix(end + 1);
            ++line;
        }
        return;
    }
    bool caches = m_lpFastFont_Half && m_lpFastFont_FullAdd;
    bool icons = IconsOn();
    DDBeginSpriteBatch(1);
    int32_t cx = 0, cy = 0;
    for (size_t i = 0; i < text.size();) {
        uint8_t c = uint8_t(text[i]);
        size_t n = CharBytes(text, i);
        std::string_view ch = text.substr(i, n);
        i += n;
        if (n == 2) {
            if (ch == kFullWidthSpace) {
            } else if (!caches) {
                DrawDirect(painter, ox + cx, oy + cy, ch);
            } else if (!m_lpFastFont_FullAdd->DrawChar(target, x + cx, y + cy, ch, 1)) {
                FastFont& full = *m_lpFastFont_FullAdd;
                // Read before Add takes the next free cell, so it is the number of that cell. When
                // the sheet is full, the character goes to the compose surface instead.
                int32_t cell = full.m_nUsed;
                if (full.Add(ch)) {
                    RenderIntoCell(full, cell, ch);
                    full.DrawChar(target, x + cx, y + cy, ch, 1);
                } else {
                    DrawDirect(painter, ox + cx, oy + cy, ch);
                }
            }
            cx += m_nPitch;
        } else if (c == ' ' || (icons && c >= 'a' && c <= 'z')) {
            // A letter with an icon is left blank here and drawn by DrawIcon.
            cx += m_nPitch;
        } else if (c == '\n') {
            cy += m_nLineHeight;
            cx = 0;
        } else {
            if (caches)
                m_lpFastFont_Half->DrawCell(target, x + cx, y + cy, c, 1);
            else
                DrawDirect(painter, ox + cx, oy + cy, ch);
            cx += m_nPitch;
        }
    }
    // The painter may hold the target itself locked, so it lets go before the batch is flushed.
    painter.Unlock();
    DDFlushSpriteBatch();
}

void Font::DrawText(SD* target, int32_t x, int32_t y, std::string_view text) {
    text = UpToNul(text);
    // Recording returns before the DrawIcon calls below, so one text makes one record.
    if (DrawRecording())
        return RecordDraw(
            {DrawOp::kText, target, this, x, y, 0, 0, 0, 0, 0, 0, 0, std::string(text)});
    if (!target || !m_lpFont) return;
    bool caches = m_lpFastFont_Half && m_lpFastFont_FullAdd;
    bool composed = false;
    if (lpDTCon) {
        DDResolveAlias(&target);
        DDRedirectBackBuffer(&target);
        if (!target->lpDT) return;
        // A render target is its own compose surface, so no copy from Work is needed.
        if (target->lpDT->bRenderTarget) {
            if (!caches && !DDBeginScene()) return;
            DrawGlyphs(target, x, y, target, x, y, text, &composed);
            DrawIcon(target, x, y, text);
            return;
        }
        int32_t w = 0, h = 0;
        MeasureText(text, &w, &h);
        // Icons go onto Work as well, so it must be clear even if no glyph is painted there.
        // DrawGlyphs may clear it again, which does no harm only because it runs before DrawIcon.
        if (IconsOn()) {
            DDFillRect(&Work, 0, 0, w, h, 0);
            composed = true;
        }
        DrawGlyphs(target, x, y, &Work, 0, 0, text, &composed);
        DrawIcon(&Work, 0, 0, text);
        if (composed) DDBlt(target, x, y, w, h, &Work, 0, 0, 1);
        return;
    }
    DrawGlyphs(target, x, y, &Work, 0, 0, text, &composed);
    // The 2-D path copies Work first, then puts the icons directly on the target.
    if (composed) {
        int32_t w = 0, h = 0;
        MeasureText(text, &w, &h);
        DDBlt(target, x, y, w, h, &Work, 0, 0, 1);
    }
    DrawIcon(target, x, y, text);
}

void Font::DrawIcon(SD* target, int32_t x, int32_t y, std::string_view text) {
    if (DrawRecording())
        return RecordDraw(
            {DrawOp::kIcon, target, this, x, y, 0, 0, 0, 0, 0, 0, 0, std::string(text)});
    // Icon positions come from the pitch, so a proportional font draws none.
    if (!IconsOn() || m_nPitch == 0) return;
    text = UpToNul(text);
    DDBeginSpriteBatch(0);
    int32_t cx = 0, cy = 0;
    for (size_t i = 0; i < text.size();) {
        uint8_t c = uint8_t(text[i]);
        size_t n = CharBytes(text, i);
        i += n;
        if (n == 1 && c == '\n') {
            cy += m_nLineHeight;
            cx = 0;
            continue;
        }
        if (n == 1 && c >= 'a' && c <= 'z') {
            // The letter c is the third cell of the icon sheet, 2 * 16 = 32 pixels in at pitch 16.
            DDBlt(target, x + cx, y + cy, m_nPitch, m_nLineHeight, m_lpIcon, m_nPitch * (c - 'a'),
                  0, 1);
        }
        cx += m_nPitch;
    }
    DDFlushSpriteBatch();
}

// The length limit applies to the formatted bytes, not to the format string.
void Font::DrawTextF(SD* target, int32_t x, int32_t y, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = VFormat(format, args);
    va_end(args);
    // A 256-byte text: cut to 255 bytes without splitting a character.
    text.resize(SjisCutLength(text, 255));
    DrawText(target, x, y, text);
}
