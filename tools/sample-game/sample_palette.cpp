/*
 * Computes the sample game's 256 colours once and hands out palette numbers for them. Build fills
 * the hue families with their greyed forms, then the fixed colours and the gradients, and finally
 * rounds the whole table to 5 bits per channel while keeping the entries distinct. Shade and
 * GreyedShade use the same FamilyStart as Build, so the numbers they return match the layout
 * without the table having to exist.
 */
#include "sample_palette.h"

#include <set>

namespace sample_game {
namespace {

// Rows of kFamilies are found by Hue value alone, so a hue added or moved in the enum needs its
// row at the same position here.
struct Family {
    BmpColour light, mid, dark;
};

// In the order of `Hue`.
constexpr Family kFamilies[kHueCount] = {
    {{252, 216, 168}, {232, 176, 128}, {176, 120, 80}},   // skin
    {{64, 80, 144}, {40, 52, 112}, {28, 36, 80}},         // navy
    {{120, 168, 255}, {48, 96, 232}, {24, 48, 152}},      // ally blue
    {{255, 128, 112}, {216, 40, 40}, {136, 16, 24}},      // enemy red
    {{144, 232, 112}, {56, 168, 56}, {24, 96, 32}},       // green
    {{255, 240, 128}, {232, 192, 40}, {160, 120, 16}},    // gold
    {{200, 144, 88}, {144, 96, 48}, {88, 56, 24}},        // brown
    {{208, 144, 255}, {144, 64, 208}, {80, 32, 128}},     // purple
    {{128, 240, 240}, {32, 176, 192}, {16, 104, 120}},    // teal
    {{255, 184, 96}, {240, 128, 32}, {168, 72, 16}},      // orange
    {{200, 208, 224}, {144, 152, 176}, {88, 96, 120}},    // steel
    {{255, 176, 208}, {232, 104, 152}, {160, 48, 96}},    // pink
    {{136, 208, 96}, {96, 176, 64}, {56, 128, 40}},       // grass
    {{72, 152, 72}, {40, 112, 48}, {24, 72, 32}},         // forest
    {{112, 176, 248}, {56, 128, 224}, {32, 80, 176}},     // water
    {{176, 160, 144}, {128, 112, 96}, {88, 76, 64}},      // rock
    {{240, 224, 160}, {216, 192, 120}, {176, 152, 88}},   // sand
    {{248, 248, 255}, {216, 224, 240}, {168, 184, 208}},  // snow
    {{216, 184, 136}, {184, 148, 104}, {136, 104, 72}},   // dirt
    {{208, 96, 72}, {168, 64, 48}, {112, 40, 32}},        // roof
    {{184, 128, 72}, {152, 100, 56}, {104, 64, 32}},      // wood
    {{255, 200, 64}, {248, 112, 24}, {184, 40, 16}},      // lava
    {{192, 192, 184}, {152, 152, 144}, {104, 104, 96}},   // stone
    {{176, 216, 255}, {128, 184, 248}, {88, 144, 224}},   // sky
    {{48, 96, 200}, {32, 64, 160}, {16, 40, 112}},        // deep sea
    {{120, 88, 64}, {80, 56, 40}, {48, 32, 24}},          // hair
    {{232, 128, 232}, {176, 64, 176}, {112, 32, 112}},    // violet
    {{208, 255, 128}, {160, 224, 64}, {104, 160, 32}},    // lime
    {{240, 240, 232}, {208, 208, 216}, {160, 160, 176}},  // silver
};

// Six hues fill 7..42, entry 43 is left for the outline, and the rest start at 44. Gold (5) gets
// 37..42, brown (6) gets 44..49 and the last, silver (28), gets 176..181, just below the window
// panel at 182.
int FamilyStart(Hue hue) {
    return hue < 6 ? 7 + 6 * hue : 44 + 6 * (hue - 6);
}

// Pulls each channel three quarters of the way to the luminance, then darkens to 70 % and lifts by
// 16. The weights add up to 100, so results stay within 16 (black) and 194 (white) and fit a byte.
BmpColour Greyed(BmpColour c) {
    const int lum = (c.r * 30 + c.g * 59 + c.b * 11) / 100;
    auto mix = [lum](int v) { return static_cast<uint8_t>((lum * 3 + v) / 4 * 7 / 10 + 16); };
    return {mix(c.r), mix(c.g), mix(c.b)};
}

// Both ends are exact: i = 0 gives `a` and i = n gives `b`, so a ramp of n + 1 entries passes n.
// The products are int, so falling channels work too: 64 to 16 at step 3 of 6 is 40.
BmpColour Lerp(BmpColour a, BmpColour b, int i, int n) {
    auto mix = [i, n](int x, int y) { return static_cast<uint8_t>(x + (y - x) * i / n); };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b)};
}

