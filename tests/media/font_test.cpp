/*
 * Draws text through the fonts into a black back buffer and checks the resulting pixels, once per
 * combination of graphics back-end and colour depth. Fonts, image bank, palette and back buffer
 * are globals, so each test builds them from scratch and tears them down again. A fixed-box glyph
 * renderer makes expected pixels computable from cell sizes alone; one test swaps it out to check
 * real glyph shapes. The later tests read and write the glyph cache sheets themselves, to show
 * which pixels a drawn character came from and what survives a lost surface.
 */
#include "media/text/font.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/sjis_literal.h"
#include "media/draw/dd_context.h"
#include "media/draw/dd_init.h"
#include "media/draw/dd_palette.h"
#include "media/draw/dd_restore.h"
#include "media/draw/dd_scene.h"
#include "media/draw/dd_surface.h"
#include "media/draw/image_file_table.h"
#include "media/draw/sd_lock.h"
#include "platform/gfx/device_2d.h"
#include "platform/gfx/device_3d.h"
#include "platform/glyph/fixed_box_glyph_renderer.h"
#include "platform/glyph/freetype_glyph_renderer.h"

namespace {

struct Backend {
    bool d3d;
    int bpp;
};

// Becomes the suffix of the test name, such as Direct3D16. It has to be unique within an
// instantiation and hold only letters, digits and underscores, or GoogleTest rejects it.
std::string BackendName(const testing::TestParamInfo<Backend>& info) {
    return std::string(info.param.d3d ? "Direct3D" : "DirectDraw") + std::to_string(info.param.bpp);
}

// Fonts 0 to 2 set up as start-up does, text drawn onto a black back buffer.
// The glyph stand-in draws a single byte as an 8 × 16 box and a full-width
// character as a 16 × 16 box (30 × 30 in the large font), so every cell's
// pixels are known exactly.
class FontTest : public ::testing::TestWithParam<Backend> {
protected:
    // The order matters: the device must exist before surfaces and fonts, and the colours must be
    // set before the icon sheet, which is filled with them. A fatal failure here skips the test
    // body, but TearDown still runs.
    void SetUp() override {
        platform::ResetDevice3DSettings();
        platform::ResetDevice2DSettings();
        platform::SetGlyphRenderer(std::make_unique<platform::FixedBoxGlyphRenderer>());
        InitImageFileTable();
        const Backend b = GetParam();
        ASSERT_TRUE(DDInit(b.d3d, 1, 640, 480, b.bpp, 0, 1, 1, 60, 0, ImageBank, ImageFileTable,
                           kImageFileCount, 0));
        SetUpColours();
        MakeIconSheet();
        FontDesc descs[kFontCount];
        for (int i = 0; i < kFontCount; ++i) descs[i] = FontDescs[i];
        // Only DirectDraw gets glyph caches for fonts 0 and 1. The change is made in a local copy,
        // so the shared FontDescs table stays as it is for the next test.
        descs[0].nUseCache = descs[1].nUseCache = b.d3d ? 0 : 1;
        CreateFonts(Fonts, descs, kFontCount);
        for (Font& f : Fonts) f.m_bCentering = 0;
        ClearScreen();
    }
    // Fonts and the icon sheet own surfaces, so they are released while the device still exists;
    // DDEnd comes after them.
    void TearDown() override {
        for (Font& f : Fonts) f.Release();
        DDReleaseSurface(&ImageBank[5]);
        DDEnd();
        platform::SetGlyphRenderer(nullptr);
        platform::ResetDevice3DSettings();
        platform::ResetDevice2DSettings();
    }

