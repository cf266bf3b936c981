/*
 * Turns a bad list index into one message for the error log, the report log and, as UTF-8,
 * standard error, then posts the failure close and returns to the caller.
 */
#include "foundation/checked_vector.h"

#include <cstdio>
#include <string>

#include "foundation/error_log.h"
#include "foundation/fatal_error.h"
#include "foundation/report_log.h"
#include "foundation/sjis_literal.h"
#include "foundation/text_helpers.h"
#include "platform/text_codec.h"

void ReportVectorIndexError(int index, int size) {
    std::string text;
    FormatString(text, SjisLiteral("err Vector外参照 [%d] ( %d , %d )").c_str(), index, size, 16);
    ErrorLog(text);
    ReportPrintf("%s", text.c_str());
    std::fprintf(stderr, "quillfen: %s\n", platform::SjisToUtf8(text).c_str());
    PostFailureClose();
}
