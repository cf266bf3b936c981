/*
 * Shows message boxes and ties the foundation's fatal errors and the platform's box logging to
 * them. The error helpers end in MesBox, which picks the drawing layer's dialog or the plain
 * platform box at each call. InstallMesBoxHandlers has to run before the other layers' messages
 * arrive here.
 */
#include "media/ui/mes_box.h"

#include <cstdarg>
#include <string>

#include "foundation/error_log.h"
#include "foundation/fatal_error.h"
#include "foundation/report_log.h"
#include "foundation/sjis_literal.h"
#include "foundation/text_helpers.h"
#include "media/draw/dd_context.h"
#include "media/draw/dd_mes_box.h"

namespace {

// The formatted text, at most 1023 bytes, cut on a character boundary.
std::string FormatBoxText(const char* format, va_list args) {
    std::string text = VFormat(format, args);
    // A two-byte character starting at offset 1022 would end at 1024, so it is dropped whole and
    // 1022 bytes remain.
    text.resize(SjisCutLength(text, 1023));
    return text;
}

}  // namespace

int MesBox(std::string_view text, std::string_view caption, uint32_t type) {
    // Over the full-screen display the drawing layer first lets a dialog show
    // (closing an open 3-D scene).
    if (g_DDSettings.bInitialized && !g_DDSettings.bWindowed) return DDMesBox(text, caption, type);
    return platform::ShowMessageBox(text, caption, type);
}

void ErrorMesBox(std::string_view text) {
    MesBox(text, SjisLiteral("エラー"), MB_OK);
}

void ErrorMesBoxF(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = FormatBoxText(format, args);
    va_end(args);
    ErrorMesBox(text);
}

void DebugMesBoxF(const char* format, ...) {
    // Leaves before va_start, so nothing is formatted while the log is off.
    if (!ErrorLogEnabled()) return;
    va_list args;
    va_start(args, format);
    std::string text = FormatBoxText(format, args);
    va_end(args);
    ErrorMesBox(text);
}

void MemoryErrorMesBox() {
    ErrorMesBox(SjisLiteral("メモリが不足しています！"));
    // The box is modal, so the close is posted only after it returns.
    PostFailureClose();
}

void InstallMesBoxHandlers() {
    SetErrorBoxHandler([](const std::string& text) { ErrorMesBox(text); });
    platform::SetMessageBoxLog([](const std::string& caption, const std::string& text) {
        // The text goes in as an argument, so a percent sign in it is not read as a format.
        ReportPrintfAndLog("[%s] %s", caption.c_str(), text.c_str());
    });
}