    // Magenta is the transparent colour, 190 white, 191 red; icon pixels blue.
    void SetUpColours() {
        const Backend b = GetParam();
        // For 16-bit DirectDraw the palette entries are written in channel steps, 31 for red and
        // blue and 63 for green. The other back-ends use 0 to 255.
        int full = b.bpp == 16 && !b.d3d ? 31 : 255;
        int fullG = b.bpp == 16 && !b.d3d ? 63 : 255;
        Palette[0] = {uint8_t(full), 0, uint8_t(full), 0};
        Palette[190] = {uint8_t(full), uint8_t(fullG), uint8_t(full), 0};
        Palette[191] = {uint8_t(full), 0, 0, 0};
        if (b.d3d) {
            DDSetTransmit(255, 0, 255);
            // With one alpha bit on top, opaque white is 0x8000 + 0x7FFF = 0xFFFF and opaque blue
            // is 0x8000 + 31 = 0x801F. The 32-bit values leave out the top byte because At() masks
            // it off.
            ink = b.bpp == 16 ? 0xFFFF : 0xFFFFFF;  // A1R5G5B5 or X8R8G8B8 back buffer
            blue = b.bpp == 16 ? 0x801F : 0x0000FF;
        } else if (b.bpp == 8) {
            // In 8 bits the screen holds palette indices, so these are indices and not colours.
            // Blue only needs an index different from 0, 190 and 191.
            dwTransmit = 0;
            ink = 190;
            blue = 7;
        } else {
            dwTransmit = PalNumToRGB(0);
            ink = b.bpp == 16 ? 0xFFFF : 0xFFFFFF;
            blue = b.bpp == 16 ? 0x001F : 0x0000FF;
        }
    }

    // The 512 × 16 symbol sheet: icon 0 solid blue, everything else transparent.
    void MakeIconSheet() {
        SD& icons = ImageBank[5];
        ASSERT_TRUE(DDCreateSurface(&icons, 512, 16, 1, 0, 0, 0, 0));
        SdLock lock(&icons);
        ASSERT_NE(lock.m_lpBits, nullptr);
        // Direct3D marks transparent pixels with zero alpha, DirectDraw with the key colour. The
        // 32-bit texture therefore needs 0xFF in its alpha byte for the icon to show, which `blue`
        // lacks; the 16-bit `blue` already has its alpha bit.
        uint32_t clear = lpDTCon ? 0 : dwTransmit;
        uint32_t iconPixel = lpDTCon && nBpp == 32 ? 0xFF0000FF : blue;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 512; ++x) Put(lock, x, y, x < 16 ? iconPixel : clear);
        }
    }
    static void Put(SdLock& lock, int x, int y, uint32_t v) {
        // The index goes into a typed pointer, so the pitch is counted in pixels, not bytes.
        size_t i = size_t(x) + size_t(y) * size_t(lock.m_nPitch);
        if (lock.m_nBytes == 4)
            lock.Pixels<uint32_t>()[i] = v;
        else if (lock.m_nBytes == 2)
            lock.Pixels<uint16_t>()[i] = uint16_t(v);
        else
            lock.Pixels<uint8_t>()[i] = uint8_t(v);
    }

    static platform::PixelSurface& Screen() {
        return lpDTCon ? BackBuffer.lpDT->lpSurface->Pixels()
                       : BackBuffer.lpDDSH->lpSurface->Pixels();
    }
    static void ClearScreen() { Screen().FillAll(0); }
    static uint32_t At(int x, int y) {
        uint32_t v = Screen().PixelAt(x, y);
        // Drops the top byte, which holds no colour, so that 32-bit pixels compare equal to `ink`
        // and `blue` on both back-ends.
        return nBpp == 32 ? v & 0xFFFFFF : v;
    }
    // Columns of row y in [x0, x1) that hold the value, as a string of '#' and '.'.
    static std::string Row(int y, int x0, int x1, uint32_t value) {
        // A string rather than a count, so that a failed comparison prints the row as a picture
        // and shows where the glyph moved.
        std::string s;
        for (int x = x0; x < x1; ++x) s += At(x, y) == value ? '#' : '.';
        return s;
    }
    int CountInk(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += At(x, y) == ink;
        return n;
    }
    // Pixels that are not the black background (blended edges included).
    static int CountLit(int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += At(x, y) != 0;
        return n;
    }

    // Raw pixel values in the format of the current back buffer. SetUpColours fills them in, so
    // they mean nothing before SetUp has run.
    uint32_t ink = 0, blue = 0;
};