// Rounds to the nearest step, while From5 truncates. The pair still returns the same step: 1
// becomes 8, and 8 gives (248 + 127) / 255 = 1.
int To5(int v) {
    return (v * 31 + 127) / 255;
}
uint8_t From5(int q) {
    return static_cast<uint8_t>(q * 255 / 31);
}

BmpPalette Build() {
    BmpPalette p{};
    p[kPalTransparent] = {255, 0, 255};
    p[kPalBlack] = {0, 0, 0};
    p[2] = {56, 56, 64};
    p[3] = {104, 104, 112};
    p[4] = {160, 160, 168};
    p[5] = {208, 208, 216};
    p[kPalWhite] = {246, 246, 246};
    p[kPalOutline] = {24, 20, 32};
    for (int h = 0; h < kHueCount; ++h) {
        const Family& f = kFamilies[h];
        const int s = FamilyStart(static_cast<Hue>(h));
        const BmpColour shades[3] = {f.light, f.mid, f.dark};
        for (int k = 0; k < 3; ++k) {
            p[s + k] = shades[k];
            p[s + 3 + k] = Greyed(shades[k]);
        }
    }
    // Must follow the family loop, which writes a greyed navy to 13 + 3 = 16.
    p[kPalBackground] = {16, 20, 48};  // the navy family's first greyed entry, never greyed
    for (int i = 0; i < 7; ++i) p[kPalWindow + i] = Lerp({64, 80, 176}, {16, 24, 88}, i, 6);
    p[kPalFrame] = {216, 224, 255};
    p[kPalText] = {255, 255, 255};
    p[kPalTextGrey] = {136, 136, 152};
    const BmpColour effectTops[6] = {{255, 200, 160}, {200, 232, 255}, {240, 200, 255},
                                     {255, 255, 200}, {208, 255, 200}, {160, 160, 176}};
    const BmpColour effectBottoms[6] = {{96, 0, 0},  {0, 16, 96}, {56, 0, 88},
                                        {96, 72, 0}, {0, 72, 16}, {8, 8, 16}};
    for (int r = 0; r < 6; ++r)
        for (int i = 0; i < 8; ++i)
            p[kPalEffectRed + 8 * r + i] = Lerp(effectBottoms[r], effectTops[r], i, 7);
    for (int i = 0; i < 8; ++i) p[kPalSky + i] = Lerp({24, 32, 96}, {248, 176, 120}, i, 7);
    p[kPalGoldText] = {255, 224, 96};
    p[kPalCursor] = {255, 248, 64};
    p[kPalSelect] = {96, 240, 255};
    p[kPalShadow] = {40, 40, 56};
    p[252] = {255, 96, 96};
    p[253] = {96, 255, 128};
    p[254] = {128, 160, 255};
    p[255] = {232, 232, 240};

    // Exact at 5 bits, and distinct there: a clash is nudged one step at a time.
    std::set<int> used;
    // Lower palette numbers are settled first and keep their colour. Silver's mid shade (177)
    // rounds to 25, 25, 26 like entry 5, so its blue moves up. Blue rises first, then green once
    // blue is 31, and red falls last.
    for (BmpColour& c : p) {
        int r = To5(c.r), g = To5(c.g), b = To5(c.b);
        while (used.count(r << 10 | g << 5 | b) != 0) b = b < 31 ? b + 1 : (g < 31 ? g + 1 : r - 1);
        used.insert(r << 10 | g << 5 | b);
        c = {From5(r), From5(g), From5(b)};
    }
    return p;
}

}  // namespace

uint8_t Shade(Hue hue, int shade) {
    return static_cast<uint8_t>(FamilyStart(hue) + shade);
}
uint8_t GreyedShade(Hue hue, int shade) {
    return static_cast<uint8_t>(FamilyStart(hue) + 3 + shade);
}

const BmpPalette& SamplePalette() {
    // Built on the first call; the reference stays valid until the program ends.
    static const BmpPalette palette = Build();
    return palette;
}

}  // namespace sample_game
