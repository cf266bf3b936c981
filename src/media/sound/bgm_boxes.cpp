/*
 * Reports the memory shortage first, then asks the main window to close.
 */
#include "media/sound/bgm_boxes.h"

#include "foundation/fatal_error.h"
#include "foundation/report_log.h"
#include "foundation/sjis_literal.h"

void ShowMemoryErrorBox() {
    ReportPrintfBox("%s", SjisLiteral("メモリが不足しています！").c_str());
    PostMainWindowClose();
}
