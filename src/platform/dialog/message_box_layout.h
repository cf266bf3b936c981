#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/dialog/dialog_font.h"
#include "platform/dialog/dialog_state.h"

namespace platform {

// The buttons of a box type (its low four bits) in the Windows order, with
// the Japanese Windows captions (UTF-8); an unknown type has OK alone.
struct BoxButton {
    int id;
    const char* label;
};
std::vector<BoxButton> BoxButtonsOf(uint32_t type);
// Index of the default button: MB_DEFBUTTON2 or 3 when the box has that many, else 0.
size_t BoxDefaultIndex(uint32_t type, size_t buttons);
// What Escape (and the close box) answers: Cancel where the box has it, OK
// in a box of OK alone, nothing (Escape is ignored and the close box greyed)
// in the Yes/No and Abort/Retry/Ignore boxes.
std::optional<int> BoxEscapeAnswer(uint32_t type);
BoxIcon BoxIconOf(uint32_t type);

// Placement of a box's parts, in client pixels, as the Windows box lays them
// out: the icon at the top left, the text beside it broken at
// `maxTextWidth` (vertically centred on the icon when shorter), the buttons
// in a row under both, centred, 75 × 23 at least, 6 apart; 12 pixels of margin.
constexpr int kBoxMargin = 12;
constexpr int kBoxIconSize = 32;
constexpr int kBoxButtonWidth = 75;
constexpr int kBoxButtonHeight = 23;
constexpr int kBoxButtonGap = 6;
constexpr int kBoxTextToButtons = 16;

// The box as a dialog, its focus on the default button. `desktopWidth` sets
// the widest text: three quarters of the desktop.
DialogState BuildMessageBox(std::string_view sjisText, std::string_view sjisCaption, uint32_t type,
                            int desktopWidth, const DialogFont& font);

}  // namespace platform
