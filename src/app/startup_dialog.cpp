/*
 * Asks for the drawing back-end in a modal dialog and, on the start command, stores the answer in
 * BootData and its file. BootDialog holds the state the procedure works on, while
 * platform::DialogState holds the window's controls; states are copied to the window after
 * initialisation and taken back before each command. RunBootDialog feeds the window's commands to
 * BootDialogProc until bEnded is set, and drives the same procedure itself when no dialog appears.
 */
#include "app/startup_dialog.h"

#include "data/boot_record.h"
#include "data/system_record.h"
#include "foundation/data_file_paths.h"
#include "foundation/sjis_literal.h"
#include "platform/dialog/dialog_frame.h"
#include "platform/dialog/dialog_template.h"
#include "platform/dialog/dialog_window.h"
#include "platform/message_box.h"
#include "platform/system_info.h"

namespace {

using platform::ControlKind;

// The dialog's template: 222 × 171 dialog units, controls in tab order.
platform::DialogTemplate BootDialogTemplate() {
    platform::DialogTemplate t;
    t.width = 222;
    t.height = 171;
    // Controls that no code looks up get the id -1. The two radio buttons share group 1; the rest
    // keep group 0.
    auto item = [](int id, ControlKind kind, const char* text, int x, int y, int w, int h,
                   int group = 0) {
        return platform::DialogItem{id, kind, SjisLiteral(text), x, y, w, h, group};
    };
    t.items = {
        item(IDC_BOOT_START, ControlKind::kDefPushButton, "ゲーム開始", 80, 105, 50, 25),
        item(IDC_BOOT_STOP, ControlKind::kPushButton, "ゲーム中止", 80, 140, 50, 18),
        item(-1, ControlKind::kGroupBox, "描画モード", 15, 15, 190, 55),
        item(IDC_BOOT_DIRECT3D, ControlKind::kRadioButton, "Direct3D", 20, 30, 42, 10, 1),
        item(IDC_BOOT_DIRECTDRAW, ControlKind::kRadioButton, "DirectDraw", 80, 30, 45, 10, 1),
        item(-1, ControlKind::kStatic, "詳細な設定は環境設定ファイル「System.ini」で行って下さい。",
             20, 50, 177, 12),
        item(IDC_BOOT_NODIALOG, ControlKind::kCheckBox, "次回からこのダイアログを表示しない", 50,
             85, 120, 10),
    };
    return t;
}

// The window's controls as the dialog's state, and back.
void ShowStates(const BootDialog& dialog, platform::DialogState& window) {
    // The three ids must stay in BootDialogTemplate, because the result of Find is dereferenced at
    // once, here and in TakeStates.
    window.Find(IDC_BOOT_DIRECT3D)->checked = dialog.bDirect3DChecked;
    window.Find(IDC_BOOT_DIRECTDRAW)->checked = dialog.bDirectDrawChecked;
    window.Find(IDC_BOOT_NODIALOG)->checked = dialog.bNoDialogChecked;
}

void TakeStates(BootDialog& dialog, const platform::DialogState& window) {
    dialog.bDirect3DChecked = window.Find(IDC_BOOT_DIRECT3D)->checked;
    dialog.bDirectDrawChecked = window.Find(IDC_BOOT_DIRECTDRAW)->checked;
    dialog.bNoDialogChecked = window.Find(IDC_BOOT_NODIALOG)->checked;
}

void EndBootDialog(BootDialog& dialog, intptr_t result) {
    dialog.bEnded = true;
    dialog.nResult = result;
}

}  // namespace

bool BootDialog_OnInit(BootDialog& dialog) {
    // Centred on the desktop, with the mouse cursor put on the start button.
    const platform::ScreenSize desktop = platform::DesktopSize();
    // Uses the size already in the dialog. For the default 339 × 282 on a 1920 × 1080 desktop, nX
    // is 1581 / 2 = 790 and nY is 399; a desktop smaller than the window gives a negative
    // position.
    dialog.nX = (desktop.width - dialog.nWidth) / 2;
    dialog.nY = (desktop.height - dialog.nHeight) / 2;
    // The cast drops the fraction: with nX 790 and nY 399 the cursor goes to 971, 597.
    dialog.nCursorX = static_cast<int>(dialog.nX + 181.9);
    dialog.nCursorY = static_cast<int>(dialog.nY + 198.9);
    dialog.strTitle = SystemData.m_strTitle;
    // Only the stored value 1 selects Direct3D; any other value selects DirectDraw, so exactly one
    // radio button starts checked.
    dialog.bDirect3DChecked = BootData.m_nDirect3D == 1;
    dialog.bDirectDrawChecked = !dialog.bDirect3DChecked;
    dialog.bNoDialogChecked = BootData.m_bNoDialog != 0;
    return true;
}

