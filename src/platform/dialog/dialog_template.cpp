/*
 * Makes a DialogState from a template in one pass, keeping the items' order, which Tab then
 * follows. What a template doesn't carry stays at its default: controls are enabled, unchecked and
 * without a mnemonic, so letter keys press nothing until one is set.
 */
#include "platform/dialog/dialog_template.h"

#include "platform/dialog/text_wrap.h"

namespace platform {

DialogState BuildDialog(const DialogTemplate& dialogTemplate, const DialogFont& font) {
    const DialogBaseUnits units = BaseUnitsOf(font);
    DialogState dialog;
    dialog.caption = dialogTemplate.sjisCaption;
    const Rect client =
        DialogUnitsToPixels(0, 0, dialogTemplate.width, dialogTemplate.height, units);
    dialog.clientWidth = client.Width();
    dialog.clientHeight = client.Height();
    for (const DialogItem& item : dialogTemplate.items) {
        DialogControl c;
        c.id = item.id;
        c.kind = item.kind;
        c.text = item.sjisText;
        c.rect = DialogUnitsToPixels(item.x, item.y, item.width, item.height, units);
        c.group = item.group;
        if (c.kind == ControlKind::kStatic) {
            c.lines =
                WrapText(c.text, c.rect.Width(), [&](std::string_view s) { return font.Width(s); });
        }
        dialog.controls.push_back(std::move(c));
    }
    // Last, since it searches the finished list; no button is checked yet, so a radio group is
    // entered at its first.
    dialog.FocusFirst();
    return dialog;
}

}  // namespace platform
