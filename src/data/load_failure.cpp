/*
 * Formats one message from the path and hands it to the log and the error box before asking the
 * program to close.
 */
#include "data/load_failure.h"

#include <string>

#include "foundation/fatal_error.h"
#include "foundation/report_log.h"
#include "foundation/sjis_literal.h"
#include "foundation/text_helpers.h"
#include "media/ui/mes_box.h"

void ReportLoadFailure(const char* path) {
    std::string text;
    FormatString(text, SjisLiteral("%s のロードに失敗！").c_str(), path);
    // Passed as an argument, since a percent sign in the path would be read as a format.
    ReportPrintfAndLog("%s", text.c_str());
    ErrorMesBox(text);
    PostFailureClose();
}
