#include "app/startup_dialog.h"

#include "data/boot_record.h"
#include "data/system_record.h"
#include "foundation/data_file_paths.h"
#include "foundation/sjis_literal.h"
#include "platform/message_box.h"
#include "platform/system_info.h"

namespace {

// The dialog as the text of its box: the controls' states and what each
// button does. Cancel (and Escape) steps to the next combination of the
// controls, so the dialog stays open as Escape leaves it open.
std::string BootDialogText(const BootDialog& dialog) {
    std::string text = SjisLiteral("描画モード\n");
    text += SjisLiteral(dialog.bDirect3DChecked ? "　● Direct3D　　○ DirectDraw\n"
                                                : "　○ Direct3D　　● DirectDraw\n");
    text += SjisLiteral(dialog.bNoDialogChecked ? "■ 次回からこのダイアログを表示しない\n\n"
                                                : "□ 次回からこのダイアログを表示しない\n\n");
    text += SjisLiteral("詳細な設定は環境設定ファイル「System.ini」で行って下さい。\n\n");
    text += SjisLiteral("はい：ゲーム開始　いいえ：ゲーム中止　キャンセル：設定の切り替え");
    return text;
}

void NextControlCombination(BootDialog& dialog) {
    if (dialog.bDirect3DChecked) {
        ClickBootDialogControl(dialog, IDC_BOOT_DIRECTDRAW);
    } else {
        ClickBootDialogControl(dialog, IDC_BOOT_DIRECT3D);
        ClickBootDialogControl(dialog, IDC_BOOT_NODIALOG);
    }
}

void EndBootDialog(BootDialog& dialog, intptr_t result) {
    dialog.bEnded = true;
    dialog.nResult = result;
}

}  // namespace

bool BootDialog_OnInit(BootDialog& dialog) {
    // Centred on the desktop, with the mouse cursor put on the start button.
    const platform::ScreenSize desktop = platform::DesktopSize();
    dialog.nX = (desktop.width - kBootDialogWidth) / 2;
    dialog.nY = (desktop.height - kBootDialogHeight) / 2;
    dialog.nCursorX = static_cast<int>(dialog.nX + 181.9);
    dialog.nCursorY = static_cast<int>(dialog.nY + 198.9);
    dialog.strTitle = SystemData.m_strTitle;
    dialog.bDirect3DChecked = BootData.m_nDirect3D == 1;
    dialog.bDirectDrawChecked = !dialog.bDirect3DChecked;
    dialog.bNoDialogChecked = BootData.m_bNoDialog != 0;
    return true;
}

bool BootDialog_OnCommand(BootDialog& dialog, int id) {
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
    if (!dialog.bEnded) BootDialogProc(dialog, WM_COMMAND, static_cast<uintptr_t>(id), 0);
}

intptr_t RunBootDialog() {
    BootDialog dialog;
    BootDialogProc(dialog, WM_INITDIALOG, 0, 0);
    while (!dialog.bEnded) {
        // Yes is the default button: Enter, and a box without a display, start the game.
        switch (platform::ShowMessageBox(BootDialogText(dialog), dialog.strTitle,
                                         platform::MB_YESNOCANCEL)) {
            case platform::IDYES:
                BootDialogProc(dialog, WM_COMMAND, IDC_BOOT_START, 0);
                break;
            case platform::IDNO:
                BootDialogProc(dialog, WM_COMMAND, IDC_BOOT_STOP, 0);
                break;
            default:
                NextControlCombination(dialog);
                break;
        }
    }
    return dialog.nResult;
}