TEST_P(FontTest, FullWidthAndSingleByteCellsSitInTheGrid) {
    Fonts[0].DrawText(&BackBuffer, 100, 50, SjisLiteral("Ａ") + "B");
    // Ａ fills its whole cell at 100; B's cell starts at 116 and its glyph 2 pixels in.
    EXPECT_EQ(Row(50, 98, 130, ink), "..################..########....");
    EXPECT_EQ(Row(65, 98, 130, ink), "..################..########....");
    // Rows 49 and 66 lie just outside the 16-row box, which covers rows 50 to 65.
    EXPECT_EQ(Row(49, 98, 130, ink), std::string(32, '.'));
    EXPECT_EQ(Row(66, 98, 130, ink), std::string(32, '.'));
}

// A single-byte box 2 pixels into its 16-pixel cell, and an empty cell.
const std::string kB = "..########......";
const std::string kSpace(16, '.');

TEST_P(FontTest, LinesSpacesAndTheSecondColour) {
    Fonts[1].DrawText(&BackBuffer, 0, 0, "A B\n" + SjisLiteral("　") + "C");
    // Pure red in each format: 0x8000 alpha + (31 << 10) = 0xFC00 for Direct3D, 31 << 11 = 0xF800
    // for 16-bit DirectDraw, and the palette index in 8 bits.
    uint32_t red = nBpp == 8 ? 191 : nBpp == 32 ? 0xFF0000 : lpDTCon ? 0xFC00 : 0xF800;
    EXPECT_EQ(Row(0, 0, 48, red), kB + kSpace + kB);
    EXPECT_EQ(Row(16, 0, 48, red), kSpace + kB + kSpace);
    EXPECT_EQ(CountInk(0, 0, 640, 480), 0);
}

TEST_P(FontTest, LetterIconsAndTheFullWidthLetter) {
    Fonts[0].DrawText(&BackBuffer, 0, 0, "a" + SjisLiteral("ａ") + "Z");
    // Only the single-byte "a" turns into icon 0, the one non-transparent cell of the sheet; the
    // full-width one keeps its glyph.
    EXPECT_EQ(Row(3, 0, 48, blue), "################................................");
    EXPECT_EQ(Row(3, 0, 48, ink), "................################..########......");
    // Without icons the letter is a letter.
    Fonts[0].m_bIcon = 0;
    ClearScreen();
    Fonts[0].DrawText(&BackBuffer, 0, 0, "a");
    EXPECT_EQ(Row(3, 0, 16, ink), "..########......");
}

TEST_P(FontTest, MeasuresBlocksAndLines) {
    struct Case {
        int font;
        std::string text;
        int w, h;
    };
    // The width is that of the longest line: "CDE" is 3 × 16 = 48. A trailing newline counts as
    // one more line, so two characters and "\n" measure 32 high.
    const Case cases[] = {
        {0, "AB\nCDE", 48, 32},
        {0, SjisLiteral("あい") + "\n", 32, 32},
        {2, "AB", 64, 32},
        {0, std::string("AB\0CDEF", 7), 32, 16},  // the text ends at its NUL
    };
    for (const Case& c : cases) {
        int w = 0, h = 0;
        Fonts[c.font].MeasureText(c.text, &w, &h);
        EXPECT_EQ(w, c.w) << c.text;
        EXPECT_EQ(h, c.h) << c.text;
    }
    EXPECT_EQ(LineLength("abc\ndef"), 3);
    EXPECT_EQ(LineLength("abcdef"), 6);
}

TEST_P(FontTest, LargeFontCellsAndCentring) {
    Fonts[2].DrawText(&BackBuffer, 0, 0, SjisLiteral("あ") + "A");
    // 30 × 30 box in a 32 × 32 cell; the single byte 15 wide at (32 + 4, 32 / 16 - 1).
    EXPECT_EQ(At(29, 29), ink);
    EXPECT_NE(At(30, 0), ink);
    EXPECT_EQ(Row(1, 32, 64, ink), "....###############.............");
    // Column 40 is inside the glyph's columns 36 to 50, so a blank pixel here shows that the glyph
    // starts at row 1.
    EXPECT_NE(At(40, 0), ink);
    ClearScreen();
    Fonts[2].m_bCentering = 1;
    Fonts[2].DrawText(&BackBuffer, 0, 0, "A");
    // Centred: x = 16 - 7, y = 16 - 15.
    EXPECT_EQ(Row(1, 0, 32, ink), ".........###############........");
    EXPECT_NE(At(12, 0), ink);
}

