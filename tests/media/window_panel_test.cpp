/*
 * Checks window panels, frames, wave blits and interlaced blits on small pictures written as rows
 * of letters. MakeSource turns letters into the pixels of b, MakeTarget fills a with the
 * background, and after the drawing call ExpectTarget reads a back as letters. One legend serves
 * both directions, so SetUp has to fill it before a picture is drawn or read.
 */
#include "draw_effects_env.h"
#include "media/draw/dd_fill.h"
#include "media/draw/dd_strip_blit.h"
#include "media/draw/dd_window.h"

namespace {

// '.' the background (palette number 3), 'F' the outline (9), letters the
// source pixels (palette numbers 20, 21, …).
class StripAndFrameTest : public DrawEffectsTest {
protected:
    void SetUp() override {
        DrawEffectsTest::SetUp();
        // Colours apart at every depth.
        SetColour(3, 0x102030);
        SetColour(9, 0xF0F0F0);
        SetColour(40, 0x808000);
        // Red rises and green falls by 24 a step, (0, 240), (24, 216) and so on, so the ten
        // letters stay distinct when 16-bit colour drops the low bits.
        for (int k = 0; k < 10; ++k)
            SetColour(20 + k, uint32_t(24 * k) << 16 | uint32_t(240 - 24 * k) << 8 | 0x80);
        legend = {{'.', PalPixel(3)}, {'F', PalPixel(9)}};
        for (int k = 0; k < 10; ++k) legend.push_back({char('a' + k), PalPixel(20 + k)});
        legend.push_back({'X', PalPixel(40)});
    }
    // A target of w × h in the background colour.
    void MakeTarget(int w, int h) {
        ASSERT_TRUE(DDCreateSurface(&a, w, h, 0, 0, 0, 0, 0));
        DDClear(&a, 3);
    }
    void MakeSource(const std::vector<std::string>& rows) {
        ASSERT_TRUE(DDCreateSurface(&b, int(rows[0].size()), int(rows.size()), 0, 0, 0, 0, 0));
        PutMap(&b, rows, legend);
    }
    void ExpectTarget(const std::vector<std::string>& want) {
        EXPECT_EQ(MapOf(&a, int(want[0].size()), int(want.size()), legend), Canon(want, legend));
    }
    Legend legend;
};

TEST_P(StripAndFrameTest, WindowPanelWithOutlineOutside) {
    MakeTarget(12, 8);
    MakeSource({"abcdXX", "efghXX", "XXXXXX"});  // only the top-left 4 × 2 is used
    // The inside is 4 × 2 at (3, 3) and the outline adds 2 on each side, so columns 1 to 8 and
    // rows 1 to 6 are covered.
    DDDrawWindow(&a, 3, 3, 4, 2, &b, 2, 9);
    ExpectTarget({
        "............",
        ".FFFFFFFF...",
        ".FFFFFFFF...",
        ".FFabcdFF...",
        ".FFefghFF...",
        ".FFFFFFFF...",
        ".FFFFFFFF...",
        "............",
    });
    // A frame across the surface's edges keeps the parts inside.
    DDClear(&a, 3);
    // This frame lies within its rectangle, columns -1 to 4 and rows 5 to 8. The left side and the
    // bottom fall off the surface; the top and the right side remain.
    DDDrawFrame(&a, -1, 5, 6, 4, 1, 9);
    ExpectTarget({
        "............",
        "............",
        "............",
        "............",
        "............",
        "FFFFF.......",
        "....F.......",
        "....F.......",
    });
}

TEST_P(StripAndFrameTest, WindowOnTheBackBufferCoversItsOutline) {
    MakeSource({"abcdXX", "efghXX", "XXXXXX"});
    DDClear(&BackBuffer, 3);
    // With an outline of 1 the panel spans 99 to 300 across and 99 to 150 down; the probes with
    // '.' lie one pixel beyond.
    DDDrawWindow(&BackBuffer, 100, 100, 200, 50, &b, 1, 9);
    struct Probe {
        int x, y;
        char want;
    };
    const Probe probes[] = {{99, 99, 'F'},   {300, 99, 'F'},  {99, 150, 'F'},  {300, 150, 'F'},
                            {200, 99, 'F'},  {99, 120, 'F'},  {98, 99, '.'},   {301, 150, '.'},
                            {300, 151, '.'}, {100, 100, 'a'}, {103, 101, 'h'}, {101, 98, '.'}};
    for (const Probe& p : probes)
        EXPECT_EQ(CharOf(Pixel(&BackBuffer, p.x, p.y), legend), p.want) << p.x << "," << p.y;
}

TEST_P(StripAndFrameTest, WaveDisplacesEachStrip) {
    // 4 columns of 1: 90°, 180°, 270° and 360° give 2, 0, −2 and 0 pixels.
    MakeSource({"abcd", "abcd", "abcd", "abcd"});
    MakeTarget(4, 8);
    // The angle is taken at the end of a strip, so the first column has 90°. Column a moves down
    // to rows 4 to 7, c up to rows 0 to 3, and b and d stay.
    DDBltWave(&a, 0, 2, 4, 4, 1, 2.0, 0, 1, &b, 0, 0, 0, 1);
    ExpectTarget({"..c.", "..c.", ".bcd", ".bcd", "ab.d", "ab.d", "a...", "a..."});

    DDReleaseSurface(&a);
    DDReleaseSurface(&b);
    MakeSource({"aaaa", "bbbb", "cccc", "dddd"});
    MakeTarget(8, 4);
    // A last argument of 0 moves rows sideways: a goes from x = 2 to 4, c to 0.
    DDBltWave(&a, 2, 0, 4, 4, 1, 2.0, 0, 1, &b, 0, 0, 0, 0);
    ExpectTarget({"....aaaa", "..bbbb..", "cccc....", "..dddd.."});

    // Strips of 3 over 4 rows: the last strip is one row; 270° and 540°.
    DDClear(&a, 3);
    DDBltWave(&a, 2, 0, 4, 4, 1, 2.0, 0, 3, &b, 0, 0, 0, 0);
    ExpectTarget({"aaaa....", "bbbb....", "cccc....", "..dddd.."});
}

TEST_P(StripAndFrameTest, WaveOfNoSizeOrStripDrawsNothing) {
    MakeSource({"abcd", "abcd"});
    MakeTarget(4, 2);
    struct Case {
        int w, h, strip, vertical;
    };
    const Case cases[] = {{0, 2, 1, 1}, {0, 2, 1, 0}, {4, 0, 1, 1},
                          {4, 0, 1, 0}, {4, 2, 0, 1}, {4, 2, -2, 0}};
    for (const Case& c : cases) {
        // The target is not cleared between cases, so a stray pixel would also show in later ones.
        DDBltWave(&a, 0, 0, c.w, c.h, 1, 2.0, 0, c.strip, &b, 0, 0, 0, c.vertical);
        ExpectTarget({"....", "...."});
    }
}

TEST_P(StripAndFrameTest, InterlacedWholeStripsOnly) {
    MakeSource({"abcdefghij", "abcdefghij"});
    MakeTarget(10, 6);
    // Two whole strips of 4 fit into 10 columns: abcd moves down 1, efgh up 1, and i and j are not
    // drawn.
    DDBltInterlaced(&a, 0, 2, 10, 2, 4, 1, &b, 0, 0, 0, 1);
    ExpectTarget(
        {"..........", "....efgh..", "....efgh..", "abcd......", "abcd......", ".........."});

    DDClear(&a, 3);
    DDBltInterlaced(&a, 0, 2, 10, 2, 0, 1, &b, 0, 0, 0, 1);  // strip 0: a plain copy
    ExpectTarget(
        {"..........", "..........", "abcdefghij", "abcdefghij", "..........", ".........."});

    DDReleaseSurface(&a);
    DDReleaseSurface(&b);
    MakeSource({"ab", "cd", "ef", "gh", "ij"});
    MakeTarget(6, 5);
    // Two strips of two rows fit into five: the first goes from x = 2 to 4, the second to 0, and
    // the fifth row is left out.
    DDBltInterlaced(&a, 2, 0, 2, 5, 2, 2, &b, 0, 0, 0, 0);  // rows: even right, odd left
    ExpectTarget({"....ab", "....cd", "ef....", "gh....", "......"});
}

INSTANTIATE_TEST_SUITE_P(Backends, StripAndFrameTest, ::testing::ValuesIn(kAllBackends),
                         BackendName);

}  // namespace
