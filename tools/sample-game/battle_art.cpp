/*
 * Paints the battle screen's pictures by arithmetic: three sheets of palette indices and a
 * true-colour backdrop. The effect and popup sheets hand their cells to helpers that take their
 * tints from Fx, so a range number alone recolours a cell. The effect sheet sets a clip before a
 * helper draws a frame and clears it at the end. The backdrop uses no palette; it works out red,
 * green and blue for each pixel and returns bare bytes. No state is kept between calls.
 */
#include "battle_art.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "sample_art_numbers.h"
#include "sample_palette.h"
#include "terrain_art.h"

namespace sample_game {
namespace {

// The eight entries of an effect range, 0 dark .. 7 light.
uint8_t Fx(int range, int level) {
    // Only the level is clamped: level 9 in range 2 gives 16 + 7 above the base. The range must
    // stay in 0..5, since six ranges of eight fill the 48 effect entries and a higher one would
    // land on other palette entries.
    return static_cast<uint8_t>(kPalEffectRed + 8 * range + std::clamp(level, 0, 7));
}

// A ring of rising levels from the centre outwards (the rotation makes it pulse).
void Burst(PixelCanvas& c, int cx, int cy, int r, int range) {
    // Painted from the largest circle inwards, so that each smaller one leaves a rim of the last.
    // With r = 8, k = 8 gives level 0, k = 4 gives 7 - 3 = 4 and k = 1 gives 7. A radius of zero
    // or less skips the loop, and with it the division by r.
    for (int k = r; k > 0; --k) c.FillCircle(cx, cy, k, Fx(range, 7 - k * 7 / r));
}

// x, y is the top left of a 64 x 48 frame; frame is 0 or 1 and shifts, grows or reshuffles the
// same shapes. Some shapes run over the edge, so the caller must have set the clip. A design with
// no case leaves the frame as it was.
void DrawEffectFrame(PixelCanvas& c, int design, int range, int x, int y, int frame) {
    const int cx = x + 32, cy = y + 24;
    switch (design) {
        case kEffectSlash:
            for (int k = 0; k < 6; ++k)
                c.Line(x + 8 + k + frame * 6, y + 4, x + 44 + k + frame * 6, y + 44,
                       Fx(range, 2 + k), 2);
            break;
        case kEffectThrust:
            for (int k = 0; k < 5; ++k)
                c.Line(x + 4 + frame * 12, cy - 2 + k, x + 40 + frame * 20, cy - 2 + k,
                       Fx(range, 7 - std::abs(k - 2) * 2), 1);
            // The tip moves 16 pixels while its base moves 20: in frame 1 it ends at x + 63, the
            // last column, where 20 would put it at x + 67.
            c.FillTriangle(x + 40 + frame * 20, cy - 5, x + 40 + frame * 20, cy + 5,
                           x + 47 + frame * 16, cy, Fx(range, 7));
            break;
        case kEffectArrow:
            c.Line(x + 4 + frame * 24, cy, x + 30 + frame * 24, cy, Fx(range, 5), 2);
            c.FillTriangle(x + 30 + frame * 24, cy - 4, x + 30 + frame * 24, cy + 4,
                           x + 37 + frame * 24, cy, Fx(range, 7));
            break;
        case kEffectHit:
            Burst(c, cx, cy, 8 + frame * 8, range);
            for (int k = 0; k < 8; ++k) {
                const double a = k * 3.14159 / 4;
                c.Line(cx, cy, cx + static_cast<int>((14 + frame * 8) * std::cos(a)),
                       cy + static_cast<int>((14 + frame * 8) * std::sin(a)), Fx(range, 6));
            }
            break;
        case kEffectFire:
            for (int k = 0; k < 5; ++k) {
                const int fx = x + 10 + k * 11, h = 14 + (Speckle(k, frame, 40) % 14);
                // Centre and radius both follow h, so the foot stays at y + 40 while the top
                // flickers: h = 20 gives centre y + 30 and radius 10.
                c.FillEllipse(fx, y + 40 - h / 2, 5, h / 2, Fx(range, 3));
                c.FillEllipse(fx, y + 42 - h / 3, 3, h / 3, Fx(range, 6));
            }
            break;
        case kEffectIce:
            for (int k = 0; k < 4; ++k) {
                const int ix = x + 8 + k * 14, top = y + 4 + (k + frame) % 2 * 8;
                c.FillTriangle(ix, y + 44, ix + 10, y + 44, ix + 5, top,
                               Fx(range, 4 + (k % 2) * 3));
            }
            break;
        case kEffectThunder: {
            int px = cx + (frame ? 6 : -6), py = y;
            for (int k = 0; k < 6; ++k) {
                // Six steps of 8 rows cross the full 48. Frame 0 swings between x + 26 and x + 16,
                // frame 1 between x + 38 and x + 48, its mirror image.
                const int nx = px + ((k + frame) % 2 ? 10 : -10), ny = py + 8;
                c.Line(px, py, nx, ny, Fx(range, 7), 3);
                px = nx, py = ny;
            }
            break;
        }
        case kEffectHeal:
            for (int k = 0; k < 6; ++k) {
                // The column ignores the frame and the row depends on it, so a cross climbs 16
                // pixels in its own column. It wraps at 34: k = 2 goes from y + 18 back down to y
                // + 36.
                const int hx = x + 6 + Speckle(k, 3, 41) % 50,
                          hy = y + 36 - ((k * 9 + frame * 16) % 34);
                c.FillRect(hx - 1, hy - 4, 3, 9, Fx(range, 7));
                c.FillRect(hx - 4, hy - 1, 9, 3, Fx(range, 7));
            }
            Burst(c, cx, y + 44, 6 + frame * 4, range);
            break;
        case kEffectSupport:
            for (int k = 0; k < 3; ++k)
                c.FillEllipse(cx, y + 40 - k * 14 - frame * 4, 20 - k * 4, 3, Fx(range, 3 + k * 2));
            break;
        case kEffectDark:
            for (int k = 0; k < 3; ++k) {
                const int r = 20 - k * 6 - frame * 3;
                c.FillCircle(cx, cy, std::max(2, r), Fx(range, k * 2));
            }
            break;
        case kEffectWind:
            for (int k = 0; k < 4; ++k) {
                const int wy = y + 8 + k * 10;
                const int shift = (frame * 16 + k * 7) % 24;
                c.Line(x + 4 + shift, wy, x + 36 + shift, wy, Fx(range, 4 + k), 2);
                c.Set(x + 37 + shift, wy - 2, Fx(range, 7));
            }
            break;
        case kEffectQuake:
            for (int k = 0; k < 7; ++k) {
                const int rx = x + 4 + k * 8, h = 6 + Speckle(k, frame, 42) % 16;
                c.FillRect(rx, y + 46 - h, 6, h, Fx(range, 2 + k % 5));
            }
            break;
        default:
            break;
    }
}

// A digit of the 5 x 7 font at 2 x 3, edged, in one effect range.
void Digit(PixelCanvas& c, int x, int y, char d, int range) {
    const std::string s(1, d);
    // All nine offsets go down in the edge colour before the face, which then covers the middle.
    // At 2 x 3 the glyph is 10 x 21 pixels, so it fits the 16 x 32 cell with its edge.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) c.Text(x + 3 + dx, y + 5 + dy, s, kPalOutline, 2, 3);
    c.Text(x + 3, y + 5, s, Fx(range, 6), 2, 3);
    // A lighter top half lets the range's rotation shimmer through the digit.
    for (int j = 0; j < 9; ++j)
        for (int i = 0; i < 16; ++i)
            if (c.At(x + i, y + 5 + j) == Fx(range, 6)) c.Set(x + i, y + 5 + j, Fx(range, 7));
}

}  // namespace

PixelCanvas DrawTimeSheet() {
    PixelCanvas c(560, 32, kPalBlack);
    // The bar: a steel frame round a dark groove, with a tick every 50 pixels.
    c.FillRect(0, 0, 500, 32, Shade(kSteel, 1));
    c.FillRect(0, 0, 500, 2, Shade(kSteel, 0));
    c.FillRect(0, 30, 500, 2, Shade(kSteel, 2));
    c.FillRect(2, 8, 496, 16, kPalShadow);
    c.FillRect(2, 15, 496, 2, Shade(kNavy, 0));
    for (int x = 0; x < 500; x += 50) c.FillRect(x, 4, 1, 24, Shade(kSteel, 2));
    // The marks.
    const struct {
        int x;
        uint8_t colour;
    } marks[] = {{512, kPalWhite},           {516, kPalCursor},
                 {528, Shade(kAllyBlue, 0)}, {536, Shade(kAllyBlue, 2)},
                 {544, Shade(kEnemyRed, 0)}, {552, Shade(kEnemyRed, 2)}};
    for (const auto& m : marks) {
        c.FillRect(m.x, 0, 4, 32, m.colour);
        c.FillRect(m.x + 3, 0, 1, 32, kPalOutline);
    }
    return c;
}

PixelCanvas DrawEffectSheet() {
    PixelCanvas c(256, 960, kPalTransparent);
    for (int a = 0; a < kEffectAnimationCount; ++a) {
        const int design = a % kEffectDesignCount;
        // The first designs keep a natural range; repeats step through the others.
        static constexpr int kNatural[kEffectDesignCount] = {5, 5, 3, 3, 0, 1, 3, 4, 1, 2, 4, 5};
        // With a = kEffectDesignCount, design 0 comes back in range (5 + 1) % 6 = 0; the remainder
        // keeps the result inside the six ranges.
        const int range = (kNatural[design] + a / kEffectDesignCount) % 6;
        // Twenty strips fill a column and the sheet is two columns wide, which leaves room for 40;
        // animation 23 lies at (128, 144).
        const int sx = (a / 20) * 128, sy = (a % 20) * 48;
        for (int frame = 0; frame < 2; ++frame) {
            c.SetClip(sx + frame * 64, sy, 64, 48);
            DrawEffectFrame(c, design, range, sx + frame * 64, sy, frame);
        }
    }
    c.ClearClip();
    return c;
}

PixelCanvas DrawNumberSheet() {
    PixelCanvas c(160, 128, kPalTransparent);
    // Row 0: the miss picture, three 16-pixel cells.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) c.Text(1 + dx, 9 + dy, "MISS", kPalOutline, 2, 2);
    c.Text(1, 9, "MISS", kPalWhite, 2, 2);
    const int ranges[4] = {0, 0, 1, 4};  // damage red, kind 2 blue, healing green
    for (int kind = 1; kind < 4; ++kind)
        for (int d = 0; d < 10; ++d)
            Digit(c, d * 16, kind * 32, static_cast<char>('0' + d), ranges[kind]);
    return c;
}

std::vector<uint8_t> DrawBattleBackground(BattleBack kind) {
    const int w = 640, h = 320;
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
    struct Rgb {
        int r, g, b;
    };
    Rgb skyTop{70, 120, 210}, skyLow{170, 210, 250}, ground{100, 170, 70}, groundFar{130, 190, 100};
    if (kind == BattleBack::kForest) {
        skyTop = {40, 90, 90}, skyLow = {120, 170, 150}, ground = {60, 120, 50},
        groundFar = {40, 90, 50};
    } else if (kind == BattleBack::kDefault) {
        skyTop = {60, 60, 110}, skyLow = {150, 150, 190}, ground = {130, 120, 100},
        groundFar = {150, 140, 120};
    }
    const int horizon = 170;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
            Rgb c;
            if (y < horizon) {
                // t is a fraction of 256 and runs from 0 to 254, which keeps the blend in whole
                // numbers: in the grass picture row 85 gives t = 128 and red 70 + 100 * 128 / 256
                // = 120.
                const int t = y * 256 / horizon;
                c = {skyTop.r + (skyLow.r - skyTop.r) * t / 256,
                     skyTop.g + (skyLow.g - skyTop.g) * t / 256,
                     skyTop.b + (skyLow.b - skyTop.b) * t / 256};
                if (kind == BattleBack::kForest) {
                    // A wall of tree crowns behind the field.
                    const int crown = horizon - 40 -
                                      static_cast<int>(25 * std::abs(std::sin(x / 23.0))) -
                                      Speckle(x / 16, 0, 50) % 20;
                    if (y > crown) c = {30 + (x * 7 % 20), 80 + (y % 13), 40};
                } else {
                    // The product of two sines of unlike length makes an uneven ridge that stays
                    // between rows 110 and 170, so it does not reach below the horizon.
                    const int hill =
                        horizon - 30 -
                        static_cast<int>(30 * std::sin(x / 90.0) * std::sin(x / 37.0 + 1));
                    if (y > hill) c = {groundFar.r - 30, groundFar.g - 30, groundFar.b - 10};
                }
            } else {
                const int t = (y - horizon) * 256 / (h - horizon);
                // Halving x and y makes a grain of 2 x 2 pixels, and adding the kind to the seed
                // gives each backdrop its own. Blue takes only half of it.
                const int n = Speckle(x / 2, y / 2, 51 + static_cast<int>(kind)) / 24;
                c = {groundFar.r + (ground.r - groundFar.r) * t / 256 + n,
                     groundFar.g + (ground.g - groundFar.g) * t / 256 + n,
                     groundFar.b + (ground.b - groundFar.b) * t / 256 + n / 2};
            }
            // Keep clear of pure black and the transparent magenta.
            p[0] = static_cast<uint8_t>(std::clamp(c.r, 8, 250));
            p[1] = static_cast<uint8_t>(std::clamp(c.g, 8, 250));
            p[2] = static_cast<uint8_t>(std::clamp(c.b, 8, 250));
        }
    return rgb;
}

}  // namespace sample_game
