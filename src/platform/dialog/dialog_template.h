#pragma once

#include <string>
#include <vector>

#include "platform/dialog/dialog_font.h"
#include "platform/dialog/dialog_state.h"

namespace platform {

// A control of a dialog template, placed in dialog units.
struct DialogItem {
    int id = -1;
    ControlKind kind = ControlKind::kStatic;
    std::string sjisText;
    int x = 0, y = 0, width = 0, height = 0;
    int group = 0;  // radio buttons of one group share a number
};

// A dialog template: caption, client size in dialog units, controls in tab order.
struct DialogTemplate {
    std::string sjisCaption;
    int width = 0, height = 0;
    std::vector<DialogItem> items;
};

// The dialog as the dialog manager creates it from the template: the client
// area and each control converted to pixels by the font's base units, static
// texts broken into lines at their control's width, the focus on the first
// tab stop. No close box (the templates have none).
DialogState BuildDialog(const DialogTemplate& dialogTemplate, const DialogFont& font);

}  // namespace platform
