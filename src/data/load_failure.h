#pragma once

// The load error of a game data file: "%s のロードに失敗！" with its path is
// written to the report and error log and shown in the error box, and
// WM_CLOSE is posted to the main window.
void ReportLoadFailure(const char* path);