TEST_P(FontTest, LongLinesAreDrawnAndFormattedTextIsBounded) {
    std::string line(2000, 'A');
    int w = 0, h = 0;
    Fonts[0].MeasureText(line, &w, &h);
    EXPECT_EQ(w, 32000);
    // Starting at -31840 puts cell 1990 at x = 0. The last ten cells fill 160 columns, and the 16
    // after them must be empty.
    Fonts[0].DrawText(&BackBuffer, -16 * 1990, 0, line);
    EXPECT_EQ(Row(0, 0, 176, ink),
              "..########......"
              "..########......"
              "..########......"
              "..########......"
              "..########......"
              "..########......"
              "..########......"
              "..########......"
              "..########......"
              "..########......"
              "................");
    // 2 + 200 × 2 bytes formatted: cut to 254, since byte 255 would split a character.
    ClearScreen();
    std::string wide;
    for (int i = 0; i < 200; ++i) wide += SjisLiteral("あ");
    // 254 bytes are "AA" plus 126 full-width characters, 128 cells in all. Starting 125 cells to
    // the left leaves the last three visible: 48 columns of ink, then nothing.
    Fonts[0].DrawTextF(&BackBuffer, -16 * 125, 0, "AA%s", wide.c_str());
    EXPECT_EQ(Row(0, 0, 64, ink),
              "################################################................");
}

TEST_P(FontTest, RealFontPutsItsPixelsInTheCell) {
    // The fonts are released and created again around the renderer change, so that no glyph drawn
    // as a box is left in a cache.
    for (Font& f : Fonts) f.Release();
    platform::SetGlyphRenderer(nullptr);
    ASSERT_NE(platform::FreeTypeGlyphRenderer::Create(), nullptr);
    FontDesc descs[kFontCount] = {FontDescs[0], FontDescs[1], FontDescs[2]};
    descs[0].nUseCache = descs[1].nUseCache = lpDTCon ? 0 : 1;
    CreateFonts(Fonts, descs, kFontCount);
    Fonts[0].DrawText(&BackBuffer, 32, 32, SjisLiteral("あ") + "A");
    // The exact shape depends on the font, so these are only low limits out of 256 pixels per
    // cell. The next comparison of totals shows that nothing is drawn outside the two cells.
    EXPECT_GT(CountLit(32, 32, 48, 48), 16);
    EXPECT_GT(CountLit(48, 32, 64, 48), 8);
    EXPECT_EQ(CountLit(0, 0, 640, 480), CountLit(32, 32, 64, 48));
    // Only the font colour and the background: no edge pixel mixes with the key.
    for (int y = 32; y < 48; ++y) {
        for (int x = 32; x < 64; ++x) {
            // Direct3D is left out because its glyph edges may be blended with the background.
            if (!lpDTCon) EXPECT_TRUE(At(x, y) == ink || At(x, y) == 0) << x << "," << y;
        }
    }
}

TEST_P(FontTest, ProportionalTextHasNoGridAndNoCaches) {
    Font f;
    f.Create("", 0, 16, 0, 16, 190, nullptr, 1, 189, &ImageBank[5], 1);
    EXPECT_EQ(f.m_lpFastFont_Half, nullptr);  // no caches without a pitch
    int w = 0, h = 0;
    f.MeasureText("AB\n\n" + SjisLiteral("あ"), &w, &h);
    // Without a pitch each character takes its glyph's own width, so "AB" is 8 + 8, as wide as the
    // one full-width character.
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 16 + 20 + 16);  // an empty line adds 20
    f.DrawText(&BackBuffer, 0, 0, "Ab\n\n" + SjisLiteral("あ"));
    EXPECT_EQ(Row(0, 0, 20, ink), "################....");  // no icons, no cell offsets
    // Drawing and measuring treat the empty line differently: the last line already covers row 32,
    // although the measured height counts 36 rows before it.
    EXPECT_EQ(Row(32, 0, 20, ink), "################....");
    // This font is not in Fonts, so TearDown would not release it before the device goes.
    f.Release();
}

