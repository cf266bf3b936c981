/*
 * Paints a whole dialog window from its state into a surface of the window's size. PaintDialog
 * lays down the frame and caption first, then the controls in list order, so a later control
 * covers an earlier one where they overlap. Control rectangles are in client coordinates and are
 * shifted past the frame before a painter sees them. The painters build on one-pixel edges, small
 * character bitmaps and DrawDialogText, which clips to the given rectangle and to the surface.
 */
#include "platform/dialog/dialog_paint.h"

#include "platform/dialog/dialog_frame.h"

#include <algorithm>

namespace platform {

namespace {

// Alpha runs from 0 to 255, and adding 127 before the division rounds to the nearest value. With
// 100 under 200 at alpha 128: (12700 + 25600 + 127) / 255 = 150. The result is opaque whatever the
// inputs' top bytes hold.
uint32_t Mix(uint32_t under, uint32_t over, int alpha) {
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = int(under >> shift & 0xFF), b = int(over >> shift & 0xFF);
        out |= uint32_t((a * (255 - alpha) + b * alpha + 127) / 255) << shift;
    }
    return out;
}

Rect Offset(const Rect& r, int dx, int dy) {
    return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// Rectangles that do not meet give one whose right is not past its left, or bottom not past its
// top. DrawDialogText's bounds tests then reject every pixel.
Rect Intersect(const Rect& a, const Rect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

void HLine(PixelSurface& out, int x0, int x1, int y, uint32_t c) {
    out.Fill({x0, y, x1, y + 1}, c);
}
void VLine(PixelSurface& out, int x, int y0, int y1, uint32_t c) {
    out.Fill({x, y0, x + 1, y1}, c);
}

// One ring of a 3-D edge: top and left in one colour, bottom and right in another.
void Edge(PixelSurface& out, const Rect& r, uint32_t topLeft, uint32_t bottomRight) {
    // The top and left lines stop one pixel short, so the top right and bottom left corners belong
    // to the bottom-right colour.
    HLine(out, r.left, r.right - 1, r.top, topLeft);
    VLine(out, r.left, r.top, r.bottom - 1, topLeft);
    HLine(out, r.left, r.right, r.bottom - 1, bottomRight);
    VLine(out, r.right - 1, r.top, r.bottom, bottomRight);
}

void Outline(PixelSurface& out, const Rect& r, uint32_t c) {
    Edge(out, r, c, c);
}

Rect Inset(const Rect& r, int by) {
    return {r.left + by, r.top + by, r.right - by, r.bottom - by};
}

// The dotted focus rectangle: every other pixel, starting at the corner.
void FocusMark(PixelSurface& out, const Rect& r) {
    // Right and bottom are exclusive: from 10 to 15 the dots fall on 10, 12 and 14. The opposite
    // side uses the same count, so both sides of a pair have their dots in line.
    for (int x = r.left; x < r.right; ++x) {
        if ((x - r.left) % 2 == 0) {
            out.SetPixel(x, r.top, kDialogText);
            out.SetPixel(x, r.bottom - 1, kDialogText);
        }
    }
    for (int y = r.top; y < r.bottom; ++y) {
        if ((y - r.top) % 2 == 0) {
            out.SetPixel(r.left, y, kDialogText);
            out.SetPixel(r.right - 1, y, kDialogText);
        }
    }
}

// Rows of a small bitmap: 'X' pixels in the colour.
void Pattern(PixelSurface& out, int x, int y, const char* const* rows, int count, uint32_t c) {
    // Each row ends at its terminating zero, but the number of rows must come from the caller.
    // Characters other than 'X' leave the surface as it was.
    for (int j = 0; j < count; ++j) {
        for (int i = 0; rows[j][i]; ++i) {
            if (rows[j][i] == 'X') out.SetPixel(x + i, y + j, c);
        }
    }
}

const char* const kCheckMark[] = {
    "......X", ".....XX", "X...XXX", "XX.XXX.", "XXXXX..", ".XXX...", "..X....",
};
const char* const kCloseMark[] = {
    "XX....XX", ".XX..XX.", "..XXXX..", "...XX...", "..XXXX..", ".XX..XX.", "XX....XX",
};
// A 12 × 12 radio button: o outer shadow, O outer highlight, d inner dark,
// D inner face, w the white well, x the dot of a checked button.
const char* const kRadio[] = {
    "....oooo....", "..ooddddoo..", ".oddwwwwddO.", ".odwwwwwwDO.", "odwwwwwwwwDO", "odwwwwwwwwDO",
    "odwwwwwwwwDO", "odwwwwwwwwDO", ".odwwwwwwDO.", ".oDDwwwwDDO.", "..OODDDDOO..", "....OOOO....",
};
// Six pixels square, so an offset of 3 centres it in the 12-pixel button.
const char* const kRadioDot[] = {"..XX..", ".XXXX.", "XXXXXX", "XXXXXX", ".XXXX.", "..XX.."};

void Text(PixelSurface& out, int x, int y, std::string_view sjis, uint32_t c,
          const DialogFont& font, const Rect& clip, bool bold = false) {
    DrawDialogText(out, x, y, sjis, c, font, clip, bold);
}

void PaintPushButton(PixelSurface& out, const DialogControl& c, const Rect& r, bool isDefault,
                     bool pushed, bool focused, const DialogFont& font) {
    out.Fill(r, kDialogFace);
    Rect inner = r;
    // The black outline takes the outermost ring, and the 3-D edge moves in by one pixel to make
    // room for it. The button's outer size stays the same.
    if (isDefault || pushed) {
        Outline(out, r, kDialogText);
        inner = Inset(r, 1);
    }
    if (pushed) {
        // A pushed button gets one flat ring in place of the two raised ones.
        Outline(out, inner, kDialogShadow);
    } else {
        Edge(out, inner, kDialogHighlight, kDialogDarkShadow);
        Edge(out, Inset(inner, 1), kDialogFace, kDialogShadow);
    }
    // The label moves one pixel right and down with the push. The focus mark stays where it is.
    const int shift = pushed ? 1 : 0;
    // A 40-pixel label on a 75-pixel button starts (75 - 40) / 2 = 17 pixels in. A label wider
    // than the button gets a negative offset and is cut at both ends by the clip.
    const int tx = r.left + (r.Width() - font.Width(c.text)) / 2 + shift;
    const int ty = r.top + (r.Height() - font.height) / 2 + shift;
    Text(out, tx, ty, c.text, c.enabled ? kDialogText : kDialogShadow, font, Inset(r, 2));
    if (focused) FocusMark(out, Inset(r, 4));
}

// Check box and radio button: the mark at the left, centred on the height,
// the text 4 pixels past it; the focus mark goes round the text.
void PaintCheck(PixelSurface& out, const DialogControl& c, const Rect& r, bool pushed, bool focused,
                const DialogFont& font) {
    const bool radio = c.kind == ControlKind::kRadioButton;
    const int size = radio ? 12 : 13;
    // In a control 16 pixels high the 13-pixel box starts (16 - 13) / 2 = 1 pixel down.
    const int mx = r.left, my = r.top + (r.Height() - size) / 2;
    // While pushed, the well takes the face colour, which shows the press without changing the
    // checked mark.
    const uint32_t well = pushed ? kDialogFace : kDialogHighlight;
    if (radio) {
        for (int j = 0; j < 12; ++j) {
            for (int i = 0; i < 12; ++i) {
                uint32_t colour = 0;
                switch (kRadio[j][i]) {
                    case 'o':
                        colour = kDialogShadow;
                        break;
                    case 'O':
                        colour = kDialogHighlight;
                        break;
                    case 'd':
                        colour = kDialogDarkShadow;
                        break;
                    case 'D':
                        colour = kDialogFace;
                        break;
                    case 'w':
                        colour = well;
                        break;
                    default:
                        // Continues the column loop and so skips SetPixel, leaving the background
                        // visible round the circle.
                        continue;
                }
                out.SetPixel(mx + i, my + j, colour);
            }
        }
        if (c.checked) Pattern(out, mx + 3, my + 3, kRadioDot, 6, kDialogText);
    } else {
        Rect box{mx, my, mx + 13, my + 13};
        Edge(out, box, kDialogShadow, kDialogHighlight);
        Edge(out, Inset(box, 1), kDialogDarkShadow, kDialogFace);
        // The two rings take 2 pixels on each side, which leaves a 9 × 9 well. The 7 × 7 mark at
        // offset 3 then has one free pixel all round.
        out.Fill(Inset(box, 2), well);
        if (c.checked) Pattern(out, mx + 3, my + 3, kCheckMark, 7, kDialogText);
    }
    const int tx = r.left + size + 4;
    const int ty = r.top + (r.Height() - font.height) / 2;
    Text(out, tx, ty, c.text, kDialogText, font, r);
    if (focused) {
        // Text running past the control is clipped, so the focus mark is cut to the part that
        // shows.
        const int width = std::min(font.Width(c.text), r.right - tx);
        FocusMark(out, {tx - 1, ty - 1, tx + width + 1, ty + font.height + 1});
    }
}

void PaintGroupBox(PixelSurface& out, const DialogControl& c, const Rect& r,
                   const DialogFont& font) {
    // The top line runs through the middle of the title: 6 pixels below the rectangle's top for a
    // 12-pixel font.
    const int lineY = r.top + font.height / 2;
    Outline(out, {r.left + 1, lineY + 1, r.right, r.bottom}, kDialogHighlight);
    // Drawn after the highlight and one pixel up and left of it, so the shadow wins where the two
    // outlines cross and the line looks engraved.
    Outline(out, {r.left, lineY, r.right - 1, r.bottom - 1}, kDialogShadow);
    const int tx = r.left + 8;
    const int width = font.Width(c.text);
    // Opens a gap in both top lines, 2 pixels wider than the title on each side. It has to come
    // after the outlines and before the text.
    out.Fill({tx - 2, r.top, tx + width + 2, r.top + font.height}, kDialogFace);
    Text(out, tx, r.top, c.text, kDialogText, font, r);
}

void PaintStatic(PixelSurface& out, const DialogControl& c, const Rect& r, const DialogFont& font) {
    int y = r.top;
    // The text arrives already split into lines; nothing is wrapped here. Lines that run past the
    // rectangle are cut by the clip.
    for (const std::string& line : c.lines) {
        Text(out, r.left, y, line, kDialogText, font, r);
        y += font.height;
    }
}

void PaintCloseBox(PixelSurface& out, const DialogControl& c, const Rect& r, bool pushed) {
    out.Fill(r, kDialogFace);
    if (pushed) {
        Edge(out, r, kDialogDarkShadow, kDialogHighlight);
        Edge(out, Inset(r, 1), kDialogShadow, kDialogFace);
    } else {
        Edge(out, r, kDialogHighlight, kDialogDarkShadow);
        Edge(out, Inset(r, 1), kDialogFace, kDialogShadow);
    }
    // Centres the 8 × 7 mark: in a 16 × 14 box it starts 4 pixels in and 3 down, one more each way
    // when pushed.
    const int x = r.left + (r.Width() - 8) / 2 + (pushed ? 1 : 0);
    const int y = r.top + (r.Height() - 7) / 2 + (pushed ? 1 : 0);
    if (c.enabled) {
        Pattern(out, x, y, kCloseMark, 7, kDialogText);
    } else {
        // A disabled mark looks embossed: the highlight copy goes one pixel down and right, and
        // the shadow copy then covers it where they overlap.
        Pattern(out, x + 1, y + 1, kCloseMark, 7, kDialogHighlight);
        Pattern(out, x, y, kCloseMark, 7, kDialogShadow);
    }
}

void PaintFrameAndCaption(PixelSurface& out, const DialogState& dialog, const DialogFont& font) {
    const int w = out.Width(), h = out.Height();
    out.FillAll(kDialogFace);
    // The two rings fill 2 of the frame's 3 pixels; the innermost keeps the face colour from the
    // fill.
    Edge(out, {0, 0, w, h}, kDialogFace, kDialogDarkShadow);
    Edge(out, {1, 1, w - 1, h - 1}, kDialogHighlight, kDialogShadow);
    // The active caption: a gradient from left to right.
    const int left = kDialogFrame, right = w - kDialogFrame, top = kDialogFrame;
    // Counting to the last column makes alpha exactly 0 at the left end and 255 at the right. The
    // minimum of 1 keeps the division valid for a caption one column wide or less.
    const int span = std::max(1, right - left - 1);
    for (int x = left; x < right; ++x) {
        const int alpha = (x - left) * 255 / span;
        // One row less than kDialogCaption, so the line under the bar keeps the face colour.
        VLine(out, x, top, top + kDialogCaption - 1, Mix(kCaptionLeft, kCaptionRight, alpha));
    }
    bool closeBox = false;
    for (const DialogControl& c : dialog.controls) closeBox |= c.kind == ControlKind::kCloseBox;
    // With a close button the caption text ends 20 pixels before the right end. The button of
    // DialogCloseBoxRect begins 18 before it, which leaves a 2-pixel gap.
    Rect captionClip{left + 2, top, right - (closeBox ? 20 : 2), top + kDialogCaption - 1};
    Text(out, left + 3, top + (kDialogCaption - 1 - font.height) / 2, dialog.caption,
         kDialogHighlight, font, captionClip, true);
}

}  // namespace

void DrawDialogText(PixelSurface& out, int x, int y, std::string_view sjis, uint32_t colour,
                    const DialogFont& font, const Rect& clip, bool bold) {
    // Clipping to the surface as well keeps the pixel reads and writes below inside it, even for a
    // control that reaches past the window.
    const Rect bounds = Intersect(clip, {0, 0, out.Width(), out.Height()});
    int pen = x;
    while (!sjis.empty()) {
        // A lead byte that is last in the string has no second byte, so it is taken alone. The
        // length therefore never exceeds what is left, and the loop always moves on.
        const size_t length = sjis.size() >= 2 && IsSjisLeadByte(uint8_t(sjis[0])) ? 2 : 1;
        const GlyphImage& g =
            font.renderer->Render(sjis.substr(0, length), font.height, GlyphMode::kCoverage);
        // Bold draws the glyph again one pixel to the right. Where the passes overlap the colour
        // is blended twice, which also makes soft edges heavier.
        for (int pass = 0; pass < (bold ? 2 : 1); ++pass) {
            for (int j = 0; j < g.height; ++j) {
                const int py = y + g.top + j;
                if (py < bounds.top || py >= bounds.bottom) continue;
                for (int i = 0; i < g.width; ++i) {
                    const int px = pen + g.left + i + pass;
                    const int alpha = g.At(i, j);
                    if (alpha == 0 || px < bounds.left || px >= bounds.right) continue;
                    out.SetPixel(px, py, Mix(out.PixelAt(px, py), colour, alpha));
                }
            }
        }
        // The extra pixel makes room for the second pass, so bold text runs wider than
        // DialogFont::Width reports by one pixel per character.
        pen += g.advance + (bold ? 1 : 0);
        sjis.remove_prefix(length);
    }
}

void PaintDialog(const DialogState& dialog, const DialogFont& font, PixelSurface& out) {
    const int w = DialogWindowWidth(dialog.clientWidth),
              h = DialogWindowHeight(dialog.clientHeight);
    // A surface that already fits is reused. PaintFrameAndCaption fills all of it first, so
    // nothing of the previous picture remains.
    if (out.Width() != w || out.Height() != h || out.Format() != PixelFormat::kX8R8G8B8)
        out = PixelSurface(w, h, PixelFormat::kX8R8G8B8);
    PaintFrameAndCaption(out, dialog, font);
    const int defaultLook = dialog.DefaultLookIndex();
    const int pushed = dialog.PushedIndex();
    for (int i = 0; i < int(dialog.controls.size()); ++i) {
        const DialogControl& c = dialog.controls[size_t(i)];
        // The shift also brings caption parts, which have negative client coordinates, into the
        // window: a top of -17 lands at 22 - 17 = 5.
        const Rect r = Offset(c.rect, kDialogClientX, kDialogClientY);
        const bool focused = i == dialog.FocusIndex();
        switch (c.kind) {
            case ControlKind::kPushButton:
            case ControlKind::kDefPushButton:
                // The default look comes from the dialog's state, not from the control's kind, so
                // a plain push button can carry the black outline.
                PaintPushButton(out, c, r, i == defaultLook, i == pushed, focused, font);
                break;
            case ControlKind::kRadioButton:
            case ControlKind::kCheckBox:
                PaintCheck(out, c, r, i == pushed, focused, font);
                break;
            case ControlKind::kGroupBox:
                PaintGroupBox(out, c, r, font);
                break;
            case ControlKind::kStatic:
                PaintStatic(out, c, r, font);
                break;
            case ControlKind::kIcon:
                // Only the top left corner counts; the icon is 32 × 32 whatever the size of the
                // control's rectangle.
                PaintBoxIcon(out, r.left, r.top, c.icon, font);
                break;
            case ControlKind::kCloseBox:
                PaintCloseBox(out, c, r, i == pushed);
                break;
        }
    }
}

}  // namespace platform
