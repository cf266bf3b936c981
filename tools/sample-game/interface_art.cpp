/*
 * Draws the menu, map and title pictures as palette-index canvases with a fixed layout. Each
 * public function starts a new canvas, paints shapes or text at set positions and returns it;
 * small helpers draw one arrow, frame, figure or icon at a given corner. Later paint covers
 * earlier paint, so order matters: backgrounds come before details, holes are cut by painting the
 * transparent entry, and edges follow once a shape is done. In the icon and walker loops a clip
 * keeps one cell from touching the next, and it is cleared before the canvas is returned.
 */
#include "interface_art.h"

#include <string>

#include "sample_art_numbers.h"
#include "sample_palette.h"
#include "terrain_art.h"

namespace sample_game {
namespace {

// Text with a one-pixel dark edge so that it reads on any background.
void EdgedText(PixelCanvas& c, int x, int y, const std::string& text, uint8_t colour, int sx,
               int sy, uint8_t edge = kPalOutline) {
    // Eight shifted copies make the edge, and the face goes on last because the copies run under
    // it. The shift is one pixel at any scale, so large letters get the same thin edge. The middle
    // copy is left out since the face would cover it.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dx != 0 || dy != 0) c.Text(x + dx, y + dy, text, edge, sx, sy);
    c.Text(x, y, text, colour, sx, sy);
}

// Points right: the left side is size pixels tall and the tip lies size / 2 to the right, so size
// 12 makes an arrow 12 high and 6 deep. It paints no edge; the caller adds that.
void Arrow(PixelCanvas& c, int x, int y, int size, uint8_t fill) {
    c.FillTriangle(x, y, x, y + size - 1, x + size / 2, y + size / 2, fill);
}

void CornerFrame(PixelCanvas& c, int x, int y, uint8_t colour) {
    for (int k = 0; k < 2; ++k) {
        const int o = k;  // two pixels thick
        c.FillRect(x + o, y + o, 9, 1, colour);
        c.FillRect(x + o, y + o, 1, 9, colour);
        // The second pass lies one pixel inside the first, so arms on the far sides start one
        // earlier and are one shorter: for o = 1 the top right arm fills columns 22..29 and the
        // upright at column 30 closes the corner.
        c.FillRect(x + 23 - o, y + o, 9 - o, 1, colour);
        c.FillRect(x + 31 - o, y + o, 1, 9, colour);
        c.FillRect(x + o, y + 31 - o, 9, 1, colour);
        c.FillRect(x + o, y + 23 - o, 1, 9 - o, colour);
        c.FillRect(x + 23 - o, y + 31 - o, 9 - o, 1, colour);
        c.FillRect(x + 31 - o, y + 23 - o, 1, 9 - o, colour);
    }
}

// Paint order builds the figure: coat, the head over its collar, hair over the head, then the
// eyes. Seen from behind, an ellipse of hair one pixel higher hides nearly all of the face and no
// eyes are drawn.
void Walker(PixelCanvas& c, int x, int y, int facing, int frame) {
    // Facing 0 down, 1 up, 2 left, 3 right; the second frame swaps the feet.
    const uint8_t skin = Shade(kSkin, 1), hair = Shade(kHair, 1), coat = Shade(kAllyBlue, 1);
    c.FillRect(x + 10, y + 13, 12, 11, coat);
    c.FillRect(x + 10, y + 20, 12, 2, Shade(kSteel, 1));
    c.FillEllipse(x + 16, y + 9, 5, 5, skin);
    if (facing == 1)
        c.FillEllipse(x + 16, y + 8, 5, 5, hair);
    else
        c.FillRect(x + 11, y + 3, 11, 4, hair);
    if (facing == 0) {
        c.Set(x + 14, y + 10, kPalOutline);
        c.Set(x + 18, y + 10, kPalOutline);
    } else if (facing >= 2) {
        // The eye sits on the side faced and the hair block on the other: x + 13 and x + 18 for
        // left, x + 19 and x + 11 for right.
        const int ex = facing == 2 ? x + 13 : x + 19;
        c.Set(ex, y + 10, kPalOutline);
        c.FillRect(facing == 2 ? x + 18 : x + 11, y + 5, 4, 5, hair);
    }
    // Both feet start at row 24; they are 5 and 3 pixels long in frame 0, 3 and 5 in frame 1, so
    // alternating the frames reads as walking.
    const int lift = frame == 0 ? 0 : 2;
    c.FillRect(x + 11, y + 24, 4, 5 - lift, Shade(kBrown, 2));
    c.FillRect(x + 17, y + 24, 4, 3 + lift, Shade(kBrown, 2));
}

// x, y is the top left of a 16 x 16 cell. The transparent entry serves as an eraser for the
// armour's neck, the ring, the key and the crescent, which works only because the sheet is
// transparent to begin with. DrawSymbolSheet adds the dark edge afterwards, so the shapes here
// come without one.
void Icon(PixelCanvas& c, int n, int x, int y) {
    const uint8_t steel = Shade(kSilver, 0), wood = Shade(kWood, 1), gold = Shade(kGold, 1);
    switch (n) {
        case kIconSword:
            c.Line(x + 4, y + 11, x + 13, y + 2, steel, 2);
            c.Line(x + 2, y + 9, x + 6, y + 13, gold);
            c.Line(x + 1, y + 14, x + 3, y + 12, Shade(kWood, 2), 2);
            break;
        case kIconSpear:
            c.Line(x + 2, y + 13, x + 11, y + 4, wood);
            c.FillTriangle(x + 10, y + 2, x + 14, y + 1, x + 13, y + 5, steel);
            break;
        case kIconBow:
            c.Line(x + 3, y + 2, x + 3, y + 13, Shade(kSilver, 1));
            // Over the twelve rows the offset goes 0, 0, 2, 2, 4, 4 and back 4, 4, 2, 2, 0, 0,
            // bending the wood away from the string and back to it.
            for (int j = 0; j < 12; ++j)
                c.Set(x + 4 + (j < 6 ? j / 2 : (11 - j) / 2) * 2, y + 2 + j, wood);
            c.Line(x + 3, y + 8, x + 13, y + 8, steel);
            break;
        case kIconStaff:
            c.Line(x + 3, y + 14, x + 10, y + 5, wood, 2);
            c.FillCircle(x + 11, y + 4, 3, Shade(kSky, 0));
            break;
        case kIconArmour:
            c.FillRect(x + 3, y + 3, 10, 10, Shade(kSteel, 0));
            c.FillRect(x + 1, y + 3, 3, 5, Shade(kSteel, 1));
            c.FillRect(x + 12, y + 3, 3, 5, Shade(kSteel, 1));
            c.FillRect(x + 6, y + 3, 4, 2, kPalTransparent);
            break;
        case kIconRing:
            c.FillCircle(x + 8, y + 9, 5, gold);
            c.FillCircle(x + 8, y + 9, 3, kPalTransparent);
            c.FillCircle(x + 8, y + 4, 2, Shade(kEnemyRed, 0));
            break;
        case kIconHerb:
            c.FillEllipse(x + 6, y + 7, 3, 5, Shade(kGreen, 1));
            c.FillEllipse(x + 10, y + 6, 3, 5, Shade(kGreen, 0));
            c.Line(x + 8, y + 9, x + 8, y + 15, Shade(kForest, 1));
            break;
        case kIconBook:
            c.FillRect(x + 3, y + 2, 10, 12, Shade(kPurple, 1));
            c.FillRect(x + 4, y + 3, 8, 1, gold);
            c.FillRect(x + 11, y + 3, 2, 10, Shade(kSilver, 0));
            break;
        case kIconFire:
            c.FillEllipse(x + 8, y + 10, 5, 5, Shade(kLava, 1));
            c.FillTriangle(x + 3, y + 9, x + 8, y + 1, x + 13, y + 9, Shade(kLava, 1));
            c.FillEllipse(x + 8, y + 11, 2, 3, Shade(kLava, 0));
            break;
        case kIconIce:
            c.FillTriangle(x + 8, y + 1, x + 3, y + 8, x + 13, y + 8, Shade(kTeal, 0));
            c.FillTriangle(x + 3, y + 8, x + 13, y + 8, x + 8, y + 15, Shade(kTeal, 1));
            break;
        case kIconThunder:
            c.FillTriangle(x + 9, y + 1, x + 3, y + 9, x + 9, y + 8, Shade(kGold, 0));
            c.FillTriangle(x + 7, y + 8, x + 13, y + 7, x + 6, y + 15, Shade(kGold, 0));
            break;
        case kIconHeal:
            c.FillRect(x + 6, y + 2, 4, 12, Shade(kGreen, 0));
            c.FillRect(x + 2, y + 6, 12, 4, Shade(kGreen, 0));
            break;
        case kIconStar:
            c.FillTriangle(x + 8, y + 1, x + 5, y + 10, x + 11, y + 10, Shade(kGold, 0));
            c.FillTriangle(x + 1, y + 6, x + 15, y + 6, x + 8, y + 11, Shade(kGold, 0));
            c.FillTriangle(x + 8, y + 9, x + 3, y + 15, x + 13, y + 15, Shade(kGold, 0));
            break;
        case kIconBoot:
            c.FillRect(x + 5, y + 2, 5, 9, Shade(kBrown, 1));
            c.FillRect(x + 5, y + 10, 9, 4, Shade(kBrown, 1));
            c.Line(x + 1, y + 5, x + 4, y + 5, Shade(kSky, 0));
            c.Line(x + 1, y + 9, x + 4, y + 9, Shade(kSky, 0));
            break;
        case kIconKey:
            c.FillCircle(x + 5, y + 5, 3, gold);
            c.Set(x + 5, y + 5, kPalTransparent);
            c.Line(x + 7, y + 7, x + 13, y + 13, gold, 2);
            c.Line(x + 11, y + 13, x + 13, y + 11, gold);
            break;
        case kIconCoin:
            c.FillCircle(x + 8, y + 8, 6, gold);
            c.FillCircle(x + 8, y + 8, 4, Shade(kGold, 0));
            c.FillRect(x + 7, y + 5, 2, 6, gold);
            break;
        case kIconUp:
            c.FillTriangle(x + 8, y + 1, x + 2, y + 8, x + 14, y + 8, Shade(kAllyBlue, 0));
            c.FillRect(x + 6, y + 8, 4, 7, Shade(kAllyBlue, 0));
            break;
        case kIconDown:
            c.FillTriangle(x + 8, y + 15, x + 2, y + 8, x + 14, y + 8, Shade(kEnemyRed, 0));
            c.FillRect(x + 6, y + 1, 4, 7, Shade(kEnemyRed, 0));
            break;
        case kIconSkull:
            c.FillCircle(x + 8, y + 7, 5, steel);
            c.FillRect(x + 5, y + 11, 6, 3, steel);
            c.FillRect(x + 5, y + 6, 2, 2, kPalOutline);
            c.FillRect(x + 9, y + 6, 2, 2, kPalOutline);
            break;
        case kIconHeart:
            c.FillCircle(x + 5, y + 6, 3, Shade(kEnemyRed, 1));
            c.FillCircle(x + 11, y + 6, 3, Shade(kEnemyRed, 1));
            c.FillTriangle(x + 2, y + 7, x + 14, y + 7, x + 8, y + 14, Shade(kEnemyRed, 1));
            break;
        case kIconWind:
            c.Line(x + 1, y + 5, x + 11, y + 5, Shade(kTeal, 0), 2);
            c.Line(x + 3, y + 10, x + 14, y + 10, Shade(kTeal, 0), 2);
            c.Set(x + 12, y + 3, Shade(kTeal, 0));
            break;
        case kIconEarth:
            c.FillTriangle(x + 1, y + 14, x + 7, y + 3, x + 13, y + 14, Shade(kBrown, 1));
            c.FillTriangle(x + 6, y + 14, x + 11, y + 6, x + 15, y + 14, Shade(kBrown, 0));
            break;
        case kIconLight:
            c.FillCircle(x + 8, y + 8, 4, Shade(kGold, 0));
            // k takes 0, 5, 10 and 15; the middle two fall inside the disc, so only the outer ones
            // show as separate points of light.
            for (int k = 0; k < 16; k += 5)
                c.Set(x + k, y + 8, Shade(kGold, 0)), c.Set(x + 8, y + k, Shade(kGold, 0));
            break;
        case kIconDark:
            c.FillCircle(x + 8, y + 8, 6, Shade(kPurple, 2));
            c.FillCircle(x + 10, y + 6, 4, kPalTransparent);
            break;
        case kIconAxe:
            c.Line(x + 3, y + 14, x + 11, y + 3, wood, 2);
            c.FillEllipse(x + 11, y + 5, 4, 3, steel);
            break;
        case kIconDagger:
            c.Line(x + 6, y + 9, x + 12, y + 3, steel, 2);
            c.Line(x + 4, y + 7, x + 8, y + 11, gold);
            c.Line(x + 3, y + 12, x + 5, y + 10, Shade(kWood, 2));
            break;
        default: {
            // Plain gems in turning colours for the spare icons.
            const Hue gems[] = {kEnemyRed, kAllyBlue, kGreen, kGold, kPurple, kTeal};
            const Hue h = gems[n % 6];
            c.FillTriangle(x + 8, y + 2, x + 2, y + 7, x + 14, y + 7, Shade(h, 0));
            c.FillTriangle(x + 2, y + 7, x + 14, y + 7, x + 8, y + 14, Shade(h, 1));
            break;
        }
    }
}

}  // namespace

PixelCanvas DrawPaletteImage() {
    PixelCanvas c(16, 24, kPalTransparent);
    // Entry k lands in column k % 16 and row 8 + k / 16, so 200 is at (8, 20), and the top eight
    // rows stay transparent. The counter is an int because an 8-bit one would never reach 256.
    for (int k = 0; k < 256; ++k) c.Set(k % 16, 8 + k / 16, static_cast<uint8_t>(k));
    return c;
}

PixelCanvas DrawDebugFont() {
    PixelCanvas c(128, 256, kPalTransparent);
    // Cells follow the character code, 16 to a row: 'A' (0x41) is at (8, 64). Only the printable
    // ASCII codes after the space are drawn; the cells of all other codes stay empty.
    for (int b = 0x21; b < 0x7F; ++b) {
        const int x = (b % 16) * 8, y = (b / 16) * 16;
        const std::string s(1, static_cast<char>(b));
        c.Text(x + 1, y + 4, s, kPalText);
        c.Outline(x, y, 8, 16, kPalOutline);
    }
    return c;
}

PixelCanvas DrawWindowSkin() {
    PixelCanvas c(640, 480, kPalWindow + 6);
    // Bands of the seven panel shades over the first 96 rows, dithered at each boundary.
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            // The last four rows of a 16-row band take the next shade on a checkerboard: at y = 12
            // even x gets band 1 and odd x band 0. From row 96 down y / 16 alone reaches 6, and
            // the cap holds the shade there.
            const int band = std::min(6, y / 16 + ((y % 16 >= 12 && (x + y) % 2 == 0) ? 1 : 0));
            c.Set(x, y, static_cast<uint8_t>(kPalWindow + band));
        }
    // The top row and left column come after the loop, which would otherwise overwrite them.
    c.FillRect(0, 0, 640, 1, kPalWindow);
    c.FillRect(0, 0, 1, 480, kPalWindow);
    return c;
}

