#include "media/ui/mes_box.h"

#include <cstdarg>
#include <string>

#include "foundation/error_log.h"
#include "foundation/fatal_error.h"
#include "foundation/report_log.h"
#include "foundation/sjis_literal.h"
#include "foundation/text_helpers.h"

namespace {

// The formatted text, at most 1023 bytes, cut on a character boundary.
std::string FormatBoxText(const char* format, va_list args) {
    std::string text = VFormat(format, args);
    text.resize(SjisCutLength(text, 1023));
    return text;
}

}  // namespace

int MesBox(std::string_view text, std::string_view caption, uint32_t type) {
    // The window thread shows the box over the window or the full-screen
    // display alike, so there is no separate full-screen path.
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
    // Shown only while the error log is enabled, and this program always runs
    // with it switched off: the arguments are not even formatted.
    (void)format;
}

void MemoryErrorMesBox() {
    ErrorMesBox(SjisLiteral("メモリが不足しています！"));
    PostMainWindowClose();
}

void InstallMesBoxHandlers() {
    SetErrorBoxHandler([](const std::string& text) { ErrorMesBox(text); });
    platform::SetMessageBoxLog([](const std::string& caption, const std::string& text) {
        ReportPrintfAndLog("[%s] %s", caption.c_str(), text.c_str());
    });
}
