/*
 * Paints the message box icons pixel by pixel into a 32 × 32 cell of the surface. The shapes are
 * sampled for how much of each pixel they cover, and that share is blended over what the surface
 * already holds. Order matters: a dark shape goes down first, a smaller bright one over it leaves
 * a rim, and the sign comes last.
 */
#include <algorithm>
#include <cmath>

#include "platform/dialog/dialog_paint.h"

namespace platform {

namespace {

// Alpha runs from 0 to 1, and at either end the input comes back untouched, top byte included. In
// between, each colour byte is rounded and the result is opaque: 0 under 255 at 0.5 gives 127.5,
// so 128.
uint32_t Blend(uint32_t under, uint32_t over, double alpha) {
    if (alpha <= 0) return under;
    if (alpha >= 1) return over;
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const double a = double(under >> shift & 0xFF), b = double(over >> shift & 0xFF);
        out |= uint32_t(std::lround(a + (b - a) * alpha)) << shift;
    }
    return out;
}

// How much of the pixel (x, y) lies inside a disc, by 4 × 4 samples.
double DiscCover(int x, int y, double cx, double cy, double radius) {
    int inside = 0;
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i) {
            // The samples sit at 1/8, 3/8, 5/8 and 7/8 of the pixel, so the grid is symmetric
            // about its centre.
            const double dx = x + (i + 0.5) / 4 - cx, dy = y + (j + 0.5) / 4 - cy;
            if (dx * dx + dy * dy <= radius * radius) ++inside;
        }
    }
    return inside / 16.0;
}

// How much of the pixel lies inside the triangle with its apex at the top
// middle and its base at the bottom of a 32 × 32 cell.
double TriangleCover(int x, int y, double inset) {
    int inside = 0;
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i) {
            const double px = x + (i + 0.5) / 4, py = y + (j + 0.5) / 4;
            // Inset 0 spans rows 1 to 30 with a half width of 15 at the base; inset 1.6 spans 4.2
            // to 28.4 with 13.4. The apex moves twice as far as the base.
            const double top = 1 + inset * 2, bottom = 30 - inset;
            const double half = (py - top) / (bottom - top) * (15 - inset);
            if (py >= top && py <= bottom && std::fabs(px - 16) <= half) ++inside;
        }
    }
    return inside / 16.0;
}

void Disc(PixelSurface& out, int x0, int y0, double radius, uint32_t colour) {
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const double cover = DiscCover(x, y, 16, 16, radius);
            out.SetPixel(x0 + x, y0 + y, Blend(out.PixelAt(x0 + x, y0 + y), colour, cover));
        }
    }
}

// A large character centred in the 32 × 32 cell, drawn thick.
void Sign(PixelSurface& out, int x0, int y0, std::string_view sjis, uint32_t colour,
          const DialogFont& font, int dy) {
    DialogFont large = font;
    large.height = 26;
    const int width = large.Width(sjis);
    const Rect cell{x0, y0, x0 + 32, y0 + 32};
    DrawDialogText(out, x0 + (32 - width) / 2 - 1, y0 + 3 + dy, sjis, colour, large, cell, true);
    // Bold thickens strokes sideways only; this second copy one row lower thickens them downwards.
    DrawDialogText(out, x0 + (32 - width) / 2 - 1, y0 + 4 + dy, sjis, colour, large, cell, true);
}

}  // namespace

void PaintBoxIcon(PixelSurface& out, int x0, int y0, BoxIcon icon, const DialogFont& font) {
    switch (icon) {
        case BoxIcon::kNone:
            return;
        case BoxIcon::kError: {
            Disc(out, x0, y0, 15, 0xFF800000);
            Disc(out, x0, y0, 14, 0xFFE02020);
            // A white cross of two thick strokes.
            for (int y = 0; y < 32; ++y) {
                for (int x = 0; x < 32; ++x) {
                    // The distances from the pixel's centre to the cell's two diagonals; the
                    // nearer one decides the cover.
                    const double a = std::fabs((x + 0.5) - (y + 0.5)) / std::sqrt(2.0);
                    const double b = std::fabs((x + 0.5) + (y + 0.5) - 32) / std::sqrt(2.0);
                    const double cx = x + 0.5 - 16, cy = y + 0.5 - 16;
                    // Cuts the strokes off at a circle, which keeps the cross inside the disc.
                    if (cx * cx + cy * cy > 8.5 * 8.5) continue;
                    const double d = std::min(a, b);
                    // Full white up to 1.2 pixels from the diagonal, fading to nothing at 2.2.
                    const double cover = std::clamp(2.2 - d, 0.0, 1.0);
                    out.SetPixel(x0 + x, y0 + y,
                                 Blend(out.PixelAt(x0 + x, y0 + y), 0xFFFFFFFF, cover));
                }
            }
            return;
        }
        case BoxIcon::kWarning:
            for (int y = 0; y < 32; ++y) {
                for (int x = 0; x < 32; ++x) {
                    uint32_t p = out.PixelAt(x0 + x, y0 + y);
                    p = Blend(p, 0xFF000000, TriangleCover(x, y, 0));
                    // Blends over the black result just computed, so the black triangle shows only
                    // as a border.
                    p = Blend(p, 0xFFFFE000, TriangleCover(x, y, 1.6));
                    out.SetPixel(x0 + x, y0 + y, p);
                }
            }
            Sign(out, x0, y0, "!", 0xFF000000, font, 2);
            return;
        case BoxIcon::kQuestion:
        case BoxIcon::kInformation:
            Disc(out, x0, y0, 15, 0xFF0A246A);
            Disc(out, x0, y0, 14, 0xFF2060E0);
            Sign(out, x0, y0, icon == BoxIcon::kQuestion ? "?" : "i", 0xFFFFFFFF, font, 0);
            return;
    }
}

}  // namespace platform
