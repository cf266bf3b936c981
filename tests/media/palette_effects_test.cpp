#include "draw_effects_env.h"
#include "media/draw/dd_color_effect.h"

namespace {

using EffectsTest = DrawEffectsTest;

TEST_P(EffectsTest, RotatePaletteRangesCountsAndDirections) {
    struct Case {
        int first, last, n, direction;
        int at;                 // first entry of `want`
        std::vector<int> want;  // the source entries now at at, at + 1, …
    };
    const std::vector<int> rotated0 = {199, 192, 193, 194, 195, 196, 197, 198};
    const std::vector<int> rotated1 = {193, 194, 195, 196, 197, 198, 199, 192};
    const std::vector<int> same = {192, 193, 194, 195, 196, 197, 198, 199};
    const Case cases[] = {
        {192, 199, 1, 0, 192, rotated0},
        {192, 199, 1, 1, 192, rotated1},
        {192, 199, 3, 0, 192, {197, 198, 199, 192, 193, 194, 195, 196}},
        {192, 199, 9, 0, 192, rotated0},   // a count beyond the range wraps
        {192, 199, -1, 0, 192, rotated1},  // a negative count turns the other way
        {192, 199, 8, 1, 192, same},
        {192, 199, 1, 2, 192, same},                            // other directions only copy
        {199, 192, 1, 0, 192, same},                            // an empty range only copies
        {250, 300, 2, 0, 250, {254, 255, 250, 251, 252, 253}},  // cut to 255
        {-2, 3, 1, 0, 0, {3, 0, 1, 2}},                         // cut to 0
    };
    PaletteEntry src[256], dst[256];
    for (int i = 0; i < 256; ++i) src[i] = PaletteEntry{uint8_t(i), 0, 0, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.first << ".." << c.last << " n " << c.n << " dir " << c.direction);
        for (PaletteEntry& e : dst) e = PaletteEntry{0, 9, 9, 9};
        RotatePalette(dst, c.first, c.last, c.n, c.direction, src);
        for (int i = 0; i < 256; ++i) {
            const int k = i - c.at;
            const int want = k >= 0 && k < int(c.want.size()) ? c.want[size_t(k)] : i;
            ASSERT_EQ(dst[i].peRed, want) << "entry " << i;
            ASSERT_EQ(dst[i].peGreen, 0) << "entry " << i;  // every entry was copied
        }
    }
    // In place, as the battle effects turn PaletteShown.
    std::copy(src, src + 256, dst);
    RotatePalette(dst, 192, 199, 1, 0, dst);
    RotatePalette(dst, 192, 199, 1, 0, dst);
    EXPECT_EQ(dst[192].peRed, 198);
    EXPECT_EQ(dst[194].peRed, 192);
}

TEST_P(EffectsTest, ChangeColourReplacesTheFirstMatchInTheRectangle) {
    // Colours whose 16-bit form reads back unchanged from the palette image.
    SetColour(30, 0x4183C5);  // A
    SetColour(31, 0xC52041);  // B
    SetColour(32, 0x000000);  // K: opaque black
    SetColour(33, 0x208341);  // O: no entry matches
    SetColour(40, 0xFF0000);  // 1
    SetColour(41, 0x00FF00);  // 2
    SetColour(42, 0x0000FF);  // 3
    SetColour(43, 0xFFFFFF);  // a second replacement of A, never used
    const Legend legend = {
        {'A', PalPixel(30)}, {'B', PalPixel(31)}, {'K', PalPixel(32)}, {'O', PalPixel(33)},
        {'1', PalPixel(40)}, {'2', PalPixel(41)}, {'3', PalPixel(42)}, {'Z', 0}};
    const PaletteEntry oldColours[] = {Palette[30], Palette[31], Palette[30], Palette[32]};
    const PaletteEntry newColours[] = {Palette[40], Palette[41], Palette[43], Palette[42]};
    ASSERT_TRUE(DDCreateSurface(&a, 4, 3, 0, 0, 0, 0, 0));
    const std::vector<std::string> start = {"AAZB", "BKAO", "ABOA"};
    PutMap(&a, start, legend);
    if (Bpp() == 32) {  // the fourth byte of a replaced pixel stays
        SdLock lock(&a);
        lock.Pixels<uint32_t>()[1] = (PalPixel(30) & 0xFFFFFF) | 0x80000000u;
    }
    EXPECT_TRUE(DDChangeColor(&a, 1, 0, 2, 3, newColours, oldColours, 4));
    EXPECT_TRUE(DDChangeColor(&a, -1, 2, 10, 5, newColours, oldColours, 4));  // cut to the surface
    if (Bpp() == 8) {
        EXPECT_EQ(MapOf(&a, 4, 3, legend), Canon(start, legend));  // no change at 8 bits
        return;
    }
    if (Bpp() == 32) {
        EXPECT_EQ(Pixel(&a, 1, 0), (PalPixel(40) & 0xFFFFFF) | 0x80000000u);
        SdLock lock(&a);
        lock.Pixels<uint32_t>()[1] = PalPixel(40);  // read back as 1 below
    }
    // Under Direct3D the value 0 is transparent and never replaced.
    const std::vector<std::string> want = {D3D() ? "A1ZB" : "A13B", "B31O", "12O1"};
    EXPECT_EQ(MapOf(&a, 4, 3, legend), Canon(want, legend));
}

INSTANTIATE_TEST_SUITE_P(Backends, EffectsTest, ::testing::ValuesIn(kAllBackends), BackendName);

}  // namespace