TEST_P(FontTest, CacheSheetsComeBackAfterLoss) {
    Font& f = Fonts[1];
    f.Release();
    // Created anew with caching on, because SetUp turns it off under Direct3D and both back-ends
    // need sheets to lose here.
    f.Create("", 0, 16, 16, 16, 190, nullptr, 1, 189, nullptr, 1);
    ASSERT_NE(f.m_lpFastFont_FullAdd, nullptr);
    // This kanji is not among the pre-filled characters, so drawing it adds it to the sheet before
    // the loss.
    f.DrawText(&BackBuffer, 0, 0, "\x88\x9F");
    EXPECT_EQ(CountInk(0, 0, 16, 16), 256);
    if (lpDTCon) {
        DDEndScene();  // the frame was presented when the loss showed
        lpDevice->SimulateDeviceLost();
        lpDevice->SimulateDeviceResettable();
        ASSERT_EQ(DDRestoreSurface(), 1);
    } else {
        PrimarySD.lpDDSH->lpSurface->SimulateLost();
        f.m_lpFastFont_Half->m_Sheet.lpDDSH->lpSurface->SimulateLost();
        f.m_lpFastFont_FullAdd->m_Sheet.lpDDSH->lpSurface->SimulateLost();
        ASSERT_TRUE(DDRestore());
    }
    ClearScreen();
    f.DrawText(&BackBuffer, 0, 0, "A\x88\x9F" + SjisLiteral("あ"));
    // A single byte is 8 × 16 = 128 pixels and a full-width character 256. The text mixes the
    // kanji cached before the loss with characters not yet drawn.
    EXPECT_EQ(CountInk(0, 0, 48, 16), 128 + 256 + 256);
}

INSTANTIATE_TEST_SUITE_P(Backends, FontTest,
                         ::testing::Values(Backend{true, 32}, Backend{true, 16}, Backend{false, 32},
                                           Backend{false, 16}, Backend{false, 8}),
                         BackendName);

// The glyph caches of the 2-D back-end.
class GlyphCacheTest : public FontTest {};

// Reads through lpDDSH, so it works for DirectDraw sheets only. It masks like At(), so the results
// compare with `ink`.
uint32_t SheetAt(FastFont& cache, int x, int y) {
    uint32_t v = cache.m_Sheet.lpDDSH->lpSurface->Pixels().PixelAt(x, y);
    return nBpp == 32 ? v & 0xFFFFFF : v;
}

TEST_P(GlyphCacheTest, SingleByteSheetHasEveryCodeInItsOwnCell) {
    FastFont& half = *Fonts[0].m_lpFastFont_Half;
    struct Case {
        int code;
        bool drawn;
    };
    // Lead bytes alone are no characters, and nothing pairs across cells.
    const Case cases[] = {{0x0F, false}, {0x20, false}, {0x41, true},  {0x7E, true},
                          {0x81, false}, {0x9F, false}, {0xA1, true},  {0xB1, true},
                          {0xDF, true},  {0xE0, false}, {0xFC, false}, {0xFD, true}};
    for (const Case& c : cases) {
        // The sheet is a 16 × 16 table of 16-pixel cells: 0x41 is column 1, row 4, so its cell
        // starts at (16, 64).
        int x = (c.code % 16) * 16, y = (c.code / 16) * 16;
        // The box covers columns 2 to 9 of the cell. Two opposite corners must be inked and the
        // columns on either side blank, which also catches a glyph spilling over from a neighbour.
        EXPECT_EQ(SheetAt(half, x + 2, y) == ink, c.drawn) << std::hex << c.code;
        EXPECT_EQ(SheetAt(half, x + 9, y + 15) == ink, c.drawn) << std::hex << c.code;
        EXPECT_NE(SheetAt(half, x + 1, y), ink) << std::hex << c.code;
        EXPECT_NE(SheetAt(half, x + 10, y), ink) << std::hex << c.code;
    }
    // 0xB1 is cell (1, 11), and drawn from it.
    EXPECT_EQ(SheetAt(half, 16 + 2, 176), ink);
    {
        SdLock lock(&half.m_Sheet);
        // Recolours one column of the glyph in the sheet only. If that column appears on the
        // screen, the text was copied from the sheet and not rendered again.
        for (int y = 0; y < 16; ++y) Put(lock, 16 + 2, 176 + y, blue);
    }
    Fonts[0].DrawText(&BackBuffer, 0, 0, "\xB1");
    EXPECT_EQ(Row(5, 0, 16, blue), "..#.............");
    EXPECT_EQ(Row(5, 0, 16, ink), "...#######......");
}

