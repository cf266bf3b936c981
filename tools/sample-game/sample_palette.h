#pragma once

#include <cstdint>

#include "bmp_writer.h"

namespace sample_game {

// Palette numbers with a fixed meaning in the sample game. Entry 0 is the transparent colour
// (the palette image's top-left pixel); the engine's own numbers are 16 (background), 189
// (window outline), 190 and 191 (the two text colours) and the six effect ranges 192..239.
enum PaletteNumber : uint8_t {
    kPalTransparent = 0,
    kPalBlack = 1,
    kPalGrey = 2,  // 2..5 from dark to light
    kPalWhite = 6,
    kPalBackground = 16,
    kPalOutline = 43,  // the dark outline of units: outside the recoloured ranges
    kPalWindow = 182,  // 182..188: the window panel, light to dark
    kPalFrame = 189,
    kPalText = 190,
    kPalTextGrey = 191,
    kPalEffectRed = 192,  // six ranges of eight, dark to light
    kPalEffectBlue = 200,
    kPalEffectPurple = 208,
    kPalEffectYellow = 216,
    kPalEffectGreen = 224,
    kPalEffectDark = 232,
    kPalSky = 240,  // 240..247: the title sky, top to horizon
    kPalGoldText = 248,
    kPalCursor = 249,
    kPalSelect = 250,
    kPalShadow = 251,
};

// Colour families of three shades (light, mid, dark). Each family occupies six entries of the
// ranges 7..42 and 44..181: its three shades, then their greyed forms. The recoloured unit sheet
// moves every entry of those ranges up by three, so a unit drawn in family shades turns grey
// once it has acted.
enum Hue {
    kSkin,
    kNavy,
    kAllyBlue,
    kEnemyRed,
    kGreen,
    kGold,
    kBrown,
    kPurple,
    kTeal,
    kOrange,
    kSteel,
    kPink,
    kGrass,
    kForest,
    kWater,
    kRock,
    kSand,
    kSnow,
    kDirt,
    kRoof,
    kWood,
    kLava,
    kStone,
    kSky,
    kDeepSea,
    kHair,
    kViolet,
    kLime,
    kSilver,
    kHueCount
};

// The palette number of a family's shade (0 light, 1 mid, 2 dark).
uint8_t Shade(Hue hue, int shade);
// The greyed form of a shade: what the recoloured sheet shows.
uint8_t GreyedShade(Hue hue, int shade);

// The whole palette; every entry is distinct and exact at 5 bits per channel, so that a
// 16-bit surface maps each pixel back to its palette number.
const BmpPalette& SamplePalette();

}  // namespace sample_game