bool BootDialog_OnCommand(BootDialog& dialog, int id) {
    // BootData changes only on the start command. Stop ends the dialog with 0 and leaves the
    // record as it was; other ids, IDCANCEL included, change nothing here but still count as
    // handled.
    if (id == IDC_BOOT_START) {
        BootData.m_bNoDialog = dialog.bNoDialogChecked ? 1 : 0;
        BootData.m_nDirect3D = dialog.bDirect3DChecked ? 1 : 0;
        // A failed write is not reported: the choice still holds for this run.
        BootData.SaveToFile(DataFilePaths[kBootFile]);
        EndBootDialog(dialog, 1);
    } else if (id == IDC_BOOT_STOP) {
        EndBootDialog(dialog, 0);
    }
    return true;
}

bool BootDialogProc(BootDialog& dialog, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    switch (message) {
        case WM_INITDIALOG:
            return BootDialog_OnInit(dialog);
        case WM_COMMAND:
            // The control id is the low word of wParam; higher bits are masked off, so 0x000103E8
            // still gives 1000, the start button.
            return BootDialog_OnCommand(dialog, static_cast<int>(wParam & 0xFFFF));
        case WM_LBUTTONDOWN:
            return true;
        default:
            return false;
    }
}

void ClickBootDialogControl(BootDialog& dialog, int id) {
    if (id == IDC_BOOT_DIRECT3D || id == IDC_BOOT_DIRECTDRAW) {
        dialog.bDirect3DChecked = id == IDC_BOOT_DIRECT3D;
        dialog.bDirectDrawChecked = id == IDC_BOOT_DIRECTDRAW;
    } else if (id == IDC_BOOT_NODIALOG) {
        dialog.bNoDialogChecked = !dialog.bNoDialogChecked;
    }
    // Once the dialog has ended, a click can still change the flags above, but no command follows,
    // so the result and the saved choice stay as they were.
    if (!dialog.bEnded) BootDialogProc(dialog, WM_COMMAND, static_cast<uintptr_t>(id), 0);
}

platform::DialogState BuildBootDialogWindow(const platform::DialogFont& font) {
    return platform::BuildDialog(BootDialogTemplate(), font);
}

void InitBootDialogWindow(BootDialog& dialog, platform::DialogState& window) {
    // The size has to be set before WM_INITDIALOG, which centres the window with it. The caption
    // and control states are copied afterwards, since that message fills them from SystemData and
    // BootData.
    dialog.nWidth = platform::DialogWindowWidth(window.clientWidth);
    dialog.nHeight = platform::DialogWindowHeight(window.clientHeight);
    BootDialogProc(dialog, WM_INITDIALOG, 0, 0);
    window.caption = dialog.strTitle;
    ShowStates(dialog, window);
}

bool OnBootDialogWindowCommand(BootDialog& dialog, platform::DialogState& window, int command) {
    // The states come first: a start command saves the dialog's flags, so without this step it
    // would store the choice from before the player's clicks.
    TakeStates(dialog, window);
    BootDialogProc(dialog, WM_COMMAND, static_cast<uintptr_t>(command), 0);
    return dialog.bEnded;
}

intptr_t RunBootDialog() {
    BootDialog dialog;
    if (!platform::CanShowDialogs()) {
        // Nobody can see it: it answers as its default button, the start.
        BootDialogProc(dialog, WM_INITDIALOG, 0, 0);
        // The initialisation just before loaded the flags from BootData, so this start keeps the
        // stored back-end and check box, writes the file again and sets the result to 1.
        BootDialogProc(dialog, WM_COMMAND, IDC_BOOT_START, 0);
        return dialog.nResult;
    }
    const platform::DialogFont font = platform::CurrentDialogFont();
    platform::DialogState window = BuildBootDialogWindow(font);
    InitBootDialogWindow(dialog, window);
    platform::DialogPlacement placement;
    placement.x = dialog.nX;
    placement.y = dialog.nY;
    placement.cursorX = dialog.nCursorX;
    placement.cursorY = dialog.nCursorY;
    switch (platform::RunModalDialog(window, font, placement,
                                     [&](platform::DialogState& state, int command) {
                                         return OnBootDialogWindowCommand(dialog, state, command);
                                     })) {
        case platform::ModalEnd::kEnded:
            return dialog.nResult;
        case platform::ModalEnd::kInterrupted:
            // Asked to close meanwhile: the game does not start, nothing is saved.
            return 0;
        case platform::ModalEnd::kNotShown:
            break;
    }
    // Reached only for kNotShown. InitBootDialogWindow has already loaded the flags, so the start
    // command alone is enough here.
    BootDialogProc(dialog, WM_COMMAND, IDC_BOOT_START, 0);
    return dialog.nResult;
}
