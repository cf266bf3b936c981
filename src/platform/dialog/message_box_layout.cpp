/*
 * Decodes a message-box type into buttons, default, Escape answer and icon, and lays a box out
 * from them. BuildMessageBox works from the text outwards: the wrapped text and the icon fix where
 * the button row starts, the widest of text, row and caption fixes the client width, and only then
 * can the buttons be centred and the close box placed. Text and caption come in as Shift-JIS,
 * while button labels are UTF-8 and are converted before they are measured.
 */
#include "platform/dialog/message_box_layout.h"

#include <algorithm>

#include "platform/dialog/dialog_frame.h"
#include "platform/dialog/text_wrap.h"
#include "platform/text_codec.h"

namespace platform {

namespace {

constexpr int kIdOk = 1, kIdCancel = 2, kIdAbort = 3, kIdRetry = 4, kIdIgnore = 5, kIdYes = 6,
              kIdNo = 7;

// The letter in a caption's trailing "(Y)".
char MnemonicOf(std::string_view label) {
    // Bytes are counted from the end, where "(Y)" is plain ASCII, so the UTF-8 before it doesn't
    // matter; "OK" and "キャンセル" give 0.
    if (label.size() >= 3 && label.back() == ')' && label[label.size() - 3] == '(') {
        const char c = label[label.size() - 2];
        if (c >= 'A' && c <= 'Z') return c;
    }
    return 0;
}

}  // namespace

std::vector<BoxButton> BoxButtonsOf(uint32_t type) {
    switch (type & 0x0F) {
        case 1:
            return {{kIdOk, "OK"}, {kIdCancel, "キャンセル"}};
        case 2:
            return {{kIdAbort, "中止(A)"}, {kIdRetry, "再試行(R)"}, {kIdIgnore, "無視(I)"}};
        case 3:
            return {{kIdYes, "はい(Y)"}, {kIdNo, "いいえ(N)"}, {kIdCancel, "キャンセル"}};
        case 4:
            return {{kIdYes, "はい(Y)"}, {kIdNo, "いいえ(N)"}};
        case 5:
            return {{kIdRetry, "再試行(R)"}, {kIdCancel, "キャンセル"}};
        default:
            return {{kIdOk, "OK"}};
    }
}

size_t BoxDefaultIndex(uint32_t type, size_t buttons) {
    // The 0x0200 bit is looked at first, so 0x0300 gives 2 as well. Type 0x0204 has two buttons,
    // so its index 2 falls back to 0.
    const size_t index = (type & 0x0200) ? 2 : (type & 0x0100) ? 1 : 0;
    return index < buttons ? index : 0;
}

std::optional<int> BoxEscapeAnswer(uint32_t type) {
    const std::vector<BoxButton> buttons = BoxButtonsOf(type);
    for (const BoxButton& b : buttons) {
        if (b.id == kIdCancel) return kIdCancel;
    }
    // OK alone answers 1 here, while DialogState sends 2 for Escape and the close box, so the two
    // numbers differ for such a box.
    if (buttons.size() == 1) return buttons[0].id;
    return std::nullopt;
}

BoxIcon BoxIconOf(uint32_t type) {
    switch (type & 0xF0) {
        case 0x10:
            return BoxIcon::kError;
        case 0x20:
            return BoxIcon::kQuestion;
        case 0x30:
            return BoxIcon::kWarning;
        case 0x40:
            return BoxIcon::kInformation;
        default:
            return BoxIcon::kNone;
    }
}

DialogState BuildMessageBox(std::string_view sjisText, std::string_view sjisCaption, uint32_t type,
                            int desktopWidth, const DialogFont& font) {
    DialogState box;
    box.caption = std::string(sjisCaption);
    auto width = [&](std::string_view s) { return font.Width(s); };

    const BoxIcon icon = BoxIconOf(type);
    const int textLeft = kBoxMargin + (icon != BoxIcon::kNone ? kBoxIconSize + kBoxMargin : 0);
    // On a desktop 640 wide with an icon, textLeft is 56 and the text may take 480 - 56 - 12 =
    // 412; the floor of 64 keeps a tiny desktop from giving a zero or negative width.
    const int maxTextWidth = std::max(64, desktopWidth * 3 / 4 - textLeft - kBoxMargin);
    DialogControl text;
    text.kind = ControlKind::kStatic;
    text.text = std::string(sjisText);
    text.lines = WrapText(sjisText, maxTextWidth, width);
    int textWidth = 0;
    for (const std::string& line : text.lines) textWidth = std::max(textWidth, width(line));
    const int textHeight = int(text.lines.size()) * font.height;
    int textTop = kBoxMargin;
    int contentBottom = kBoxMargin + textHeight;
    if (icon != BoxIcon::kNone) {
        if (textHeight < kBoxIconSize) textTop += (kBoxIconSize - textHeight) / 2;
        contentBottom = std::max(kBoxMargin + kBoxIconSize, textTop + textHeight);
    }
    text.rect = {textLeft, textTop, textLeft + textWidth, textTop + textHeight};

    const std::vector<BoxButton> specs = BoxButtonsOf(type);
    const size_t defaultIndex = BoxDefaultIndex(type, specs.size());
    std::vector<DialogControl> buttons;
    int buttonWidth = kBoxButtonWidth;
    for (const BoxButton& spec : specs) {
        DialogControl b;
        b.id = spec.id;
        b.kind =
            buttons.size() == defaultIndex ? ControlKind::kDefPushButton : ControlKind::kPushButton;
        b.text = Utf8ToSjis(spec.label);
        b.group = 1;
        b.mnemonic = MnemonicOf(spec.label);
        // The buttons share the widest one's width, so their rectangles wait until every label is
        // measured.
        buttonWidth = std::max(buttonWidth, width(b.text) + 16);
        buttons.push_back(std::move(b));
    }
    const int count = int(buttons.size());
    const int rowWidth = count * buttonWidth + (count - 1) * kBoxButtonGap;
    // Room for the caption's text and its close button.
    const int captionWidth = width(box.caption) + 2 * 4 + 24;
    box.clientWidth =
        std::max({textLeft + textWidth + kBoxMargin, rowWidth + 2 * kBoxMargin, captionWidth});
    const int buttonTop = contentBottom + kBoxTextToButtons;
    box.clientHeight = buttonTop + kBoxButtonHeight + kBoxMargin;
    // Two buttons of 75 make a row of 156; in a client 200 wide it starts at 22 and the second
    // button at 103.
    int x = (box.clientWidth - rowWidth) / 2;
    for (DialogControl& b : buttons) {
        b.rect = {x, buttonTop, x + buttonWidth, buttonTop + kBoxButtonHeight};
        x += buttonWidth + kBoxButtonGap;
    }

    if (icon != BoxIcon::kNone) {
        DialogControl i;
        i.kind = ControlKind::kIcon;
        i.icon = icon;
        i.rect = {kBoxMargin, kBoxMargin, kBoxMargin + kBoxIconSize, kBoxMargin + kBoxIconSize};
        box.controls.push_back(i);
    }
    box.controls.push_back(std::move(text));
    for (DialogControl& b : buttons) box.controls.push_back(std::move(b));
    DialogControl close;
    close.kind = ControlKind::kCloseBox;
    close.rect = DialogCloseBoxRect(box.clientWidth);
    // When disabled it can't be hit, and HasCloseBox answers false, so a close request sends
    // nothing either.
    close.enabled = BoxEscapeAnswer(type).has_value();
    box.controls.push_back(close);
    // Comes after the pushes, since the focus is an index into the finished list.
    box.FocusId(specs[defaultIndex].id);
    return box;
}

}  // namespace platform
