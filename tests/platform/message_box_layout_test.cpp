/*
 * Checks how a message box type and its texts become a DialogState. The first test covers the
 * functions that read buttons, default, Escape answer and icon from the type; the fixture's tests
 * then check where BuildMessageBox puts the controls, and the last one sends keys to a finished
 * box. Expected positions are written as sums of margins, gaps and sizes, such as 12 + 32 + 12 for
 * margin, icon and gap, so a failing check shows which measure has changed.
 */
#include "platform/dialog/message_box_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dialog/dialog_frame.h"
#include "platform/glyph/fixed_box_glyph_renderer.h"
#include "platform/message_box.h"

namespace {

using platform::ControlKind;
using platform::DialogControl;
using platform::DialogState;

TEST(MessageBoxLayout, ButtonsDefaultAndEscapeOfEachType) {
    struct Case {
        uint32_t type;
        std::vector<std::string> labels;
        std::vector<int> ids;
        int defaultId;
        std::optional<int> escape;
    };
    using namespace platform;
    // Escape answers with Cancel where there is such a button and with OK in a box that has only
    // OK; the other sets have no answer. A default beyond the last button falls back to the first,
    // as MB_DEFBUTTON3 does with Yes/No, and 0x0F, which is none of the button sets, gives a plain
    // OK box.
    const Case cases[] = {
        {MB_OK, {"OK"}, {IDOK}, IDOK, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, {"OK", "キャンセル"}, {IDOK, IDCANCEL}, IDCANCEL, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3,
         {"中止(A)", "再試行(R)", "無視(I)"},
         {IDABORT, IDRETRY, IDIGNORE},
         IDIGNORE,
         std::nullopt},
        {MB_YESNOCANCEL,
         {"はい(Y)", "いいえ(N)", "キャンセル"},
         {IDYES, IDNO, IDCANCEL},
         IDYES,
         IDCANCEL},
        {MB_YESNO | MB_DEFBUTTON2, {"はい(Y)", "いいえ(N)"}, {IDYES, IDNO}, IDNO, std::nullopt},
        {MB_RETRYCANCEL | MB_ICONWARNING,
         {"再試行(R)", "キャンセル"},
         {IDRETRY, IDCANCEL},
         IDRETRY,
         IDCANCEL},
        {MB_YESNO | MB_DEFBUTTON3, {"はい(Y)", "いいえ(N)"}, {IDYES, IDNO}, IDYES, std::nullopt},
        {0x0F, {"OK"}, {IDOK}, IDOK, IDOK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        std::vector<std::string> labels;
        std::vector<int> ids;
        for (const BoxButton& b : BoxButtonsOf(c.type)) {
            labels.push_back(b.label);
            ids.push_back(b.id);
        }
        EXPECT_EQ(labels, c.labels);
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(DefaultMessageBoxButton(c.type), c.defaultId);
        EXPECT_EQ(BoxEscapeAnswer(c.type), c.escape);
    }
    EXPECT_EQ(BoxIconOf(MB_ICONERROR), BoxIcon::kError);
    // The icon is read apart from the button set, so the MB_YESNO bits must not disturb it.
    EXPECT_EQ(BoxIconOf(MB_YESNO | MB_ICONQUESTION), BoxIcon::kQuestion);
    EXPECT_EQ(BoxIconOf(MB_ICONWARNING), BoxIcon::kWarning);
    EXPECT_EQ(BoxIconOf(MB_ICONINFORMATION), BoxIcon::kInformation);
    EXPECT_EQ(BoxIconOf(MB_OK), BoxIcon::kNone);
}

class MessageBoxBuild : public ::testing::Test {
protected:
    // Single-byte characters 6 pixels wide, two-byte ones 12, lines 12 high.
    platform::FixedBoxGlyphRenderer boxes_;
    platform::DialogFont font_{&boxes_, 12};

    // Returns pointers into box.controls, in control order. They hold only while the box lives and
    // its controls are not added to or removed.
    static std::vector<const DialogControl*> Of(const DialogState& box, ControlKind kind) {
        std::vector<const DialogControl*> found;
        for (const DialogControl& c : box.controls) {
            // Asking for push buttons also finds the default one, so a row of buttons comes back
            // whole and from left to right, whichever of them is the default.
            if (c.kind == kind ||
                (kind == ControlKind::kPushButton && c.kind == ControlKind::kDefPushButton))
                found.push_back(&c);
        }
        return found;
    }
};

TEST_F(MessageBoxBuild, PlacesTextAndButtonsInRows) {
    using namespace platform;
    // The text is 3 × 6 = 18 pixels wide and the button row 2 × 75 + 6 = 156, so here the buttons
    // decide the width of the box: 156 + 24 = 180.
    const DialogState box =
        BuildMessageBox("abc", "Caption", MB_YESNO | MB_DEFBUTTON2, 1024, font_);
    EXPECT_EQ(box.caption, "Caption");
    ASSERT_EQ(Of(box, ControlKind::kStatic).size(), 1u);
    const DialogControl& text = *Of(box, ControlKind::kStatic)[0];
    EXPECT_EQ(text.lines, std::vector<std::string>{"abc"});
    EXPECT_EQ(text.rect.left, 12);
    EXPECT_EQ(text.rect.top, 12);
    const auto buttons = Of(box, ControlKind::kPushButton);
    ASSERT_EQ(buttons.size(), 2u);
    // Two 75 × 23 buttons 6 apart, centred under the text, 16 below it.
    EXPECT_EQ(box.clientWidth, 2 * 75 + 6 + 2 * 12);
    EXPECT_EQ(buttons[0]->rect.left, 12);
    EXPECT_EQ(buttons[1]->rect.left, 12 + 75 + 6);
    EXPECT_EQ(buttons[0]->rect.top, 12 + 12 + 16);
    EXPECT_EQ(buttons[0]->rect.Height(), 23);
    EXPECT_EQ(box.clientHeight, 12 + 12 + 16 + 23 + 12);
    // The letter comes from the brackets in the label, as in はい(Y).
    EXPECT_EQ(buttons[0]->mnemonic, 'Y');
    EXPECT_EQ(buttons[1]->mnemonic, 'N');
    // The default: the second, with the focus on it.
    EXPECT_EQ(buttons[1]->kind, ControlKind::kDefPushButton);
    EXPECT_EQ(box.Focused(), buttons[1]);
    // No Escape in a Yes/No box: its close box is greyed.
    ASSERT_EQ(Of(box, ControlKind::kCloseBox).size(), 1u);
    EXPECT_FALSE(Of(box, ControlKind::kCloseBox)[0]->enabled);
    EXPECT_EQ(Of(box, ControlKind::kCloseBox)[0]->rect.right, box.clientWidth - 2);
    // A box with only OK can be escaped, so its close box is live. The temporary box lasts to the
    // end of the full expression, long enough for the pointer that Of returns.
    EXPECT_TRUE(
        Of(BuildMessageBox("a", "c", MB_OK, 1024, font_), ControlKind::kCloseBox)[0]->enabled);
}

TEST_F(MessageBoxBuild, AnIconPutsTheTextBesideItCentredWhenShorter) {
    using namespace platform;
    const DialogState box = BuildMessageBox("abc", "c", MB_OK | MB_ICONERROR, 1024, font_);
    ASSERT_EQ(Of(box, ControlKind::kIcon).size(), 1u);
    EXPECT_EQ(Of(box, ControlKind::kIcon)[0]->icon, BoxIcon::kError);
    const Rect icon = Of(box, ControlKind::kIcon)[0]->rect;
    EXPECT_EQ(icon.left, 12);
    EXPECT_EQ(icon.top, 12);
    EXPECT_EQ(icon.Width(), 32);
    const Rect text = Of(box, ControlKind::kStatic)[0]->rect;
    EXPECT_EQ(text.left, 12 + 32 + 12);
    // One line of 12 beside an icon of 32 leaves 20, half of it above the text: top is 22. The
    // buttons go below the taller of the two, here the icon.
    EXPECT_EQ(text.top, 12 + (32 - 12) / 2);
    EXPECT_EQ(Of(box, ControlKind::kPushButton)[0]->rect.top, 12 + 32 + 16);
    // Five lines are taller than the icon: the text starts at the top.
    const DialogState tall = BuildMessageBox("1\n2\n3\n4\n5", "c", MB_ICONWARNING, 1024, font_);
    // Five lines make 60 pixels against the icon's 32; centring would give a negative offset and
    // push the text into the margin.
    EXPECT_EQ(Of(tall, ControlKind::kStatic)[0]->rect.top, 12);
    EXPECT_EQ(Of(tall, ControlKind::kPushButton)[0]->rect.top, 12 + 60 + 16);
}

TEST_F(MessageBoxBuild, LongTextBreaksAtThreeQuartersOfTheDesktop) {
    std::string text;
    for (int i = 0; i < 50; ++i) text += "\x82\xa0";  // 50 wide characters, 600 pixels
    // 400 × 3 / 4 = 300, less both margins: 276 pixels, 23 characters a line.
    const DialogState box = BuildMessageBox(text, "c", platform::MB_OK, 400, font_);
    const DialogControl& shown = *Of(box, ControlKind::kStatic)[0];
    ASSERT_EQ(shown.lines.size(), 3u);
    // Sizes are in bytes, two for each wide character: 23 characters make 46, and the 4 left over
    // after two full lines make 8.
    EXPECT_EQ(shown.lines[0].size(), 46u);
    EXPECT_EQ(shown.lines[2].size(), 8u);
    // The control is as wide as its longest line, and the box follows it.
    EXPECT_EQ(shown.rect.Width(), 23 * 12);
    EXPECT_EQ(box.clientWidth, 23 * 12 + 2 * 12);
    // A long caption widens the box so that it shows, with room for the close box.
    const DialogState wide =
        BuildMessageBox("a", std::string(60, 'x'), platform::MB_OK, 1024, font_);
    EXPECT_GE(wide.clientWidth, 60 * 6 + 20);
}

}  // namespace

namespace {

// Unnamed namespaces in one source file are the same namespace, so the fixture from the block
// above can be used here.
TEST_F(MessageBoxBuild, TheKeysMoveAlongTheButtonsAndPressThem) {
    using namespace platform;
    // The event type is left at its default, and the answers below rely on that being a key down.
    auto key = [](DialogKey k, char letter = 0) {
        DialogEvent e;
        e.key = k;
        e.letter = letter;
        return e;
    };
    DialogState box = BuildMessageBox("q", "c", MB_YESNOCANCEL, 1024, font_);
    EXPECT_EQ(box.Focused()->id, IDYES);
    // Unlike in a radio group, an arrow on push buttons only moves the focus and sends no command.
    EXPECT_EQ(box.Handle(key(DialogKey::kRight)), std::nullopt);
    EXPECT_EQ(box.Focused()->id, IDNO);
    // Enter leaves the focus on No, so the first Left goes to Yes and the second wraps round to
    // Cancel.
    EXPECT_EQ(box.Handle(key(DialogKey::kEnter)), IDNO);  // the focused button
    EXPECT_EQ(box.Handle(key(DialogKey::kLeft)), std::nullopt);
    EXPECT_EQ(box.Handle(key(DialogKey::kLeft)), std::nullopt);  // round to Cancel
    EXPECT_EQ(box.Focused()->id, IDCANCEL);
    // The letter presses Yes although Cancel has the focus.
    EXPECT_EQ(box.Handle(key(DialogKey::kLetter, 'Y')), IDYES);
    EXPECT_EQ(box.Handle(key(DialogKey::kEscape)), kDialogCancelCommand);
}

}  // namespace