PixelCanvas DrawSymbolSheet() {
    PixelCanvas c(512, 16, kPalTransparent);
    for (int n = 0; n < kSymbolIconCount; ++n) {
        c.SetClip(n * 16, 0, 16, 16);
        Icon(c, n, n * 16, 0);
        c.Outline(n * 16, 0, 16, 16, kPalOutline);
    }
    c.ClearClip();
    return c;
}

// The clip is set only for the walkers at the end, so the other shapes stay inside their cells by
// their coordinates alone; check the cell bounds when moving one.
PixelCanvas DrawAccessorySheet() {
    PixelCanvas c(128, 192, kPalTransparent);
    // (0, 0) 32 x 32: the large cursor of the title menu and the hire candidates.
    Arrow(c, 6, 6, 20, kPalCursor);
    c.Outline(0, 0, 32, 32, kPalOutline);
    // (64, 0) the list cursor and menu arrow; (80, 0) the held cursor (row badge).
    Arrow(c, 66, 2, 12, kPalCursor);
    Arrow(c, 82, 2, 12, kPalTextGrey);
    // (64, 16) the leader badge: a gold crown.
    c.FillRect(66, 24, 12, 5, Shade(kGold, 1));
    c.FillTriangle(66, 24, 66, 18, 70, 24, Shade(kGold, 1));
    c.FillTriangle(70, 24, 72, 17, 74, 24, Shade(kGold, 1));
    c.FillTriangle(74, 24, 77, 18, 77, 24, Shade(kGold, 1));
    c.Set(72, 26, Shade(kEnemyRed, 1));
    // One pass edges the whole 32 x 32 block, so both small arrows and the crown must be in place
    // by now.
    c.Outline(64, 0, 32, 32, kPalOutline);
    // (0, 32) the map and grid cursor frame; (32, 32) the first pick.
    CornerFrame(c, 0, 32, kPalCursor);
    CornerFrame(c, 32, 32, kPalSelect);
    c.Outline(0, 32, 64, 32, kPalOutline);
    // (0, 64) and (32, 64): the two frames of the range overlay, a checker of light blue.
    for (int f = 0; f < 2; ++f)
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if ((x + y + f) % 2 == 0) c.Set(32 * f + x, 64 + y, kPalSelect);
    // (0, 96) the battle target indicator: a downward arrow.
    c.FillTriangle(4, 104, 27, 104, 16, 124, Shade(kEnemyRed, 0));
    c.FillRect(11, 97, 10, 8, Shade(kEnemyRed, 0));
    c.Outline(0, 96, 32, 32, kPalOutline);
    // (64, 96) the empty weapon slot, (80, 96) the empty equipment slot: dim outlines.
    c.Line(68, 108, 77, 99, kPalTextGrey, 2);
    c.FrameRect(83, 99, 10, 10, kPalTextGrey);
    c.Outline(64, 96, 32, 16, kPalOutline);
    // (0, 128) down, (64, 128) up, (0, 160) left, (64, 160) right; the second frame at + 32.
    for (int facing = 0; facing < 4; ++facing)
        for (int frame = 0; frame < 2; ++frame) {
            // The low bit of facing picks the left or right half and the high bit the row, so
            // facing 3, frame 1 lies at (96, 160).
            const int x = (facing % 2) * 64 + frame * 32;
            const int y = 128 + (facing / 2) * 32;
            c.SetClip(x, y, 32, 32);
            Walker(c, x, y, facing, frame);
            c.Outline(x, y, 32, 32, kPalOutline);
        }
    c.ClearClip();
    return c;
}

