/*
 * Follows a DialogTemplate in dialog units to a DialogState in pixels: the font gives the base
 * units, these scale each rectangle, and BuildDialog does this for the window and its items and
 * breaks static text into lines.
 */
#include "platform/dialog/dialog_template.h"

#include <gtest/gtest.h>

#include "platform/glyph/fixed_box_glyph_renderer.h"

namespace {

TEST(DialogUnits, ConvertAsWindowsMulDiv) {
    struct Case {
        int x, y, w, h;
        platform::DialogBaseUnits units;
        platform::Rect pixels;
    };
    // x and w scale by units.x / 4, y and h by units.y / 8. Position and size are rounded
    // separately and then added: in the first case 157.5 becomes 158 and 37.5 becomes 38, so
    // bottom is 196, not 195.
    const Case cases[] = {
        {80, 105, 50, 25, {6, 12}, {120, 158, 195, 196}},  // 157.5 and 37.5 round up
        {80, 140, 50, 18, {6, 12}, {120, 210, 195, 237}},
        {0, 0, 222, 171, {6, 12}, {0, 0, 333, 257}},
        {80, 105, 50, 25, {7, 12}, {140, 158, 228, 196}},  // 87.5 rounds up
        {3, 5, 1, 1, {7, 13}, {5, 8, 7, 10}},
    };
    for (const Case& c : cases) {
        const platform::Rect r = platform::DialogUnitsToPixels(c.x, c.y, c.w, c.h, c.units);
        EXPECT_EQ(r.left, c.pixels.left);
        EXPECT_EQ(r.top, c.pixels.top);
        EXPECT_EQ(r.right, c.pixels.right);
        EXPECT_EQ(r.bottom, c.pixels.bottom);
    }
}

TEST(DialogUnits, BaseUnitsAreTheLettersAverageWidthAndTheCellHeight) {
    platform::FixedBoxGlyphRenderer boxes;
    const platform::DialogBaseUnits units = platform::BaseUnitsOf({&boxes, 12});
    EXPECT_EQ(units.x, 6);
    EXPECT_EQ(units.y, 12);
    EXPECT_EQ(platform::BaseUnitsOf({&boxes, 16}).x, 8);
}

TEST(DialogTemplate, BuildsControlsInPixelsWithStaticTextBroken) {
    platform::FixedBoxGlyphRenderer boxes;
    platform::DialogTemplate t;
    t.sjisCaption = "cap";
    t.width = 100;
    t.height = 50;
    t.items = {
        {-1, platform::ControlKind::kStatic, "aaaa bbbb", 4, 8, 20, 16},  // 30 pixels wide
        {7, platform::ControlKind::kPushButton, "x", 10, 30, 40, 14},
    };
    const platform::DialogState d = platform::BuildDialog(t, {&boxes, 12});
    EXPECT_EQ(d.caption, "cap");
    EXPECT_EQ(d.clientWidth, 150);
    EXPECT_EQ(d.clientHeight, 75);
    ASSERT_EQ(d.controls.size(), 2u);
    EXPECT_EQ(d.controls[0].rect.left, 6);
    EXPECT_EQ(d.controls[0].rect.top, 12);
    // Nine 6-pixel characters need 54 pixels but the item has 30, so the text breaks at the space,
    // which belongs to neither line.
    EXPECT_EQ(d.controls[0].lines, (std::vector<std::string>{"aaaa", "bbbb"}));
    EXPECT_EQ(d.Focused(), &d.controls[1]);  // the first tab stop
}

}  // namespace
