/*
 * Draws onto small surfaces through the DD copy, stretch, fill, batch and debug-text functions,
 * then reads pixels back and compares them with values worked out from their coordinates; a few
 * tests check rectangle arithmetic alone. A back-end, Direct3D or DirectDraw, is brought up before
 * surfaces are created and painted, and the drawing state, such as BackBuffer, Palette, lpDevice
 * and the two batches, is global. Many sources give each column and row its own colour, so a wrong
 * offset or a flipped axis shows in the value. Batched calls only record until the flush draws
 * them.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "media/draw/dd_batch.h"
#include "media/draw/dd_blt.h"
#include "media/draw/dd_clip.h"
#include "media/draw/dd_context.h"
#include "media/draw/dd_debug_text.h"
#include "media/draw/dd_fill.h"
#include "media/draw/dd_palette.h"
#include "media/draw/dd_surface.h"
#include "support/draw_setup.h"

using testing_support::PaintSurface;
using testing_support::PixelOf;

namespace {

// Its red is 0xAA while SourceValue leaves red at 0, so an untouched pixel can't pass for a copied
// one.
constexpr uint32_t kBackground = 0xFFAA5500;

// Puts the column in green and the row in blue, each plus one so that source pixel (0, 0) is not
// black: (2, 3) gives 0xFF000304. This holds for coordinates below 255; larger ones would spill
// into the next byte.
uint32_t SourceValue(int x, int y) {
    return 0xFF000000u | uint32_t(x + 1) << 8 | uint32_t(y + 1);
}

// Holds three surfaces for the tests and releases them before the back-end is shut down, because
// their textures belong to its device. The release goes over all three, whichever of them a test
// has created.
class DrawTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (SD* sd : {&a_, &b_, &c_}) DDReleaseSurface(sd);
        testing_support::EndDraw();
    }
    SD a_, b_, c_;
};

// --- Clipping: the same pixels on both back-ends -----------------------------

struct ClipCase {
    const char* name;
    // Target position, size of the copy, and the source position that is matched to (x, y).
    int x, y, w, h, sx, sy;
};

// The parameter picks the back-end, true for Direct3D and false for DirectDraw; one table of
// expected pixels serves both.
class ClipTableTest : public DrawTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ClipTableTest, EveryTargetPixelShowsItsSourcePixelOrNothing) {
    const bool d3d = GetParam();
    ASSERT_TRUE(d3d ? testing_support::InitDrawD3D() : testing_support::InitDrawDD());
    const ClipCase cases[] = {
        {"whole", 0, 0, 8, 8, 0, 0},
        {"left of target", -3, 0, 8, 8, 0, 0},
        {"above target", 0, -2, 8, 8, 0, 0},
        {"past right and bottom", 12, 13, 8, 8, 0, 0},
        {"source starts before 0", 2, 2, 8, 8, -3, -5},
        {"source runs past its end", 2, 2, 8, 8, 4, 5},
        {"wider than both", -5, -5, 100, 100, 0, 0},
        {"entirely outside", -20, 0, 8, 8, 0, 0},
        {"zero width", 0, 0, 0, 8, 0, 0},
        {"negative height", 0, 0, 8, -1, 0, 0},
        {"sizes that overflow", 3, 3, INT_MAX, INT_MAX, 0, 0},
        {"far away", INT_MIN + 5, 0, 8, 8, INT_MAX - 3, 0},
    };
    ASSERT_TRUE(DDCreateSurface(&a_, 16, 16, 0, 0, 0, 0, 0));
    ASSERT_TRUE(DDCreateSurface(&b_, 8, 8, 0, 0, 0, 0, 0));
    PaintSurface(&b_, SourceValue);
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Repainted for each case, since pixels left by the case before could pass for drawn ones.
        PaintSurface(&a_, [](int, int) { return kBackground; });
        DDBlt(&a_, c.x, c.y, c.w, c.h, &b_, c.sx, c.sy, 0);
        for (int ty = 0; ty < 16; ++ty)
            for (int tx = 0; tx < 16; ++tx) {
                // (j, i) is the offset inside the copy and (px, py) the source pixel that belongs
                // there. With x = 2 and sx = −3, target columns 2 to 4 fall before the source and
                // column 5 shows source column 0. The sums need 64 bits: in the far away row, tx =
                // 5 gives 5 + 2147483643, one more than INT_MAX.
                const int64_t j = int64_t(tx) - c.x, i = int64_t(ty) - c.y;
                const int64_t px = c.sx + j, py = c.sy + i;
                const bool drawn = j >= 0 && j < c.w && i >= 0 && i < c.h && px >= 0 && px < 8 &&
                                   py >= 0 && py < 8;
                const uint32_t want = drawn ? SourceValue(int(px), int(py)) : kBackground;
                // The mask drops the alpha byte, so only colour has to agree.
                ASSERT_EQ(PixelOf(&a_, tx, ty) & 0xFFFFFF, want & 0xFFFFFF) << tx << "," << ty;
            }
    }
}

INSTANTIATE_TEST_SUITE_P(BothBackEnds, ClipTableTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "D3D" : "DDraw"; });

TEST_F(DrawTest, ScaledClipCutsTheSourceAndTheTargetAlike) {
    ASSERT_TRUE(testing_support::InitDrawD3D());
    SD dst, src;
    // DDClipBlt is tested on rectangles alone, so these descriptors get sizes but no pixels.
    src.nWidth = 32;
    src.nHeight = 32;
    dst.nWidth = dst.nHeight = 64;
    struct Case {
        int x, w, sx, sw;
        int wantX, wantW, wantSx, wantSw;
    } cases[] = {
        {0, 64, -8, 32, 16, 48, 0, 24},    // the cut source start moves the target on
        {0, 64, 16, 32, 0, 32, 16, 16},    // the cut source end shrinks the target
        {0, 64, 24, -32, 0, 48, 24, -24},  // mirrored: a cut left edge shortens the end
        {0, 64, 40, -16, 32, 32, 32, -8},  // mirrored: a cut right edge moves the start
    };
    // A cut on the source side is scaled before it is applied to the target. In the last row 64
    // target columns show 16 source columns, a factor of 4, so the 8 columns beyond the source's
    // edge at 32 move x on by 32 and leave w at 32.
    for (const Case& c : cases) {
        int x = c.x, y = 0, w = c.w, h = 64, sx = c.sx, sy = 0, sw = c.sw, sh = 32;
        ASSERT_EQ(DDClipBlt(&dst, &x, &y, &w, &h, &src, &sx, &sy, &sw, &sh), 1);
        EXPECT_EQ(x, c.wantX);
        EXPECT_EQ(w, c.wantW);
        EXPECT_EQ(sx, c.wantSx);
        EXPECT_EQ(sw, c.wantSw);
    }
    // The source rectangle starts at column 40 of a sheet 32 wide, so nothing is left and the
    // result is 0.
    int x = 0, y = 0, w = 64, h = 64, sx = 40, sy = 0, sw = 32, sh = 32;
    EXPECT_EQ(DDClipBlt(&dst, &x, &y, &w, &h, &src, &sx, &sy, &sw, &sh), 0);
}

// --- Stretching and mirroring --------------------------------------------------

enum class StretchPath { kDeviceQuad, kPixelCopy, kDirectDraw };

// Three drawing routes have to give the same picture: a textured quad on the device, a copy pixel
// by pixel, and DirectDraw.
class StretchTest : public DrawTest, public ::testing::WithParamInterface<StretchPath> {};

TEST_P(StretchTest, ThirtyTwoToSixtyFourDoublesEveryColumn) {
    const StretchPath path = GetParam();
    ASSERT_TRUE(path == StretchPath::kDirectDraw ? testing_support::InitDrawDD()
                                                 : testing_support::InitDrawD3D());
    // The pixel copy serves system-memory sources.
    const int dtmem = path == StretchPath::kPixelCopy ? DTMEMORYTYPE_SYSTEM : DTMEMORYTYPE_VIDEO_RT;
    ASSERT_TRUE(DDCreateSurface(&a_, 64, 4, 0, 0, 0, 0, 0));
    // On Direct3D the memory type of the source decides between the quad and the pixel copy.
    ASSERT_TRUE(DDCreateSurface(&b_, 32, 4, 0, 1, dtmem, 0, 0));
    PaintSurface(&b_, SourceValue);
    // Each source column has to appear twice and unblended: target columns 62 and 63 both show
    // source column 31. Filtering between neighbours would fail the comparison.
    DDBltStretch(&a_, 0, 0, 64, 4, &b_, 0, 0, 32, 4, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(PixelOf(&a_, x, y) & 0xFFFFFF, SourceValue(x / 2, y) & 0xFFFFFF)
                << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(AllPaths, StretchTest,
                         ::testing::Values(StretchPath::kDeviceQuad, StretchPath::kPixelCopy,
                                           StretchPath::kDirectDraw));

// Negative source sizes mirror (a 3-D back-end feature): the source rectangle
// runs back from its exclusive right and bottom edges, so the target's first
// row and column show the source's last ones, through the device and the pixel copy alike.
TEST_F(DrawTest, NegativeSourceSizesMirrorBothAxes) {
    for (StretchPath path : {StretchPath::kDeviceQuad, StretchPath::kPixelCopy}) {
        SCOPED_TRACE(path == StretchPath::kPixelCopy ? "pixel copy" : "device quad");
        ASSERT_TRUE(testing_support::InitDrawD3D());
        const int dtmem =
            path == StretchPath::kPixelCopy ? DTMEMORYTYPE_SYSTEM : DTMEMORYTYPE_VIDEO_RT;
        ASSERT_TRUE(DDCreateSurface(&a_, 8, 8, 0, 0, 0, 0, 0));
        ASSERT_TRUE(DDCreateSurface(&b_, 8, 8, 0, 1, dtmem, 0, 0));
        PaintSurface(&b_, SourceValue);
        // From the exclusive edges 6 and 5, the size −4 covers columns 5 down to 2 and rows 4 down
        // to 1. Target (0, 0) therefore shows source (5, 4), and target (3, 3) shows (2, 1).
        DDBltStretch(&a_, 0, 0, 4, 4, &b_, 6, 5, -4, -4, 0);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                ASSERT_EQ(PixelOf(&a_, x, y) & 0xFFFFFF, SourceValue(5 - x, 4 - y) & 0xFFFFFF)
                    << x << "," << y;
        // The next pass brings up the device again and reuses a_ and b_, so both are released
        // here, before the device goes, in the same order as in TearDown.
        DDReleaseSurface(&a_);
        DDReleaseSurface(&b_);
        testing_support::EndDraw();
    }
}

TEST_F(DrawTest, MirrorCoordsTurnCellsOfAnAliasedSheet) {
    ASSERT_TRUE(testing_support::InitDrawD3D());
    SD sheet, alias;
    alias.lpAlias = &sheet;
    alias.nMirrorWidth = 48;
    struct Case {
        int sx, sw, wantSx, wantSw;
    } cases[] = {{96, 48, 144, -48}, {100, 20, 140, -20}, {0, 96, 0, 96}};
    // The start is reflected inside its 48-wide cell and the width negated. Column 100 lies 4 into
    // the cell at 96, so the mirrored start is 96 + 48 − 4 = 140, an exclusive right edge. A width
    // of 96 covers more than one cell and stays as it is.
    for (const Case& c : cases) {
        int sx = c.sx, sy = 0, sw = c.sw, sh = 48;
        DDMirrorCoords(&alias, &sx, &sy, &sw, &sh);
        EXPECT_EQ(sx, c.wantSx);
        EXPECT_EQ(sw, c.wantSw);
        EXPECT_EQ(sh, 48);
    }
    int sx = 96, sy = 0, sw = 48, sh = 48;
    DDMirrorCoords(&sheet, &sx, &sy, &sw, &sh);  // no alias: unchanged
    EXPECT_EQ(sx, 96);
    EXPECT_EQ(sw, 48);
}

TEST_F(DrawTest, AliasSlotDrawsTheFlippedCellOfItsSheet) {
    ASSERT_TRUE(testing_support::InitDrawD3D());
    ASSERT_TRUE(DDCreateSurface(&a_, 144, 48, 0, 0, 0, 0, 0));  // slot 7's sheet
    ASSERT_TRUE(DDCreateSurface(&b_, 144, 48, 0, 0, 0, 1, 0));  // slot 8: alias
    // From here b_ stands for a_'s picture, so only a_ is painted below.
    b_.lpAlias = &a_;
    b_.nMirrorWidth = 48;
    PaintSurface(&a_, [](int x, int y) { return 0xFF000000u | uint32_t(x) << 8 | uint32_t(y); });
    // The whole cell at 96 turns into start 144 and width −48, so screen column j shows sheet
    // column 143 − j. The second copy starts 4 columns into the cell and becomes 140 with width
    // −20, so its first column shows 139. Rows are not flipped.
    DDBlt(&BackBuffer, 0, 0, 48, 48, &b_, 96, 0, 0);
    DDBlt(&BackBuffer, 200, 0, 20, 48, &b_, 100, 0, 0);
    for (int y = 0; y < 48; y += 7) {
        for (int j = 0; j < 48; ++j)
            ASSERT_EQ(PixelOf(&BackBuffer, j, y) & 0xFFFFFF,
                      uint32_t(96 + 47 - j) << 8 | uint32_t(y));
        for (int j = 0; j < 20; ++j)
            ASSERT_EQ(PixelOf(&BackBuffer, 200 + j, y) & 0xFFFFFF,
                      uint32_t(139 - j) << 8 | uint32_t(y));
    }
}

// --- Fills ---------------------------------------------------------------------

TEST_F(DrawTest, FillsCutToTheSurfaceAndBlendByAlpha) {
    // Entry 5 is the source of the 0x112233 expected in the table.
    Palette[5] = {0x11, 0x22, 0x33, 255};
    // Entry 0 gets a visible colour to tell the back-ends apart: Direct3D leaves the screen as it
    // was for number 0, while DirectDraw fills with 0x445566.
    Palette[0] = {0x44, 0x55, 0x66, 255};
    struct Case {
        const char* name;
        bool d3d;
        int target;  // 0 BackBuffer, 1 colour-keyed render target, 2 system-memory texture
        int x, w;
        uint32_t palNum;
        int from, to;  // filled columns [from, to) of row 0
        uint32_t filled;
    } cases[] = {
        {"starts left of the surface", true, 0, -10, 100, 5, 0, 90, 0x112233},
        {"wider on both sides", true, 0, -5, 700, 5, 0, 640, 0x112233},
        {"number 0 blends to nothing", true, 0, 0, 100, 0, 0, 0, 0},
        {"number 0 clears a keyed target", true, 1, 2, 4, 0, 2, 6, 0},
        {"above 255 is colour 0", true, 0, 0, 100, 256, 0, 0, 0},
        {"pixel fill of a system texture", true, 2, 1, 3, 5, 1, 4, 0xFF112233},
        {"DirectDraw fills with entry 0", false, 0, -10, 100, 0, 0, 90, 0x445566},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before may have made a_ on the previous back-end, so it is released before the
        // next one is set up.
        DDReleaseSurface(&a_);
        ASSERT_TRUE(c.d3d ? testing_support::InitDrawD3D() : testing_support::InitDrawDD());
        SD* target = &BackBuffer;
        if (c.target != 0) {
            ASSERT_TRUE(DDCreateSurface(&a_, 8, 2, c.target == 1, 1,
                                        c.target == 1 ? DTMEMORYTYPE_VIDEO_RT : DTMEMORYTYPE_SYSTEM,
                                        0, 0));
            target = &a_;
        }
        PaintSurface(target, [](int, int) { return kBackground; });
        DDFillRect(target, c.x, 0, c.w, 1, c.palNum);
        // On the created textures alpha is compared too, because a cleared keyed pixel has to be 0
        // in all four channels.
        const uint32_t mask = c.target == 0 ? 0xFFFFFF : 0xFFFFFFFF;
        for (int x = 0; x < target->nWidth; ++x) {
            const bool in = x >= c.from && x < c.to;
            ASSERT_EQ(PixelOf(target, x, 0) & mask, (in ? c.filled : kBackground) & mask) << x;
            // The fill is one row high, so row 1 must keep the background along its full width.
            ASSERT_EQ(PixelOf(target, x, 1) & mask, kBackground & mask) << x;
        }
    }
}

TEST_F(DrawTest, SixteenBitPixelFillScalesEachChannel) {
    ASSERT_TRUE(testing_support::InitDrawD3D(16));
    ASSERT_TRUE(DDCreateSurface(&a_, 4, 1, 0, 1, DTMEMORYTYPE_SYSTEM, 0, 0));
    // The scaling rounds down and is not a plain shift: 128 × 31 ÷ 255 is 15.56 and gives 15,
    // whereas 128 >> 3 would give 16. Green shows the same difference, 7 against 8.
    DDFillRectColor(&a_, 0, 0, 4, 1, 0xFF8040FF);
    // A1R5G5B5: alpha 1, red 128 × 31 ÷ 255 = 15, green 64 × 31 ÷ 255 = 7, blue 31.
    EXPECT_EQ(PixelOf(&a_, 3, 0), 0x8000u | 15u << 10 | 7u << 5 | 31u);
}

// --- Opaque copies of colour-keyed sprites --------------------------------------

class KeyedCopyTest : public DrawTest, public ::testing::WithParamInterface<bool> {};

TEST_P(KeyedCopyTest, TransparentPixelsShowTheKeyOnScreenAndStayTransparentElsewhere) {
    // The same expectations hold whether the copy is drawn at once or recorded and drawn at the
    // flush.
    const bool batched = GetParam();
    ASSERT_TRUE(testing_support::InitDrawD3D());
    // Sets the key colour, which an opaque copy to the screen must show as 0x102030 where the
    // sprite is transparent.
    DDSetTransmit(0x10, 0x20, 0x30);
    ASSERT_TRUE(DDCreateSurface(&a_, 4, 4, 1, 0, 0, 0, 0));  // keyed sprite
    ASSERT_TRUE(DDCreateSurface(&b_, 8, 4, 1, 0, 0, 0, 0));  // keyed work surface
    ASSERT_TRUE(DDCreateSurface(&c_, 8, 4, 0, 0, 0, 0, 0));  // unkeyed surface
    // Columns 0 and 1 are fully transparent, columns 2 and 3 opaque blue.
    PaintSurface(&a_, [](int x, int) { return x < 2 ? 0u : 0xFF0000FFu; });
    struct Case {
        SD* target;
        int transparent;
        uint32_t mask, left, right;
    } cases[] = {
        {&BackBuffer, 0, 0xFFFFFF, 0x102030, 0x0000FF},
        {&BackBuffer, 1, 0xFFFFFF, kBackground & 0xFFFFFF, 0x0000FF},
        {&b_, 0, 0xFFFFFFFF, 0, 0xFF0000FF},
        {&c_, 0, 0xFFFFFFFF, 0, 0xFF0000FF},
        {&c_, 1, 0xFFFFFFFF, kBackground, 0xFF0000FF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target->szSurfaceType + " transparent " + std::to_string(c.transparent));
        PaintSurface(c.target, [](int, int) { return kBackground; });
        if (batched) DDBeginSpriteBatch(0);
        DDBlt(c.target, 0, 0, 4, 4, &a_, 0, 0, c.transparent);
        if (batched) DDFlushSpriteBatch();
        // Column 1 samples the transparent half and column 3 the opaque half. Column 5 lies past
        // the 4-wide sprite and must stay background.
        EXPECT_EQ(PixelOf(c.target, 1, 1) & c.mask, c.left);
        EXPECT_EQ(PixelOf(c.target, 3, 1) & c.mask, c.right);
        EXPECT_EQ(PixelOf(c.target, 5, 1) & c.mask, kBackground & c.mask);
    }
}

INSTANTIATE_TEST_SUITE_P(ImmediateAndBatched, KeyedCopyTest, ::testing::Values(false, true));

TEST_F(DrawTest, SourceWithoutTextureIsNotDrawn) {
    ASSERT_TRUE(testing_support::InitDrawD3D());
    ASSERT_TRUE(DDCreateSurface(&a_, 4, 4, 0, 0, 0, 0, 0));
    a_.lpDT->lpTexture.reset();  // as after a failed restore
    PaintSurface(&BackBuffer, [](int, int) { return kBackground; });
    DDBlt(&BackBuffer, 0, 0, 4, 4, &a_, 0, 0, 0);
    // The batched route is tried on its own, at column 4, since its drawing happens later, in the
    // flush.
    DDBeginSpriteBatch(0);
    DDBlt(&BackBuffer, 4, 0, 4, 4, &a_, 0, 0, 0);
    DDFlushSpriteBatch();
    EXPECT_EQ(PixelOf(&BackBuffer, 1, 1), kBackground);
    EXPECT_EQ(PixelOf(&BackBuffer, 5, 1), kBackground);
}

// --- Batches ---------------------------------------------------------------------

TEST_F(DrawTest, SpriteBatchDrawsRunsOfOneSheetInSubmissionOrder) {
    ASSERT_TRUE(testing_support::InitDrawD3D());
    ASSERT_TRUE(DDCreateSurface(&a_, 4, 4, 0, 0, 0, 0, 0));
    ASSERT_TRUE(DDCreateSurface(&b_, 4, 4, 0, 0, 0, 0, 0));
    PaintSurface(&a_, [](int, int) { return 0xFF0000AAu; });
    PaintSurface(&b_, [](int, int) { return 0xFF00BB00u; });
    struct Case {
        bool alternate;
        int sort;
        int64_t runs;
        uint32_t last;
    } cases[] = {{false, 0, 1, 0x0000AA}, {true, 0, 100, 0x00BB00}, {true, 1, 100, 0x00BB00}};
    for (const Case& c : cases) {
        // Each run of sprites from one sheet makes one vertex buffer, so the growth of this
        // counter gives the number of runs.
        const int64_t before = lpDevice->VertexBuffersCreated();
        // Alternating sheets break the run at every sprite, hence 100 runs, and the last sprite, i
        // = 99, comes from b_ and ends on top. Sort 1 expects the same, so it must not gather
        // these sprites by sheet.
        DDBeginSpriteBatch(c.sort);
        for (int i = 0; i < 100; ++i)
            DDBlt(&BackBuffer, 10, 10, 4, 4, c.alternate && i % 2 ? &b_ : &a_, 0, 0, 1);
        // An immediate fill in between lands below the batch, drawn at the flush.
        DDFillRectColor(&BackBuffer, 10, 10, 4, 4, 0xFFFF0000);
        // The fill is visible at once because only the sprite batch is open, not the fill batch.
        EXPECT_EQ(PixelOf(&BackBuffer, 11, 11) & 0xFFFFFF, 0xFF0000u);
        DDFlushSpriteBatch();
        EXPECT_EQ(lpDevice->VertexBuffersCreated() - before, c.runs);
        EXPECT_EQ(PixelOf(&BackBuffer, 11, 11) & 0xFFFFFF, c.last);
        // The flush has to close and empty the batch, or the next case would draw these records
        // again.
        EXPECT_FALSE(g_SpriteBatch.bOpen);
        EXPECT_TRUE(g_SpriteBatch.Records.empty());
    }
}

TEST_F(DrawTest, FillBatchSplitsRunsByTargetAndKeepsOrder) {
    ASSERT_TRUE(testing_support::InitDrawD3D());
    ASSERT_TRUE(DDCreateSurface(&a_, 8, 8, 0, 0, 0, 0, 0));
    PaintSurface(&a_, [](int, int) { return kBackground; });
    const int64_t before = lpDevice->VertexBuffersCreated();
    DDBeginFillBatch();
    DDFillRectColor(&BackBuffer, 0, 0, 4, 4, 0xFF0000FF);
    DDFillRectColor(&BackBuffer, 2, 2, 4, 4, 0xFF00FF00);
    DDFillRectColor(&a_, -2, 0, 4, 4, 0xFFFF0000);
    DDFillRectColor(&BackBuffer, 3, 3, 1, 1, 0x80FFFFFF);
    ASSERT_EQ(g_FillBatch.Records.size(), 4u);
    EXPECT_EQ(g_FillBatch.Records[2].x, 0);  // cut to the target
    EXPECT_EQ(g_FillBatch.Records[2].w, 2);
    EXPECT_EQ(PixelOf(&BackBuffer, 1, 1) & 0xFFFFFF, 0u);  // nothing drawn before the flush
    DDFlushFillBatch();
    // Four fills make three runs: two on the screen, one on a_, one on the screen. Joining the
    // last to the first two would save a buffer but change the order of drawing.
    EXPECT_EQ(lpDevice->VertexBuffersCreated() - before, 3);
    EXPECT_EQ(PixelOf(&BackBuffer, 1, 1) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(PixelOf(&BackBuffer, 2, 2) & 0xFFFFFF, 0x00FF00u);
    // Alpha 0x80 is 128 of 255: red and blue rise from 0 to 128, or 0x80, while green gets 128
    // from the white and 127 from what was there, which makes 255.
    EXPECT_EQ(PixelOf(&BackBuffer, 3, 3) & 0xFFFFFF, 0x80FF80u);  // half white over green
    EXPECT_EQ(PixelOf(&a_, 1, 1), 0xFFFF0000u);
    EXPECT_EQ(PixelOf(&a_, 2, 1), kBackground);
    EXPECT_FALSE(g_FillBatch.bOpen);
}

TEST_F(DrawTest, FailedRunBuffersDropOnlyTheRunsFirstRecord) {
    ASSERT_TRUE(testing_support::InitDrawD3D());
    ASSERT_TRUE(DDCreateSurface(&a_, 4, 4, 0, 0, 0, 0, 0));
    PaintSurface(&a_, [](int, int) { return 0xFF0000AAu; });
    PaintSurface(&BackBuffer, [](int, int) { return kBackground; });
    DDBeginSpriteBatch(0);
    // Three sprites from one sheet, side by side at x = 0, 4 and 8, form a single run.
    for (int i = 0; i < 3; ++i) DDBlt(&BackBuffer, i * 4, 0, 4, 4, &a_, 0, 0, 1);
    platform::GetDevice3DSettings().failIndexBuffers = true;
    // Every run fails: each attempt loses its first record, none is drawn twice.
    DDFlushSpriteBatch();
    // The setting is global, so it is switched back before anything else uses the device.
    platform::GetDevice3DSettings().failIndexBuffers = false;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(PixelOf(&BackBuffer, i * 4 + 1, 1), kBackground);
}

// --- Debug text --------------------------------------------------------------------

TEST_F(DrawTest, DebugTextPlacesCellsFromTheSheet) {
    ASSERT_TRUE(testing_support::InitDrawD3D());
    ASSERT_TRUE(DDCreateSurface(&a_, 128, 256, 1, 0, 0, 0, 0));
    // Gives each 8 × 16 cell of the sheet its own colour, so one sampled pixel tells which cell
    // was drawn.
    auto cell = [](int row, int col) { return 0xFF000000u | uint32_t(row * 16 + col + 1); };
    PaintSurface(&a_, [&](int x, int y) { return cell(y / 16, x / 8); });
    // The high half of a character code gives the row and the low half the column: 'A' is 0x41, so
    // row 4, column 1. Codes from the upper range are moved first: 0xB1 − 0xA0 = 0x11 gives row 1,
    // column 1, and 0xDD − 0x40 = 0x9D gives row 9, column 13.
    struct Case {
        std::string text;
        int x, y;
        int px, py;  // where the cell lands
        int row, col;
    } cases[] = {
        {"AB\nC", 10, 20, 10, 20, 4, 1},
        {"AB\nC", 10, 20, 18, 20, 4, 2},
        {"AB\nC", 10, 20, 10, 36, 4, 3},
        {"\xB1", 10, 20, 10, 20, 1, 1},
        {"X", 10, 20, 10, 20, 5, 8},
        {"\xC0", 0, 0, 0, 0, 8, 0},
        {"\xDD", 0, 0, 0, 0, 9, 13},
        {std::string(80, 'A') + "B", 0, 0, 0, 16, 4, 2},  // the pen wraps at 640
        {std::string(80, 'A') + "B", 10, 0, 10, 16, 4, 2},
    };
    // A line break returns to the starting x and goes down 16 pixels. The wrap at 640 is measured
    // from that x, not from the screen edge: starting at 10, the 80 letters still take up one line
    // and B lands on (10, 16).
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PaintSurface(&BackBuffer, [](int, int) { return 0xFF000000u; });
        DDDrawDebugText(&BackBuffer, c.x, c.y, 8, 16, &a_, c.text);
        EXPECT_EQ(PixelOf(&BackBuffer, c.px + 3, c.py + 5) & 0xFFFFFF,
                  cell(c.row, c.col) & 0xFFFFFF);
    }
    PaintSurface(&BackBuffer, [](int, int) { return 0xFF000000u; });
    // The format pads 7 to two places, giving "FPS  7", so the digit is character 5 and starts 5 ×
    // 8 = 40 pixels in.
    DDDebugPrintf(&BackBuffer, 576, 460, 8, 16, &a_, "FPS %2d", 7);
    EXPECT_EQ(PixelOf(&BackBuffer, 576 + 3, 465) & 0xFFFFFF, cell(4, 6) & 0xFFFFFF);       // 'F'
    EXPECT_EQ(PixelOf(&BackBuffer, 576 + 40 + 3, 465) & 0xFFFFFF, cell(3, 7) & 0xFFFFFF);  // '7'
}

}  // namespace
