#include "platform/glyph/glyph_renderer.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/glyph/fixed_box_glyph_renderer.h"
#include "platform/glyph/freetype_glyph_renderer.h"

namespace {

using platform::FixedBoxGlyphRenderer;
using platform::FreeTypeGlyphRenderer;
using platform::GlyphImage;
using platform::GlyphMode;

struct BoxCase {
    std::string sjis;
    int width, height, advance;
};

TEST(FixedBoxGlyphRenderer, DrawsBoxesOfTheCharacterWidth) {
    FixedBoxGlyphRenderer boxes;
    const BoxCase cases[] = {
        {"A", 8, 16, 8},               // single byte: half the height wide
        {"\xB1", 8, 16, 8},            // half-width katakana is one byte
        {"\x82\xA0", 16, 16, 16},      // two-byte character: a full square
        {"\x82\xA0rest", 16, 16, 16},  // only the first character counts
        {" ", 0, 0, 8},                // spaces advance and draw nothing
        {"\x81\x40", 0, 0, 16},        // the full-width space
        {"\n", 0, 0, 8},               // control codes draw nothing
        {"\x82", 0, 0, 0},             // a lone lead byte is no character
    };
    for (const BoxCase& c : cases) {
        const GlyphImage& g = boxes.Render(c.sjis, 16, GlyphMode::kMonochrome);
        EXPECT_EQ(g.width, c.width) << c.sjis;
        EXPECT_EQ(g.height, c.height) << c.sjis;
        EXPECT_EQ(g.advance, c.advance) << c.sjis;
        EXPECT_EQ(g.left, 0);
        EXPECT_EQ(g.top, 0);
        for (uint8_t v : g.coverage) EXPECT_EQ(v, 255);
    }
}

TEST(FixedBoxGlyphRenderer, MeasuresLinesAndKeepsRenderedGlyphs) {
    FixedBoxGlyphRenderer boxes;
    platform::TextExtent e = boxes.Measure("AB\x82\xA0 ", 16);
    EXPECT_EQ(e.width, 8 + 8 + 16 + 8);
    EXPECT_EQ(e.height, 16);
    EXPECT_EQ(boxes.Measure("", 30).height, 30);
    const GlyphImage* first = &boxes.Render("A", 16, GlyphMode::kCoverage);
    boxes.Render("B", 30, GlyphMode::kCoverage);
    EXPECT_EQ(first, &boxes.Render("A", 16, GlyphMode::kCoverage));
    EXPECT_EQ(boxes.Render("A", 0, GlyphMode::kCoverage).advance, 0);
}

class RealFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        renderer_ = FreeTypeGlyphRenderer::Create();
        ASSERT_NE(renderer_, nullptr) << "no Japanese font found through fontconfig";
    }
    std::unique_ptr<FreeTypeGlyphRenderer> renderer_;
};

// Pixels of a glyph as they land in a cell of `height` rows from the cell corner.
int InkInsideCell(const GlyphImage& g, int cellWidth, int height, int* outside) {
    int inside = 0;
    *outside = 0;
    for (int y = 0; y < g.height; ++y) {
        for (int x = 0; x < g.width; ++x) {
            if (g.At(x, y) == 0) continue;
            int cx = g.left + x, cy = g.top + y;
            bool in = cx >= 0 && cx < cellWidth && cy >= 0 && cy < height;
            (in ? inside : *outside) += 1;
        }
    }
    return inside;
}

TEST_F(RealFontTest, JapaneseCharactersInkTheirCell) {
    const std::string chars[] = {"\x82\xA0" /* あ */, "\x88\x9F" /* 亜 */, "\x82\x60" /* Ａ */};
    for (int height : {16, 30}) {
        for (const std::string& c : chars) {
            const GlyphImage& g = renderer_->Render(c, height, GlyphMode::kMonochrome);
            int outside = 0;
            EXPECT_GT(InkInsideCell(g, height, height, &outside), height) << height;
            EXPECT_EQ(outside, 0) << height;
            // A positive height is the whole cell (ascent + descent), so the
            // em square, and with it the full-width advance, is no larger.
            EXPECT_LE(g.advance, height);
            EXPECT_GE(g.advance, height * 8 / 10);
            for (uint8_t v : g.coverage) EXPECT_TRUE(v == 0 || v == 255);
        }
    }
}

TEST_F(RealFontTest, SingleByteAndKatakanaAreHalfWidth) {
    for (const char* c : {"A", "\xB1" /* ｱ */, "5"}) {
        const GlyphImage& g = renderer_->Render(c, 16, GlyphMode::kMonochrome);
        int outside = 0;
        EXPECT_GT(InkInsideCell(g, 8, 16, &outside), 8) << c;
        EXPECT_EQ(outside, 0) << c;
        EXPECT_EQ(g.advance, 8) << c;
    }
    EXPECT_EQ(renderer_->Measure("AB", 16).width, 16);
}

TEST_F(RealFontTest, CoverageModeGradesTheEdges) {
    const GlyphImage& g = renderer_->Render("\x82\xA0", 30, GlyphMode::kCoverage);
    bool partial = false;
    for (uint8_t v : g.coverage) partial |= v > 0 && v < 255;
    EXPECT_TRUE(partial);
}

}  // namespace
