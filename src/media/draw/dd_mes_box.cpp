/*
 * Switches a full-screen display to dialog mode, shows the box and switches back; if the first
 * switch fails, it logs the text and returns 0 without showing anything.
 */
#include "media/draw/dd_mes_box.h"

#include <string>

#include "foundation/error_log.h"
#include "foundation/sjis_literal.h"
#include "media/draw/dd_init.h"
#include "platform/message_box.h"

int32_t DDMesBox(std::string_view text, std::string_view caption, uint32_t type) {
    if (!DDSetDialogMode(1)) {
        ErrorLogF(SjisLiteral("DDMesBox 失敗! %s, %s").c_str(), std::string(text).c_str(),
                  std::string(caption).c_str());
        return 0;
    }
    const int32_t pressed = platform::ShowMessageBox(text, caption, type);
    DDSetDialogMode(0);
    return pressed;
}
