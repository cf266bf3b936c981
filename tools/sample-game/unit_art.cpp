/*
 * Draws the unit figures on a 16 x 16 canvas and enlarges them into two sheets, one with three
 * poses at triple size and one with a coloured base for each side at double size. A table row per
 * unit gives its body shape, gear and colour families, and the shape selects the drawing function.
 * The figures face left, and the pose number means standing (0), raised (1) or striking (2)
 * throughout. Outlines are added after scaling, on the finished cell.
 */
#include "unit_art.h"

#include "sample_art_numbers.h"
#include "sample_palette.h"

namespace sample_game {
namespace {

enum class Shape { kHuman, kSlime, kBeast, kBat, kDragon, kGhost };
enum class Weapon { kNone, kSword, kSpear, kBow, kStaff, kDagger };
enum class Headgear { kHair, kHelmet, kHat, kHood, kBare };

// Weapon, headgear, skin and shield matter for the human shape alone; the other shapes read just
// the main and accent families. The looks table is filled by position, so the order of the fields
// counts.
struct UnitLook {
    Shape shape;
    Weapon weapon;
    Headgear head;
    Hue main, accent, skin;
    bool shield;
};

// In the order of `UnitChip`.
constexpr UnitLook kLooks[kUnitChipCount] = {
    {Shape::kHuman, Weapon::kSword, Headgear::kHair, kAllyBlue, kSteel, kSkin, false},
    {Shape::kHuman, Weapon::kSword, Headgear::kHelmet, kSteel, kAllyBlue, kSkin, true},
    {Shape::kHuman, Weapon::kBow, Headgear::kHair, kGreen, kBrown, kSkin, false},
    {Shape::kHuman, Weapon::kStaff, Headgear::kHat, kPurple, kGold, kSkin, false},
    {Shape::kHuman, Weapon::kStaff, Headgear::kHood, kSilver, kGold, kSkin, false},
    {Shape::kHuman, Weapon::kDagger, Headgear::kHair, kBrown, kTeal, kSkin, false},
    {Shape::kHuman, Weapon::kSpear, Headgear::kHelmet, kTeal, kSteel, kSkin, false},
    {Shape::kHuman, Weapon::kNone, Headgear::kHair, kOrange, kBrown, kSkin, false},
    {Shape::kSlime, Weapon::kNone, Headgear::kBare, kGreen, kLime, kGreen, false},
    {Shape::kHuman, Weapon::kDagger, Headgear::kBare, kBrown, kRock, kLime, false},
    {Shape::kHuman, Weapon::kSword, Headgear::kBare, kStone, kSilver, kSilver, false},
    {Shape::kBeast, Weapon::kNone, Headgear::kBare, kRock, kStone, kRock, false},
    {Shape::kBat, Weapon::kNone, Headgear::kBare, kViolet, kPink, kViolet, false},
    {Shape::kDragon, Weapon::kNone, Headgear::kBare, kEnemyRed, kGold, kEnemyRed, false},
    {Shape::kGhost, Weapon::kNone, Headgear::kBare, kPink, kViolet, kPink, false},
    {Shape::kHuman, Weapon::kSword, Headgear::kHair, kGold, kEnemyRed, kSkin, false},
    {Shape::kHuman, Weapon::kSword, Headgear::kHelmet, kHair, kViolet, kSkin, true},
    {Shape::kHuman, Weapon::kBow, Headgear::kHood, kForest, kWood, kSkin, false},
    {Shape::kHuman, Weapon::kStaff, Headgear::kHat, kViolet, kPink, kSkin, false},
    {Shape::kHuman, Weapon::kNone, Headgear::kBare, kGold, kOrange, kSkin, false},
    {Shape::kHuman, Weapon::kSword, Headgear::kHair, kEnemyRed, kWood, kSkin, false},
    {Shape::kHuman, Weapon::kSpear, Headgear::kHelmet, kRoof, kSteel, kSkin, false},
    {Shape::kHuman, Weapon::kNone, Headgear::kBare, kStone, kRock, kStone, false},
    {Shape::kSlime, Weapon::kNone, Headgear::kBare, kEnemyRed, kOrange, kEnemyRed, false},
    {Shape::kHuman, Weapon::kDagger, Headgear::kBare, kWood, kBrown, kForest, false},
    {Shape::kHuman, Weapon::kNone, Headgear::kBare, kRock, kDirt, kLime, false},
    {Shape::kBeast, Weapon::kNone, Headgear::kBare, kGreen, kLime, kGreen, false},
    {Shape::kBat, Weapon::kNone, Headgear::kBare, kStone, kSilver, kStone, false},
    {Shape::kDragon, Weapon::kNone, Headgear::kBare, kGreen, kLime, kGreen, false},
    {Shape::kGhost, Weapon::kNone, Headgear::kBare, kViolet, kPurple, kViolet, false},
};

// The hand position is the grip. The weapon points up in pose 0 and to the left, towards the
// opponent, in pose 2.
void DrawWeapon(PixelCanvas& c, Weapon w, int pose, int handX, int handY) {
    const uint8_t steel = Shade(kSilver, 0), wood = Shade(kWood, 1), gold = Shade(kGold, 1);
    switch (w) {
        case Weapon::kNone:
            break;
        case Weapon::kSword:
        case Weapon::kDagger: {
            // Sword and dagger differ in blade length alone. The gold pixel comes last, so the
            // hilt stays visible at the grip.
            const int len = w == Weapon::kSword ? 6 : 3;
            if (pose == 0) c.Line(handX, handY - 1, handX, handY - len, steel);
            if (pose == 1) c.Line(handX + 1, handY - 1, handX + len, handY - len, steel);
            if (pose == 2) c.Line(handX - 1, handY, handX - len - 1, handY, steel);
            c.Set(handX, handY, gold);
            break;
        }
        case Weapon::kSpear: {
            // (dx, dy) is the direction of the point. In pose 0 with the hand at (4, 9), the shaft
            // runs from (4, 13) up to (4, 1) and the steel tip covers (4, 1) and (4, 0).
            const int dx = pose == 2 ? -1 : 0, dy = pose == 2 ? 0 : -1;
            const int x0 = handX - dx * 3, y0 = handY - dy * 4;
            const int x1 = handX + dx * 8, y1 = handY + dy * 8;
            c.Line(x0, y0, x1, y1, wood);
            c.Set(x1, y1, steel);
            c.Set(x1 + dx, y1 + dy, steel);
            break;
        }
        case Weapon::kBow: {
            const int x = pose == 2 ? handX - 1 : handX;
            // The five middle rows sit one pixel further left, which bends the bow. The arrow
            // appears from pose 1 on.
            for (int j = -4; j <= 4; ++j) c.Set(x - (j * j < 9 ? 1 : 0), handY + j, wood);
            c.Line(x + 1, handY - 4, x + 1, handY + 4, Shade(kSilver, 1));
            if (pose >= 1) c.Line(x - 3, handY, x + 2, handY, steel);
            break;
        }
        case Weapon::kStaff: {
            // Raising the staff lengthens it by two pixels; the strike adds a spark in front of
            // the orb.
            const int top = pose == 1 ? handY - 8 : handY - 6;
            const int x = pose == 2 ? handX - 1 : handX;
            c.Line(x, handY + 3, x, top, wood);
            c.FillCircle(x, top, 1, Shade(kSky, 0));
            if (pose == 2) c.Set(x - 2, top, Shade(kGold, 0));
            break;
        }
    }
}

void DrawHuman(PixelCanvas& c, const UnitLook& l, int pose) {
    // The strike moves body and head one pixel left while the legs stay, so the figure leans into
    // it.
    const int lean = pose == 2 ? -1 : 0;
    const uint8_t main = Shade(l.main, 1), mainLight = Shade(l.main, 0),
                  mainDark = Shade(l.main, 2);
    // Legs, body, arm.
    c.FillRect(6, 12, 2, 3, mainDark);
    c.FillRect(9, 12, 2, 3, mainDark);
    if (pose == 2) c.FillRect(4, 13, 2, 2, mainDark);  // a step forward
    c.FillRect(5 + lean, 7, 6, 5, main);
    c.FillRect(5 + lean, 7, 1, 5, mainLight);
    c.FillRect(5 + lean, 10, 6, 1, Shade(l.accent, 1));  // belt
    // Head and headgear.
    const int hx = 7 + lean, hy = 4;
    c.FillEllipse(hx, hy, 2, 2, Shade(l.skin, 1));
    // The headgear below leaves this pixel free: its upper parts end above row 4 and its lower
    // parts start behind the eye.
    c.Set(hx - 1, hy, kPalOutline);  // the eye, looking left
    switch (l.head) {
        case Headgear::kHair:
            c.FillRect(hx - 1, hy - 3, 4, 2, Shade(kHair, 1));
            c.FillRect(hx + 1, hy - 1, 2, 2, Shade(kHair, 1));
            break;
        case Headgear::kHelmet:
            c.FillRect(hx - 2, hy - 3, 5, 2, Shade(l.accent, 0));
            c.FillRect(hx + 1, hy - 1, 2, 3, Shade(l.accent, 1));
            break;
        case Headgear::kHat:
            c.FillTriangle(hx - 3, hy - 1, hx + 3, hy - 1, hx + 2, hy - 6, Shade(l.main, 2));
            c.FillRect(hx - 3, hy - 2, 7, 1, Shade(l.accent, 1));
            break;
        case Headgear::kHood:
            c.FillRect(hx - 1, hy - 3, 4, 2, Shade(l.main, 0));
            c.FillRect(hx + 1, hy - 2, 2, 5, Shade(l.main, 0));
            break;
        case Headgear::kBare:
            break;
    }
    // Arm and weapon: held in front, raised behind, or thrust forward.
    int handX = 4 + lean, handY = 9;
    // These two positions are absolute and leave out the lean, unlike the arm's shoulder end.
    if (pose == 1) handX = 10, handY = 7;
    if (pose == 2) handX = 2, handY = 8;
    c.Line(6 + lean, 8, handX, handY, Shade(l.skin, 1));
    DrawWeapon(c, l.weapon, pose, handX, handY);
    // Comes after the weapon, so the shield lies in front of arm and body.
    if (l.shield) {
        c.FillRect(3 + lean, 8, 2, 4, Shade(l.accent, 1));
        c.Set(3 + lean, 9, Shade(kGold, 0));
    }
}

void DrawSlime(PixelCanvas& c, const UnitLook& l, int pose) {
    const int rx = pose == 1 ? 5 : 6, ry = pose == 1 ? 5 : 4, cx = pose == 2 ? 6 : 8;
    // The centre is set from the height, so the underside stays at row 14 whether the body is flat
    // (4) or stretched (5).
    c.FillEllipse(cx, 14 - ry, rx, ry, Shade(l.main, 1));
    c.FillEllipse(cx - 1, 13 - ry, rx - 2, ry - 2, Shade(l.main, 0));
    c.FillRect(cx - 3, 14 - ry, 1, 2, kPalOutline);
    c.FillRect(cx, 14 - ry, 1, 2, kPalOutline);
    c.Set(cx - 4, 12 - ry, Shade(l.accent, 0));
}

void DrawBeast(PixelCanvas& c, const UnitLook& l, int pose) {
    const int dx = pose == 2 ? -2 : 0, dy = pose == 1 ? -1 : 0;
    c.FillEllipse(9 + dx, 9 + dy, 5, 3, Shade(l.main, 1));
    c.FillEllipse(9 + dx, 8 + dy, 4, 1, Shade(l.main, 0));
    c.FillEllipse(4 + dx, 7 + dy, 3, 2, Shade(l.main, 1));
    c.FillTriangle(1 + dx, 8 + dy, 3 + dx, 6 + dy, 3 + dx, 9 + dy, Shade(l.main, 2));  // snout
    c.Set(4 + dx, 4 + dy, Shade(l.main, 2));
    c.Set(5 + dx, 4 + dy, Shade(l.main, 2));
    c.Set(3 + dx, 6 + dy, kPalOutline);
    // When the body rises by one, the legs start a row higher and grow by one, from rows 12..14 to
    // 11..14, so the feet stay on the ground.
    for (int leg : {5, 7, 11, 13}) c.FillRect(leg + dx, 12 + dy, 1, 3 - dy, Shade(l.main, 2));
    c.Line(14 + dx, 8 + dy, 15 + dx, 5 + dy, Shade(l.accent, 1));   // tail
    if (pose == 2) c.FillRect(1 + dx, 9, 2, 1, Shade(kSilver, 0));  // bared fangs
}

void DrawBat(PixelCanvas& c, const UnitLook& l, int pose) {
    // The wing tips are level at row 6, up at 2 or down at 11; the strike also moves the body two
    // pixels left.
    const int wingY = pose == 1 ? 2 : (pose == 2 ? 11 : 6), cx = pose == 2 ? 6 : 8;
    c.FillTriangle(cx - 1, 8, cx - 7, wingY, cx - 5, 11, Shade(l.main, 2));
    c.FillTriangle(cx + 1, 8, cx + 7, wingY, cx + 5, 11, Shade(l.main, 2));
    c.FillEllipse(cx, 8, 2, 3, Shade(l.main, 1));
    c.Set(cx - 1, 7, Shade(l.accent, 0));
    c.Set(cx - 1, 4, Shade(l.main, 1));
    c.Set(cx + 1, 4, Shade(l.main, 1));
}

void DrawDragon(PixelCanvas& c, const UnitLook& l, int pose) {
    const int dx = pose == 2 ? -1 : 0;
    c.FillEllipse(10 + dx, 10, 5, 4, Shade(l.main, 1));
    c.FillEllipse(10 + dx, 11, 3, 2, Shade(l.accent, 0));  // belly
    c.Line(7 + dx, 8, 4 + dx, 4, Shade(l.main, 1), 2);     // neck
    c.FillEllipse(3 + dx, 4, 2, 2, Shade(l.main, 1));
    c.Set(2 + dx, 3, Shade(l.accent, 1));
    // The wing's outer points do not move with the body; raising lifts its tip from row 2 to row
    // 0.
    c.FillTriangle(10 + dx, 7, 15, pose == 1 ? 0 : 2, 14, 8, Shade(l.main, 2));  // wing
    c.Line(15, 12, 15, 14, Shade(l.main, 2));
    for (int leg : {8, 12}) c.FillRect(leg + dx, 13, 2, 2, Shade(l.main, 2));
    if (pose == 2) {
        // The flame is set last, because the head reaches these columns in the strike and would
        // cover it.
        c.Set(0, 5, Shade(kLava, 0));
        c.Set(1, 4, Shade(kLava, 1));
        c.Set(0, 3, Shade(kLava, 1));
    }
}

void DrawGhost(PixelCanvas& c, const UnitLook& l, int pose) {
    const int dy = pose == 1 ? -1 : 0, dx = pose == 2 ? -2 : 0;
    c.FillEllipse(8 + dx, 7 + dy, 5, 5, Shade(l.main, 1));
    c.FillRect(3 + dx, 7 + dy, 11, 5, Shade(l.main, 1));
    // Every second pixel below the body is filled, which gives the hem its ragged edge.
    for (int i = 0; i < 11; i += 2) c.Set(3 + dx + i, 12 + dy, Shade(l.main, 1));
    c.FillEllipse(7 + dx, 5 + dy, 3, 2, Shade(l.main, 0));
    c.FillRect(5 + dx, 6 + dy, 1, 2, kPalOutline);
    c.FillRect(8 + dx, 6 + dy, 1, 2, kPalOutline);
    c.FillRect(6 + dx, 9 + dy, 2, 1, Shade(l.accent, 2));
}

// The chip indexes the table without a check, so it must be 0..kUnitChipCount - 1.
PixelCanvas DrawFigure(int chip, int pose) {
    PixelCanvas c(16, 16, kPalTransparent);
    const UnitLook& l = kLooks[chip];
    switch (l.shape) {
        case Shape::kHuman:
            DrawHuman(c, l, pose);
            break;
        case Shape::kSlime:
            DrawSlime(c, l, pose);
            break;
        case Shape::kBeast:
            DrawBeast(c, l, pose);
            break;
        case Shape::kBat:
            DrawBat(c, l, pose);
            break;
        case Shape::kDragon:
            DrawDragon(c, l, pose);
            break;
        case Shape::kGhost:
            DrawGhost(c, l, pose);
            break;
    }
    return c;
}

}  // namespace

// Turns each source pixel into a square of factor x factor. Transparent pixels are skipped, so
// what is already in the destination shows through, such as the base under a map figure.
void BlitScaled(PixelCanvas& dst, int x, int y, const PixelCanvas& src, int factor) {
    for (int j = 0; j < src.Height(); ++j)
        for (int i = 0; i < src.Width(); ++i)
            if (src.At(i, j) != kPalTransparent)
                dst.FillRect(x + i * factor, y + j * factor, factor, factor, src.At(i, j));
}

PixelCanvas DrawCharacterSheet() {
    PixelCanvas sheet(288, 720, kPalTransparent);
    for (int chip = 0; chip < kUnitChipCount; ++chip)
        for (int pose = 0; pose < 3; ++pose) {
            // Fifteen units to a column block of three poses: unit 17 in pose 2 lies at (240, 96).
            const int x = (pose + 3 * (chip / 15)) * 48, y = (chip % 15) * 48;
            sheet.SetClip(x, y, 48, 48);
            BlitScaled(sheet, x, y, DrawFigure(chip, pose), 3);
            // Outlining after the enlargement keeps the line from being tripled in width with the
            // figure.
            sheet.Outline(x, y, 48, 48, kPalOutline);
        }
    sheet.ClearClip();
    return sheet;
}

PixelCanvas DrawMapCharaSheet() {
    PixelCanvas sheet(128, 480, kPalTransparent);
    for (int chip = 0; chip < kUnitChipCount; ++chip)
        for (int side = 0; side < 2; ++side) {
            // Unit 17 on the second side lies at (96, 64). Both sides use the same standing figure
            // and differ in the colour of the base.
            const int x = (chip / 15) * 64 + side * 32, y = (chip % 15) * 32;
            const Hue base = side == 0 ? kAllyBlue : kEnemyRed;
            sheet.SetClip(x, y, 32, 32);
            // The smaller light ellipse leaves a dark rim of the larger one. Both come before the
            // figure, which stands on them.
            sheet.FillEllipse(x + 16, y + 28, 12, 3, Shade(base, 2));
            sheet.FillEllipse(x + 16, y + 28, 10, 2, Shade(base, 0));
            // Shifted up one pixel so that the feet, source row 14, land on rows 27..28 at the
            // centre of the base. The clip cuts off what this pushes above the cell.
            BlitScaled(sheet, x, y - 1, DrawFigure(chip, 0), 2);
            sheet.Outline(x, y, 32, 32, kPalOutline);
        }
    sheet.ClearClip();
    return sheet;
}

}  // namespace sample_game
