#pragma once

// The load error of a game data file: "%s のロードに失敗！" with its path is
// written to the report and error log and shown in the error box, and
// the program closes for a failure (PostFailureClose: WM_CLOSE, exit status 1).
void ReportLoadFailure(const char* path);