// Painted from back to front: sky, stars, mountains, hills, lake, castle. The sky loop stops at
// row 320; the hill columns and the foreground cover the rows below it.
PixelCanvas DrawTitlePicture() {
    PixelCanvas c(640, 480, kPalSky);
    // A dusk sky in the eight sky entries, dithered between bands.
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 640; ++x) {
            // t counts quarter bands from 0 to 27. Row 160 gives t = 14, which is band 3 with
            // remainder 2, so pixels whose (x + 2 * y) % 4 is 0 or 1 move on to band 4, half of
            // them. The remainder grows down the band, which thickens the mix.
            const int t = y * 7 * 4 / 320;
            const int band = t / 4 + ((t % 4) > ((x + 2 * y) % 4) ? 1 : 0);
            c.Set(x, y, static_cast<uint8_t>(kPalSky + std::min(7, band)));
        }
    for (int k = 0; k < 60; ++k)
        c.Set(Speckle(k, 1, 5) * 640 / 256, Speckle(k, 2, 5) * 140 / 256, kPalWhite);
    // Far mountains, near hills, a castle on the hill and a lake.
    for (int x = 0; x < 640; ++x) {
        // A triangle wave: x * 7 % 200 climbs in its first half and falls in its second, repeating
        // about every 29 columns. The ridge stays between rows 190 and 220; x = 0 gives 250 - 30 =
        // 220.
        const int far =
            250 - static_cast<int>(
                      60.0 * (0.5 + 0.5 * ((x * 7 % 200) < 100 ? (x * 7 % 100) / 100.0
                                                               : 1.0 - (x * 7 % 100) / 100.0)));
        c.FillRect(x, far, 1, 320 - far, Shade(kNavy, 0));
        // The speckle changes every 40 columns and makes steps, while the triangle wave rises and
        // falls over 80. Each hill column is painted after the mountain in the same column and so
        // covers its foot.
        const int near =
            300 - (Speckle(x / 40, 0, 6) % 30) -
            static_cast<int>(20 * ((x % 80) < 40 ? (x % 40) / 40.0 : 1 - (x % 40) / 40.0));
        c.FillRect(x, near, 1, 480 - near, Shade(kForest, 2));
    }
    c.FillRect(0, 360, 640, 120, Shade(kForest, 1));
    c.FillEllipse(420, 420, 170, 34, Shade(kDeepSea, 1));
    c.FillEllipse(420, 416, 150, 24, Shade(kDeepSea, 0));
    c.FillRect(110, 210, 90, 80, Shade(kNavy, 2));
    c.FillRect(100, 180, 24, 110, Shade(kNavy, 2));
    c.FillRect(186, 180, 24, 110, Shade(kNavy, 2));
    // The battlements fill rows 202..209, right on top of the wall that starts at row 210.
    for (int k = 0; k < 6; ++k) c.FillRect(112 + k * 16, 202, 8, 8, Shade(kNavy, 2));
    c.FillTriangle(98, 182, 112, 156, 126, 182, Shade(kRoof, 2));
    c.FillTriangle(184, 182, 198, 156, 212, 182, Shade(kRoof, 2));
    for (int k = 0; k < 4; ++k) c.FillRect(126 + k * 16, 230, 5, 9, Shade(kGold, 0));
    return c;
}