TEST_P(GlyphCacheTest, FullWidthCacheFillsUpThenDrawsDirectly) {
    FastFont& full = *Fonts[0].m_lpFastFont_FullAdd;
    // 960 cells are 32 columns by 30 rows of 16 pixels, so the last one starts at (31 × 16, 29 ×
    // 16).
    EXPECT_EQ(full.m_nCapacity, 960);
    EXPECT_EQ(full.m_nUsed, 256);
    EXPECT_EQ(std::string(full.m_Glyphs[0].szChar), SjisLiteral("０"));
    EXPECT_EQ(std::string(full.m_Glyphs[255].szChar), SjisLiteral("："));
    // Kanji from 0x889F on are not pre-filled: 704 of them fill the cache.
    std::vector<std::string> kanji;
    for (int lead = 0x88; kanji.size() < 706; ++lead) {
        for (int trail = lead == 0x88 ? 0x9F : 0x40; trail <= 0xFC && kanji.size() < 706; ++trail) {
            // 0x7F is never the second byte of a Shift-JIS character.
            if (trail != 0x7F) kanji.push_back(std::string{char(lead), char(trail)});
        }
    }
    // Every call adds one glyph: 256 + 704 = 960. They all land on the same spot, since only the
    // cache matters here.
    for (size_t i = 0; i < 704; ++i) Fonts[0].DrawText(&BackBuffer, 0, 0, kanji[i]);
    EXPECT_EQ(full.m_nUsed, 960);
    const FastFontGlyph& last = full.m_Glyphs.back();
    EXPECT_EQ(std::string(last.szChar), kanji[703]);
    EXPECT_EQ(last.nX, 31 * 16);
    EXPECT_EQ(last.nY, 29 * 16);
    EXPECT_EQ(SheetAt(full, last.nX + 15, last.nY + 15), ink);
    // The second pass shows that a character without a cell can be drawn repeatedly, and that it
    // neither takes a cell nor pushes out the cached one beside it.
    for (int pass = 0; pass < 2; ++pass) {
        ClearScreen();
        Fonts[0].DrawText(&BackBuffer, 16, 16, kanji[704] + kanji[703]);
        EXPECT_EQ(CountInk(16, 16, 48, 32), 512) << pass;
        EXPECT_EQ(full.m_nUsed, 960);
        EXPECT_EQ(full.m_Glyphs.size(), 960u);
    }
}

TEST_P(GlyphCacheTest, RerenderRefillsLostSheets) {
    FastFont& half = *Fonts[0].m_lpFastFont_Half;
    FastFont& full = *Fonts[0].m_lpFastFont_FullAdd;
    Fonts[0].DrawText(&BackBuffer, 0, 0, "\x88\x9F");
    for (FastFont* cache : {&half, &full}) {
        cache->m_Sheet.lpDDSH->lpSurface->SimulateLost();
    }
    // The font's work surface is lost as well, so Rerender has to bring it back along with both
    // sheets.
    Fonts[0].Work.lpDDSH->lpSurface->SimulateLost();
    Fonts[0].Rerender();
    EXPECT_EQ(Fonts[0].Work.lpDDSH->lpSurface->IsLost(), platform::kGfxOk);
    EXPECT_EQ(SheetAt(half, 0x41 % 16 * 16 + 2, 0x41 / 16 * 16), ink);
    // Index 256 is the first glyph after the 256 pre-filled ones, the kanji drawn above. It must
    // reappear in the cell recorded for it.
    const FastFontGlyph& added = full.m_Glyphs[256];
    EXPECT_EQ(SheetAt(full, added.nX, added.nY), ink);
    ClearScreen();
    Fonts[0].DrawText(&BackBuffer, 0, 0, "A\x88\x9F");
    EXPECT_EQ(CountInk(0, 0, 32, 16), 128 + 256);
}

// DirectDraw only: SetUp gives fonts 0 and 1 no caches under Direct3D, and these tests dereference
// them unchecked.
INSTANTIATE_TEST_SUITE_P(Backends, GlyphCacheTest,
                         ::testing::Values(Backend{false, 32}, Backend{false, 16},
                                           Backend{false, 8}),
                         BackendName);

}  // namespace
