#pragma once

#include <cstdint>
#include <string>

#include "platform/dialog/dialog_font.h"
#include "platform/dialog/dialog_state.h"

// The start-up dialog (resource 103): chooses the drawing back-end and whether
// the dialog is shown again, stored in BootData and "user_data\Boot.dat".

constexpr int IDD_BOOT = 103;
constexpr int IDC_BOOT_START = 1000;      // default push button "ゲーム開始" (also Enter)
constexpr int IDC_BOOT_STOP = 1001;       // push button "ゲーム中止"
constexpr int IDC_BOOT_DIRECT3D = 107;    // automatic radio button "Direct3D"
constexpr int IDC_BOOT_DIRECTDRAW = 108;  // automatic radio button "DirectDraw"
constexpr int IDC_BOOT_NODIALOG = 109;  // automatic check box "次回からこのダイアログを表示しない"
constexpr int IDCANCEL = 2;  // the command Escape sends

constexpr uint32_t WM_INITDIALOG = 0x0110;
constexpr uint32_t WM_COMMAND = 0x0111;
constexpr uint32_t WM_LBUTTONDOWN = 0x0201;

// The template's size (222 × 171 dialog units at the 9-point font's 6 × 12
// pixel base units) with its caption and modal frame, in pixels; the window
// drawn with another font has its own size (BootDialog::nWidth, nHeight).
constexpr int kBootDialogWidth = 339;
constexpr int kBootDialogHeight = 282;

// The dialog window: its controls, its place and, once ended, its result.
struct BootDialog {
    std::string strTitle;
    int nWidth = kBootDialogWidth;  // the window's size, which centring uses
    int nHeight = kBootDialogHeight;
    bool bDirect3DChecked = false;
    bool bDirectDrawChecked = false;
    bool bNoDialogChecked = false;
    int nX = 0;
    int nY = 0;
    int nCursorX = 0;
    int nCursorY = 0;
    bool bEnded = false;
    intptr_t nResult = 0;
};

// The dialog procedure: true for the messages it handles.
bool BootDialogProc(BootDialog& dialog, uint32_t message, uintptr_t wParam, intptr_t lParam);
bool BootDialog_OnInit(BootDialog& dialog);
bool BootDialog_OnCommand(BootDialog& dialog, int id);
// What a click on an automatic control does before its command reaches the
// procedure: a radio button checks itself and clears its group, the check box flips.
void ClickBootDialogControl(BootDialog& dialog, int id);

// The dialog window from its template; its size goes to the dialog, which is
// then initialised (WM_INITDIALOG) and gives the window its title and control
// states. A command from the window takes the states back and runs the
// procedure; true once the dialog has ended.
platform::DialogState BuildBootDialogWindow(const platform::DialogFont& font);
void InitBootDialogWindow(BootDialog& dialog, platform::DialogState& window);
bool OnBootDialogWindowCommand(BootDialog& dialog, platform::DialogState& window, int command);

// Shows the dialog modally over the game window: 0 when it was left with the
// stop button, 1 when the game starts (BootData then holds the choice).
// Where nobody can see it, it answers as its default button (the start).
intptr_t RunBootDialog();