PixelCanvas DrawTitleWords() {
    PixelCanvas c(640, 160, kPalTransparent);
    const std::string title = "QUILLFEN";
    const int tw = PixelCanvas::TextWidth(title, 6);
    EdgedText(c, (640 - tw) / 2, 4, title, kPalGoldText, 6, 6);
    // Adds black round the edge that EdgedText has already drawn. It runs before the subtitle,
    // which lies in the same 64 rows and so keeps only its thin edge.
    c.Outline(0, 0, 640, 64, kPalBlack);
    const std::string sub = "A SAMPLE TACTICS TALE";
    EdgedText(c, (640 - PixelCanvas::TextWidth(sub, 1)) / 2, 52, sub, kPalText, 1, 1);
    const char* words[3] = {"NEW GAME", "CONTINUE", "QUIT"};
    // Each entry has a 32-pixel row; the text is 14 pixels tall, so an offset of 9 leaves 9 below
    // and centres it.
    for (int r = 0; r < 3; ++r) EdgedText(c, 4, 64 + r * 32 + 9, words[r], kPalText, 2, 2);
    return c;
}

PixelCanvas DrawBanners() {
    PixelCanvas c(320, 256, kPalTransparent);
    const struct {
        const char* text;
        int y;
        uint8_t colour;
        uint8_t plate;
    } banners[2] = {{"STAGE CLEAR", 0, kPalGoldText, Shade(kAllyBlue, 2)},
                    {"GAME OVER", 128, Shade(kEnemyRed, 0), Shade(kEnemyRed, 2)}};
    for (const auto& b : banners) {
        // The plate fills rows 36..91 of the banner's 128. Text at scale 4 is 28 pixels tall, so
        // starting at row 50 leaves 14 rows above and below it, the two frame lines included.
        c.FillRect(0, b.y + 36, 320, 56, b.plate);
        c.FillRect(0, b.y + 36, 320, 2, kPalFrame);
        c.FillRect(0, b.y + 90, 320, 2, kPalFrame);
        const std::string text = b.text;
        const int w = PixelCanvas::TextWidth(text, 4);
        EdgedText(c, (320 - w) / 2, b.y + 50, text, b.colour, 4, 4);
    }
    return c;
}

}  // namespace sample_game
