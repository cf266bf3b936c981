#include "app/boot_dialog_box.h"

// The platform's message box is not part of this build yet; until it is
// (platform::ShowMessageBox with a Yes/No/Cancel box), the start-up dialog
// answers as a box without a display does: the default button.
int ShowBootDialogBox(const std::string& sjisText, const std::string& sjisCaption) {
    return kBootBoxYes;
}
