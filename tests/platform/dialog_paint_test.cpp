#include "platform/dialog/dialog_paint.h"

#include <gtest/gtest.h>

#include "platform/dialog/dialog_frame.h"
#include "platform/dialog/dialog_template.h"
#include "platform/glyph/fixed_box_glyph_renderer.h"

namespace {

using platform::ControlKind;
using platform::DialogState;
using platform::PixelSurface;

class DialogPaint : public ::testing::Test {
protected:
    platform::FixedBoxGlyphRenderer boxes_;
    platform::DialogFont font_{&boxes_, 12};

    // Client pixel (x, y) of the painted window.
    static uint32_t At(const PixelSurface& s, int x, int y) {
        return s.PixelAt(x + platform::kDialogClientX, y + platform::kDialogClientY);
    }

    DialogState Sample() {
        platform::DialogTemplate t;
        t.sjisCaption = "A";
        t.width = 160;
        t.height = 100;
        t.items = {
            {1, ControlKind::kDefPushButton, "OK", 10, 60, 50, 14},
            {2, ControlKind::kPushButton, "No", 80, 60, 50, 14},
            {3, ControlKind::kCheckBox, "c", 10, 10, 60, 10},
            {4, ControlKind::kRadioButton, "r", 10, 30, 60, 10, 1},
        };
        return platform::BuildDialog(t, font_);
    }
};

TEST_F(DialogPaint, DrawsTheFrameAndTheActiveCaption) {
    const DialogState d = Sample();
    PixelSurface out;
    PaintDialog(d, font_, out);
    ASSERT_EQ(out.Width(), 240 + 6);
    ASSERT_EQ(out.Height(), 150 + 6 + 19);
    EXPECT_EQ(out.PixelAt(0, 0), platform::kDialogFace);
    EXPECT_EQ(out.PixelAt(1, 1), platform::kDialogHighlight);
    EXPECT_EQ(out.PixelAt(out.Width() - 1, out.Height() - 1), platform::kDialogDarkShadow);
    EXPECT_EQ(out.PixelAt(out.Width() - 2, out.Height() - 2), platform::kDialogShadow);
    // The caption's gradient from end to end, under the text.
    EXPECT_EQ(out.PixelAt(3, 20), platform::kCaptionLeft);
    EXPECT_EQ(out.PixelAt(out.Width() - 4, 20), platform::kCaptionRight);
    // Its text in white (a fixed box glyph, drawn bold), the line under it in the face colour.
    EXPECT_EQ(out.PixelAt(7, 10), platform::kDialogHighlight);
    EXPECT_EQ(out.PixelAt(20, 21), platform::kDialogFace);
    EXPECT_EQ(At(out, 200, 5), platform::kDialogFace);
}

TEST_F(DialogPaint, DrawsTheDefaultButtonTheFocusAndTheMarks) {
    DialogState d = Sample();
    d.Find(3)->checked = true;
    PixelSurface out;
    PaintDialog(d, font_, out);
    // Buttons at (15, 90) and (120, 90), 75 × 21. The default has a black outline
    // and the focus mark 4 pixels in; the other is raised (white top left).
    EXPECT_EQ(At(out, 15, 90), platform::kDialogText);
    EXPECT_EQ(At(out, 16, 91), platform::kDialogHighlight);
    EXPECT_EQ(At(out, 19, 94), platform::kDialogText);
    EXPECT_EQ(At(out, 20, 94), platform::kDialogFace);
    EXPECT_EQ(At(out, 21, 94), platform::kDialogText);
    EXPECT_EQ(At(out, 120, 90), platform::kDialogHighlight);
    EXPECT_EQ(At(out, 124, 94), platform::kDialogFace);
    // The check box's mark (checked) and the empty well of the radio button.
    const int checkTop = 15 + (15 - 13) / 2;
    EXPECT_EQ(At(out, 15 + 3, checkTop + 3 + 2), platform::kDialogText);
    EXPECT_EQ(At(out, 15 + 2, checkTop + 2), platform::kDialogHighlight);
    const int radioTop = 45 + (15 - 12) / 2;
    EXPECT_EQ(At(out, 15 + 5, radioTop + 5), platform::kDialogHighlight);

    // Tab to the other button: it takes the default look and the focus mark.
    d.Handle({platform::DialogEvent::kKeyDown, platform::DialogKey::kTab});
    d.Find(4)->checked = true;
    PaintDialog(d, font_, out);
    EXPECT_EQ(At(out, 15, 90), platform::kDialogHighlight);
    EXPECT_EQ(At(out, 120, 90), platform::kDialogText);
    EXPECT_EQ(At(out, 124, 94), platform::kDialogText);
    EXPECT_EQ(At(out, 15 + 5, radioTop + 5), platform::kDialogText);  // the dot
}

TEST_F(DialogPaint, APushedButtonIsDrawnInWithItsTextMoved) {
    DialogState d = Sample();
    PixelSurface up, down;
    PaintDialog(d, font_, up);
    d.Handle({platform::DialogEvent::kMouseDown, platform::DialogKey::kOther, false, 0, 130, 95});
    PaintDialog(d, font_, down);
    EXPECT_EQ(At(down, 121, 91), platform::kDialogShadow);
    // "No": two 6-pixel boxes centred in 75 × 21, one pixel right and down when pushed.
    const int textLeft = 120 + (75 - 12) / 2, textTop = 90 + (21 - 12) / 2;
    EXPECT_EQ(At(up, textLeft, textTop), platform::kDialogText);
    EXPECT_EQ(At(down, textLeft, textTop), platform::kDialogFace);
    EXPECT_EQ(At(down, textLeft + 1, textTop + 1), platform::kDialogText);
}

TEST_F(DialogPaint, DrawsEachIconInItsColours) {
    struct Case {
        platform::BoxIcon icon;
        uint32_t centre;  // the pixel right of the sign's stroke, or the stroke
        int x, y;
    };
    const Case cases[] = {
        {platform::BoxIcon::kError, 0xFFFFFFFF, 16, 16},       // the white cross
        {platform::BoxIcon::kError, 0xFFE02020, 16, 4},        // red round it
        {platform::BoxIcon::kWarning, 0xFFFFE000, 5, 27},      // yellow triangle
        {platform::BoxIcon::kInformation, 0xFF2060E0, 6, 16},  // blue disc
        {platform::BoxIcon::kQuestion, 0xFF2060E0, 26, 16},
        {platform::BoxIcon::kNone, platform::kDialogFace, 16, 16},
    };
    for (const Case& c : cases) {
        PixelSurface out(40, 40, platform::PixelFormat::kX8R8G8B8);
        out.FillAll(platform::kDialogFace);
        platform::PaintBoxIcon(out, 4, 4, c.icon, font_);
        EXPECT_EQ(out.PixelAt(4 + c.x, 4 + c.y), c.centre) << int(c.icon);
        EXPECT_EQ(out.PixelAt(1, 1), platform::kDialogFace);
    }
}

}  // namespace
