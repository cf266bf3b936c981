/*
 * Draws the ground tiles, world map tiles, stage icons and event graphics as palette images, plus
 * one true-colour background picture. Each sheet function walks its cells, limits drawing to the
 * current one and hands its corner to a drawing function that picks the picture by number. Those
 * functions paint from back to front, so the order of their calls is part of the picture. Texture
 * and scattered details come from a stateless hash, which makes the output repeatable.
 */
#include "terrain_art.h"

#include <cmath>

#include "sample_art_numbers.h"
#include "sample_palette.h"

namespace sample_game {
namespace {

// A 32 x 32 ground of a family's mid shade speckled with its other two shades.
void Ground(PixelCanvas& c, int x, int y, Hue hue, int seed, int density = 40) {
    for (int j = 0; j < 32; ++j)
        for (int i = 0; i < 32; ++i) {
            // The hash takes positions inside the cell, so a chip's texture does not depend on
            // where it sits in the sheet. With density 40, values 0..19 of 256 give the dark
            // shade, 20..39 the light one and the rest the mid shade.
            const int n = Speckle(i, j, seed);
            uint8_t v = Shade(hue, 1);
            if (n < density / 2)
                v = Shade(hue, 2);
            else if (n < density)
                v = Shade(hue, 0);
            c.Set(x + i, y + j, v);
        }
}

// The centre of the crown is (x, y). The trunk starts one row above the crown's lower edge and is
// painted first, so the two join without a gap. The highlight moves up and left: for r = 7 it is
// shifted by 2 and has radius 3.
void Tree(PixelCanvas& c, int x, int y, int r) {
    c.FillRect(x - 1, y + r - 1, 3, r, Shade(kWood, 2));
    c.FillCircle(x, y, r, Shade(kForest, 1));
    c.FillCircle(x - r / 3, y - r / 3, r / 2, Shade(kForest, 0));
}

void Waves(PixelCanvas& c, int x, int y, uint8_t colour, int seed) {
    for (int k = 0; k < 5; ++k) {
        // The offset is 3..24 and a crest is 6 pixels wide, so it ends at column 29 at most and
        // stays inside the cell. The rows are 3, 9, 15, 21 and 27.
        const int wx = x + 3 + Speckle(k, 1, seed) % 22, wy = y + 3 + k * 6;
        c.Line(wx, wy, wx + 2, wy - 1, colour);
        c.Line(wx + 3, wy - 1, wx + 5, wy, colour);
    }
}

// Four courses of 8 rows, the last row of each being mortar. Upright joints stand at columns 0 and
// 16 in even courses and 8 and 24 in odd ones, so they are staggered. The light top edge is drawn
// last and covers the top pixel of each joint.
void Bricks(PixelCanvas& c, int x, int y, Hue hue) {
    c.FillRect(x, y, 32, 32, Shade(hue, 1));
    for (int row = 0; row < 4; ++row) {
        c.FillRect(x, y + row * 8 + 7, 32, 1, Shade(hue, 2));
        const int off = row % 2 == 0 ? 0 : 8;
        for (int k = off; k < 32; k += 16) c.FillRect(x + k, y + row * 8, 1, 7, Shade(hue, 2));
        c.FillRect(x, y + row * 8, 32, 1, Shade(hue, 0));
    }
}

// Expects the clip to be set to the cell at (x, y). An unknown chip draws nothing and leaves the
// sheet's background. The chips that use speckled ground each pass their own seed, so that two
// grass chips do not show the same pattern.
void DrawLandChip(PixelCanvas& c, int chip, int x, int y) {
    switch (chip) {
        case kLandPlain:
            Ground(c, x, y, kGrass, 1);
            break;
        case kLandForest:
            Ground(c, x, y, kGrass, 2);
            Tree(c, x + 9, y + 10, 6);
            Tree(c, x + 23, y + 14, 7);
            Tree(c, x + 12, y + 23, 5);
            break;
        case kLandWater:
            Ground(c, x, y, kWater, 3, 20);
            Waves(c, x, y, Shade(kWater, 0), 3);
            break;
        case kLandRock:
            Ground(c, x, y, kGrass, 4);
            // The whole peak is painted in the mid shade, then its right face in the dark shade.
            // The snow cap's lower corners lie on the slopes: at row 11 the left edge is near
            // column 11 and the right edge near column 19.
            c.FillTriangle(x + 1, y + 30, x + 15, y + 3, x + 30, y + 30, Shade(kRock, 1));
            c.FillTriangle(x + 15, y + 3, x + 30, y + 30, x + 19, y + 30, Shade(kRock, 2));
            c.FillTriangle(x + 11, y + 11, x + 15, y + 3, x + 19, y + 11, Shade(kSnow, 0));
            break;
        case kLandSand:
            Ground(c, x, y, kSand, 5, 30);
            break;
        case kLandRoad:
            Ground(c, x, y, kGrass, 6);
            // The band covers rows 9..22 across the full width, so neighbouring road chips join
            // left to right. The dark edges lie on its first and last rows.
            c.FillRect(x, y + 9, 32, 14, Shade(kDirt, 1));
            c.FillRect(x, y + 9, 32, 1, Shade(kDirt, 2));
            c.FillRect(x, y + 22, 32, 1, Shade(kDirt, 2));
            break;
        case kLandBridge:
            Ground(c, x, y, kWater, 7, 20);
            c.FillRect(x, y + 6, 32, 20, Shade(kWood, 1));
            // The plank seams come before the rails, which cover their ends at rows 6..7 and
            // 24..25.
            for (int k = 0; k < 32; k += 4) c.FillRect(x + k, y + 6, 1, 20, Shade(kWood, 2));
            c.FillRect(x, y + 6, 32, 2, Shade(kWood, 0));
            c.FillRect(x, y + 24, 32, 2, Shade(kWood, 0));
            break;
        case kLandWall:
            Bricks(c, x, y, kStone);
            break;
        case kLandHouse:
            Ground(c, x, y, kGrass, 8);
            c.FillRect(x + 6, y + 14, 20, 15, Shade(kWood, 0));
            // The roof reaches down to row 15 and covers the top of the wall, which starts at row
            // 14.
            c.FillTriangle(x + 2, y + 15, x + 16, y + 3, x + 30, y + 15, Shade(kRoof, 1));
            c.FillRect(x + 14, y + 20, 5, 9, Shade(kWood, 2));
            c.FillRect(x + 8, y + 17, 4, 4, Shade(kSky, 0));
            break;
        case kLandFloor:
            c.FillRect(x, y, 32, 32, Shade(kStone, 0));
            // Four framed tiles of 16 pixels; where two frames meet, at columns 15 and 16, the
            // seam is two pixels wide.
            c.FrameRect(x, y, 16, 16, Shade(kStone, 1));
            c.FrameRect(x + 16, y, 16, 16, Shade(kStone, 1));
            c.FrameRect(x, y + 16, 16, 16, Shade(kStone, 1));
            c.FrameRect(x + 16, y + 16, 16, 16, Shade(kStone, 1));
            break;
        case kLandSnow:
            Ground(c, x, y, kSnow, 10, 25);
            break;
        case kLandLava:
            Ground(c, x, y, kLava, 11, 60);
            break;
        case kLandDeepSea:
            Ground(c, x, y, kDeepSea, 12, 20);
            Waves(c, x, y, Shade(kDeepSea, 0), 12);
            break;
        case kLandFlowers:
            Ground(c, x, y, kGrass, 13);
            for (int k = 0; k < 8; ++k) {
                // Different second arguments give unrelated column and row offsets. Each is 2..29,
                // so a 2-pixel flower ends at 30 and stays inside the cell.
                const int fx = x + 2 + Speckle(k, 3, 13) % 28, fy = y + 2 + Speckle(k, 4, 13) % 28;
                c.FillRect(fx, fy, 2, 2, k % 2 ? Shade(kPink, 0) : Shade(kGold, 0));
            }
            break;
        case kLandSwamp:
            Ground(c, x, y, kForest, 14, 60);
            c.FillEllipse(x + 11, y + 12, 7, 4, Shade(kTeal, 2));
            c.FillEllipse(x + 22, y + 23, 6, 3, Shade(kTeal, 2));
            break;
        case kLandStairs:
            for (int k = 0; k < 4; ++k) {
                // Steps alternate between the light and mid shades, and the dark last row of each
                // one marks its edge.
                c.FillRect(x, y + k * 8, 32, 8, Shade(kStone, k % 2 == 0 ? 0 : 1));
                c.FillRect(x, y + k * 8 + 7, 32, 1, Shade(kStone, 2));
            }
            break;
        default:
            break;
    }
}

// Works like the land chips under the same clip, but the sheet behind it is transparent, so
// whatever a chip leaves unpainted stays see-through.
void DrawWorldChip(PixelCanvas& c, int chip, int x, int y) {
    switch (chip) {
        case kWorldGrass:
            Ground(c, x, y, kGrass, 21);
            break;
        case kWorldForest:
            Ground(c, x, y, kGrass, 22);
            Tree(c, x + 8, y + 9, 5);
            Tree(c, x + 22, y + 10, 6);
            Tree(c, x + 15, y + 22, 6);
            break;
        case kWorldMountain:
            // Mountains stand on a transparent ground: the background colour shows through.
            c.FillTriangle(x, y + 31, x + 12, y + 6, x + 24, y + 31, Shade(kRock, 1));
            // The nearer, darker peak overlaps the first one between columns 10 and 24, so it has
            // to come second.
            c.FillTriangle(x + 10, y + 31, x + 21, y + 2, x + 31, y + 31, Shade(kRock, 2));
            c.FillTriangle(x + 18, y + 8, x + 21, y + 2, x + 24, y + 8, Shade(kSnow, 0));
            break;
        case kWorldSea:
            Ground(c, x, y, kDeepSea, 24, 20);
            // The crests use the light shade of the ordinary water family, not of the deep sea, so
            // they stand out more.
            Waves(c, x, y, Shade(kWater, 0), 24);
            break;
        case kWorldRoad:
            Ground(c, x, y, kGrass, 25);
            // Both bands are drawn whatever the neighbours are, because the map has a single road
            // chip for straights, corners and crossings. They reach the cell's edges at columns
            // and rows 10..21, so adjoining roads meet.
            c.FillRect(x + 10, y, 12, 32, Shade(kDirt, 1));
            c.FillRect(x, y + 10, 32, 12, Shade(kDirt, 1));
            break;
        case kWorldDesert:
            Ground(c, x, y, kSand, 26, 30);
            break;
        case kWorldBridge:
            Ground(c, x, y, kDeepSea, 27, 20);
            // The deck runs left to right, matching the horizontal stretch of road that crosses
            // the river. It covers rows 9..22, one row more on each side than the road band.
            c.FillRect(x, y + 9, 32, 14, Shade(kWood, 1));
            for (int k = 0; k < 32; k += 4) c.FillRect(x + k, y + 9, 1, 14, Shade(kWood, 2));
            break;
        case kWorldSnow:
            Ground(c, x, y, kSnow, 28, 25);
            break;
        case kWorldTown:
            Ground(c, x, y, kGrass, 29);
            for (int k = 0; k < 3; ++k) {
                // Houses stand at columns 3, 12 and 21, the middle one 8 rows lower. The last roof
                // ends at column 30, just inside the cell.
                const int hx = x + 3 + k * 9, hy = y + 12 + (k % 2) * 8;
                c.FillRect(hx, hy + 4, 8, 7, Shade(kWood, 0));
                c.FillTriangle(hx - 1, hy + 5, hx + 4, hy, hx + 9, hy + 5, Shade(kRoof, 1));
            }
            break;
        case kWorldCastle:
            Ground(c, x, y, kGrass, 30);
            c.FillRect(x + 6, y + 10, 20, 20, Shade(kStone, 0));
            // Five battlements of 2 pixels, 4 apart, stand on rows 7..9 directly above the wall
            // that starts at row 10.
            for (int k = 0; k < 5; ++k) c.FillRect(x + 6 + k * 4, y + 7, 2, 3, Shade(kStone, 0));
            c.FillRect(x + 13, y + 20, 6, 10, Shade(kWood, 2));
            c.FillRect(x + 15, y + 1, 1, 7, Shade(kWood, 2));
            c.FillRect(x + 16, y + 1, 5, 3, Shade(kAllyBlue, 1));
            break;
        default:
            break;
    }
}

void DrawWorldIcon(PixelCanvas& c, int icon, int x, int y, bool cleared) {
    // The accent is red for an open stage and steel for a cleared one. The star does not use it,
    // so there the tick alone tells the two forms apart.
    const Hue accent = cleared ? kSteel : kEnemyRed;
    switch (icon) {
        case kWorldIconCastle:
            c.FillRect(x + 6, y + 12, 20, 16, Shade(kStone, 0));
            c.FillRect(x + 4, y + 8, 6, 20, Shade(kStone, 1));
            c.FillRect(x + 22, y + 8, 6, 20, Shade(kStone, 1));
            c.FillRect(x + 13, y + 19, 6, 9, Shade(kWood, 2));
            c.FillRect(x + 16, y + 2, 1, 10, Shade(kWood, 2));
            c.FillRect(x + 17, y + 2, 6, 4, Shade(accent, 1));
            break;
        case kWorldIconTown:
            c.FillRect(x + 5, y + 14, 22, 14, Shade(kWood, 0));
            c.FillTriangle(x + 2, y + 15, x + 16, y + 4, x + 30, y + 15, Shade(accent, 1));
            c.FillRect(x + 14, y + 20, 5, 8, Shade(kWood, 2));
            break;
        case kWorldIconBattle:
            c.Line(x + 6, y + 6, x + 25, y + 25, Shade(kSilver, 0), 2);
            c.Line(x + 25, y + 6, x + 6, y + 25, Shade(kSilver, 0), 2);
            c.FillRect(x + 4, y + 22, 6, 2, Shade(kGold, 1));
            c.FillRect(x + 22, y + 22, 6, 2, Shade(kGold, 1));
            c.FrameRect(x + 1, y + 1, 30, 30, Shade(accent, 1));
            break;
        case kWorldIconCave:
            c.FillEllipse(x + 16, y + 20, 14, 10, Shade(kRock, 1));
            // The black mouth goes over the rock, and the strip below then covers its lower part
            // to give a flat floor.
            c.FillEllipse(x + 16, y + 24, 7, 6, kPalBlack);
            c.FillRect(x + 2, y + 28, 28, 3, Shade(kRock, 2));
            c.Set(x + 16, y + 12, Shade(accent, 0));
            break;
        case kWorldIconTower:
            c.FillRect(x + 11, y + 8, 10, 22, Shade(kStone, 0));
            c.FillTriangle(x + 9, y + 9, x + 16, y + 1, x + 23, y + 9, Shade(accent, 1));
            c.FillRect(x + 14, y + 14, 4, 5, kPalBlack);
            break;
        case kWorldIconShip:
            c.FillTriangle(x + 3, y + 20, x + 29, y + 20, x + 23, y + 28, Shade(kWood, 1));
            // Fills in the left part of the hull, which the triangle alone would leave slanting.
            c.FillRect(x + 3, y + 20, 20, 8, Shade(kWood, 1));
            c.FillRect(x + 15, y + 3, 2, 17, Shade(kWood, 2));
            c.FillTriangle(x + 17, y + 4, x + 17, y + 18, x + 27, y + 17, Shade(kSilver, 0));
            c.FillRect(x + 12, y + 3, 3, 2, Shade(accent, 1));
            break;
        case kWorldIconStar:
            // Three overlapping triangles make up the star; the lowest is a shade darker and comes
            // last.
            c.FillTriangle(x + 16, y + 2, x + 10, y + 20, x + 22, y + 20, Shade(kGold, 0));
            c.FillTriangle(x + 2, y + 12, x + 30, y + 12, x + 16, y + 22, Shade(kGold, 0));
            c.FillTriangle(x + 16, y + 18, x + 6, y + 30, x + 26, y + 30, Shade(kGold, 1));
            break;
        case kWorldIconSkull:
            c.FillEllipse(x + 16, y + 13, 10, 9, Shade(kSilver, 0));
            c.FillRect(x + 10, y + 20, 12, 7, Shade(kSilver, 0));
            c.FillEllipse(x + 12, y + 13, 3, 3, Shade(accent, 2));
            c.FillEllipse(x + 20, y + 13, 3, 3, Shade(accent, 2));
            c.FillRect(x + 12, y + 24, 1, 3, kPalOutline);
            c.FillRect(x + 16, y + 24, 1, 3, kPalOutline);
            c.FillRect(x + 20, y + 24, 1, 3, kPalOutline);
            break;
        default:
            break;
    }
    if (cleared) {  // a green tick marks a cleared stage
        // Drawn after the icon so that it lies on top. It reaches column 30, and the caller's clip
        // keeps it out of the next cell.
        c.Line(x + 18, y + 24, x + 22, y + 28, Shade(kGreen, 0), 3);
        c.Line(x + 22, y + 28, x + 30, y + 18, Shade(kGreen, 0), 3);
    }
}

// g is the design without its variant, 0..14, and frame is 0 or 1. The sign and the grave use
// neither frame nor variant, so their four cells look the same; the fire and the well ignore the
// variant.
void DrawEventGraphic(PixelCanvas& c, int g, int x, int y, int frame, bool variant) {
    const int bob = frame;  // the second frame sits one pixel higher or glows
    const Hue tint = variant ? kAllyBlue : kGold;
    switch (g) {
        case kEventChest:
        case kEventOpenChest:
            c.FillRect(x + 6, y + 14 - bob, 20, 14, Shade(kWood, 1));
            c.FillRect(x + 6, y + 14 - bob, 20, 3, Shade(kWood, 0));
            c.FillRect(x + 6, y + 20 - bob, 20, 1, Shade(tint, 1));
            c.FillRect(x + 15, y + 18 - bob, 3, 4, Shade(tint, 0));
            // Both chests share the body; the open one adds a dark strip on rows 10..13, right
            // above the box.
            if (g == kEventOpenChest) c.FillRect(x + 8, y + 10 - bob, 16, 4, Shade(kWood, 2));
            break;
        case kEventSparkle:
            for (int k = 0; k < 4; ++k) {
                // The frame is part of the hash input, so the sparkles jump to other places in the
                // second frame. Centres lie at 6..25 and the arms reach 2 pixels, which keeps them
                // within 4..27.
                const int sx = x + 6 + Speckle(k, frame, 9) % 20,
                          sy = y + 6 + Speckle(k, 5 + frame, 9) % 20;
                c.FillRect(sx - 2, sy, 5, 1, Shade(tint, 0));
                c.FillRect(sx, sy - 2, 1, 5, Shade(tint, 0));
            }
            break;
        case kEventVillager:
            c.FillEllipse(x + 16, y + 9 - bob, 5, 5, Shade(kSkin, 1));
            c.FillRect(x + 11, y + 4 - bob, 10, 3, Shade(kHair, 1));
            c.FillRect(x + 10, y + 15 - bob, 12, 12, Shade(variant ? kTeal : kOrange, 1));
            c.FillRect(x + 11, y + 27 - bob, 4, 4, Shade(kBrown, 2));
            c.FillRect(x + 17, y + 27 - bob, 4, 4, Shade(kBrown, 2));
            break;
        case kEventSign:
            c.FillRect(x + 15, y + 14, 3, 16, Shade(kWood, 2));
            c.FillRect(x + 5, y + 5, 22, 12, Shade(kWood, 0));
            c.FillRect(x + 8, y + 8, 16, 1, Shade(kWood, 2));
            c.FillRect(x + 8, y + 12, 12, 1, Shade(kWood, 2));
            break;
        case kEventDoor:
            c.FillRect(x + 7, y + 3, 18, 28, Shade(kWood, 1));
            c.FrameRect(x + 7, y + 3, 18, 28, Shade(kWood, 2));
            c.FillRect(x + 20, y + 17, 2, 2, Shade(tint, frame ? 0 : 1));
            break;
        case kEventFlag:
            c.FillRect(x + 8, y + 3, 2, 27, Shade(kWood, 2));
            // The tip moves from column 27 to 24 in the second frame, so the cloth seems to
            // flutter while the pole stays still.
            c.FillTriangle(x + 10, y + 4, x + 10, y + 16, x + 27 - bob * 3, y + 10,
                           Shade(variant ? kAllyBlue : kEnemyRed, 1));
            break;
        case kEventExclaim:
            c.FillRect(x + 13, y + 3 - bob, 6, 18, Shade(tint, 0));
            c.FillRect(x + 13, y + 24 - bob, 6, 5, Shade(tint, 0));
            break;
        case kEventCrystal:
            // The upper half brightens in the second frame; the lower half keeps the dark shade,
            // which gives the stone its depth.
            c.FillTriangle(x + 16, y + 2, x + 7, y + 16, x + 25, y + 16,
                           Shade(variant ? kPurple : kTeal, frame ? 0 : 1));
            c.FillTriangle(x + 7, y + 16, x + 25, y + 16, x + 16, y + 30,
                           Shade(variant ? kPurple : kTeal, 2));
            break;
        case kEventGrave:
            c.FillEllipse(x + 16, y + 12, 9, 8, Shade(kStone, 1));
            c.FillRect(x + 7, y + 12, 19, 16, Shade(kStone, 1));
            c.FillRect(x + 15, y + 9, 3, 12, Shade(kStone, 2));
            c.FillRect(x + 11, y + 13, 11, 3, Shade(kStone, 2));
            break;
        case kEventFire:
            c.FillEllipse(x + 16, y + 20 - bob, 8, 9, Shade(kLava, 1));
            // The body rises by one pixel while the tip drops from row 2 to row 5, so the flame
            // flickers instead of just moving. The logs are drawn last and hide its base.
            c.FillTriangle(x + 9, y + 18, x + 16, y + 2 + bob * 3, x + 23, y + 18, Shade(kLava, 1));
            c.FillEllipse(x + 16, y + 22, 4, 5, Shade(kLava, 0));
            c.FillRect(x + 8, y + 28, 16, 3, Shade(kWood, 2));
            break;
        case kEventWell:
            c.FillEllipse(x + 16, y + 18, 12, 6, Shade(kStone, 1));
            c.FillEllipse(x + 16, y + 17, 8, 3, Shade(kWater, frame ? 0 : 1));
            c.FillRect(x + 4, y + 4, 2, 14, Shade(kWood, 2));
            c.FillRect(x + 26, y + 4, 2, 14, Shade(kWood, 2));
            c.FillTriangle(x + 2, y + 6, x + 16, y, x + 30, y + 6, Shade(kRoof, 1));
            break;
        case kEventStatue:
            c.FillRect(x + 8, y + 24, 16, 6, Shade(kStone, 2));
            c.FillEllipse(x + 16, y + 8, 4, 4, Shade(kStone, 0));
            c.FillRect(x + 12, y + 12, 8, 12, Shade(kStone, 0));
            c.Set(x + 15, y + 7, Shade(tint, frame ? 0 : 2));
            break;
        case kEventTent:
            c.FillTriangle(x + 2, y + 29, x + 16, y + 4, x + 30, y + 29,
                           Shade(variant ? kTeal : kGreen, 1));
            c.FillTriangle(x + 12, y + 29, x + 16, y + 16, x + 20, y + 29, Shade(kHair, 2));
            break;
        case kEventPortal:
            c.FillEllipse(x + 16, y + 16, 13, 13, Shade(variant ? kTeal : kViolet, 1));
            // The inner disc shrinks from radius 9 to 7 in the second frame, which makes the
            // portal pulse.
            c.FillEllipse(x + 16, y + 16, 9 - frame * 2, 9 - frame * 2,
                          Shade(variant ? kTeal : kViolet, 0));
            c.FillEllipse(x + 16, y + 16, 4, 4, kPalWhite);
            break;
        default:
            break;
    }
}

}  // namespace

// Hashes the three numbers without keeping state, so equal arguments give equal results. The
// arithmetic is unsigned because it is meant to wrap; signed overflow would be undefined. Besides
// texture, the result places waves, flowers, sparkles and the coastline, so changing a constant
// changes the pictures throughout.
int Speckle(int x, int y, int seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<int>((h ^ (h >> 16)) & 0xFF);
}

PixelCanvas DrawMapChipSheet() {
    PixelCanvas sheet(256, 64, kPalBlack);
    for (int chip = 0; chip < kLandChipCount; ++chip) {
        // Chip 9, for example, goes to column 1 of row 1, at (32, 32).
        const int x = (chip % 8) * 32, y = (chip / 8) * 32;
        // Without the clip, a shape that leaves its cell would paint into a neighbour.
        sheet.SetClip(x, y, 32, 32);
        DrawLandChip(sheet, chip, x, y);
    }
    // Lifts the last cell's limit so that the returned sheet can be drawn on as a whole.
    sheet.ClearClip();
    return sheet;
}

PixelCanvas DrawWorldMapChipSheet() {
    PixelCanvas sheet(160, 64, kPalTransparent);
    for (int chip = 0; chip < kWorldChipCount; ++chip) {
        // Five chips a row: chip 7 goes to (64, 32).
        const int x = (chip % 5) * 32, y = (chip / 5) * 32;
        sheet.SetClip(x, y, 32, 32);
        DrawWorldChip(sheet, chip, x, y);
    }
    sheet.ClearClip();
    return sheet;
}

PixelCanvas DrawWorldEventSheet() {
    PixelCanvas sheet(64, 256, kPalTransparent);
    for (int icon = 0; icon < kWorldIconCount; ++icon)
        for (int cleared = 0; cleared < 2; ++cleared) {
            const int x = cleared * 32, y = icon * 32;
            sheet.SetClip(x, y, 32, 32);
            DrawWorldIcon(sheet, icon, x, y, cleared != 0);
            // The outline follows the finished shape, tick included, so it has to come after the
            // drawing.
            sheet.Outline(x, y, 32, 32, kPalOutline);
        }
    sheet.ClearClip();
    return sheet;
}

PixelCanvas DrawEventSheet() {
    PixelCanvas sheet(128, 480, kPalTransparent);
    for (int g = 0; g < kEventGraphicCount; ++g)
        for (int frame = 0; frame < 2; ++frame) {
            // The sheet has two blocks of 15 rows, the second holding the recoloured variants.
            // Graphic 17 is design 2 as a variant, and its first frame lies at (64, 64).
            const int x = (g / 15) * 64 + frame * 32, y = (g % 15) * 32;
            sheet.SetClip(x, y, 32, 32);
            DrawEventGraphic(sheet, g % 15, x, y, frame, g >= 15);
            sheet.Outline(x, y, 32, 32, kPalOutline);
        }
    sheet.ClearClip();
    return sheet;
}

std::vector<uint8_t> DrawWorldBackPicture() {
    const int w = 640, h = 480;
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // A continent of two overlapping blobs in a shaded sea.
            const double dx1 = (x - 300) / 260.0, dy1 = (y - 230) / 170.0;
            const double dx2 = (x - 470) / 150.0, dy2 = (y - 330) / 120.0;
            // Each blob gives 1 at its centre and 0 on its ellipse, and the larger value joins the
            // two. The noise, constant over 8 x 8 blocks, adds about -0.09..0.09 and makes the
            // coast ragged. At (560, 230) the first blob gives 0 and the second about -0.05, so
            // the noise alone decides between sea and shore.
            const double land =
                std::max(1.0 - (dx1 * dx1 + dy1 * dy1), 1.0 - (dx2 * dx2 + dy2 * dy2)) +
                (Speckle(x / 8, y / 8, 77) - 128) / 1400.0;
            uint8_t* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
            if (land > 0.08) {
                // n is 0..15, a light grain on the grass colour.
                const int n = Speckle(x, y, 78) / 16;
                p[0] = static_cast<uint8_t>(90 + n);
                p[1] = static_cast<uint8_t>(160 + n);
                p[2] = static_cast<uint8_t>(70 + n / 2);
            } else if (land > 0.0) {
                p[0] = 224, p[1] = 208, p[2] = 150;  // the beach
            } else {
                // The depth is capped at 80, so the darkest sea is (20, 60, 160). Without the cap,
                // the corner (0, 0), where land is about -2.2, would push red below zero and it
                // would wrap to a bright value.
                const int depth = static_cast<int>(std::min(1.0, -land) * 80);
                p[0] = static_cast<uint8_t>(40 - depth / 4);
                p[1] = static_cast<uint8_t>(100 - depth / 2);
                p[2] = static_cast<uint8_t>(200 - depth / 2);
            }
        }
    return rgb;
}

}  // namespace sample_game
