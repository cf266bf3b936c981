#include "app/win_main.h"

#include <memory>
#include <string>

#include "app/diagnostic_report.h"
#include "app/frame_globals.h"
#include "app/game_thread.h"
#include "app/game_window.h"
#include "app/init_game.h"
#include "app/run_options.h"
#include "app/scene_registration.h"
#include "app/test_play.h"
#include "app/uninit_game.h"
#include "foundation/error_log.h"
#include "foundation/report_log.h"
#include "foundation/sjis_literal.h"
#include "foundation/worker_thread.h"
#include "media/draw/dd_flip.h"
#include "media/ui/mes_box.h"
#include "platform/game_path.h"
#include "platform/gfx/pixel_readback.h"
#include "platform/input/key_script.h"
#include "platform/instance_lock.h"
#include "platform/message_box.h"
#include "platform/window/display_window.h"
#include "platform/window_mailbox.h"

const char* const kInstanceLockFile = "Quillfen.lock";

namespace {

// How long a running copy that is ended gets to go away.
constexpr uint32_t kEndWaitMs = 500;

// Single instance. A running copy of the same program holding the lock may
// be ended when the player asks for it; false ends this start.
bool TakeSingleInstance(platform::InstanceLock& lock) {
    const std::filesystem::path file = platform::GameFolder() / kInstanceLockFile;
    if (lock.TryAcquire(file)) return true;
    const std::string& caption = SjisLiteral("二重起動");
    if (platform::ShowMessageBox(
            SjisLiteral("既に起動しています。\n実行中のプログラムを閉じて再起動しますか？"),
            caption, platform::MB_YESNO) != platform::IDYES)
        return false;
    const std::optional<int> pid = platform::InstanceLock::ReadHolder(file);
    if (pid && platform::IsSameProgram(*pid)) {
        if (!platform::EndProcessHoldingLock(*pid, file, kEndWaitMs)) {
            platform::ShowMessageBox(SjisLiteral("プログラムの終了に失敗しました。"), caption,
                                     platform::MB_OK);
            return false;
        }
    }
    lock.TryAcquire(file);  // the start goes on even when the other copy has not let go yet
    return true;
}

void WriteCapture(platform::DisplayWindow& window) {
    if (g_RunOptions.strCapture.empty()) return;
    platform::PixelSurface frame;
    if (!window.CaptureFrame(frame) || !platform::WritePngFile(frame, g_RunOptions.strCapture))
        ReportPrintf("%s", ("Capture failed: " + g_RunOptions.strCapture).c_str());
}

// How long the window thread sleeps at most when nothing arrives.
constexpr uint32_t kIdleWaitMs = 50;

// The window thread's loop until WM_QUIT: its wParam.
int RunMessageLoop(platform::DisplayWindow& window) {
    for (;;) {
        window.PumpEvents();
        platform::Message msg;
        if (platform::PeekWindowMessage(msg, true)) {
            if (msg.message == platform::WM_QUIT) return static_cast<int>(msg.wParam);
            MainWndProc(msg);
        } else if (!bAppActive) {
            // Inactive: sleep until something arrives (sent messages are served meanwhile).
            while (!window.WaitForEvents(100)) {
            }
        }
        window.PresentSubmittedFrame();
        // Until a frame, a message, a show request or a display event arrives.
        window.WaitForEvents(kIdleWaitMs);
    }
}

}  // namespace

int WinMain(int nShowCmd) {
    ErrorLogInit(0, "EC_Game.txt");
    if (!ReportOpen("Report_Game.txt")) return 0;
    ReportPrintf("App : ver %s", "442");
    ReportSystemInfo();

    bTestPlay = nShowCmd == SW_SHOW;
    InstallMesBoxHandlers();
    // Boxes asked for from any thread are shown by the window thread, which
    // also answers them before its window exists.
    platform::OpenWindowMailbox(&MainWndProc);

    platform::InstanceLock instance;
    if (!TakeSingleInstance(instance)) {
        platform::CloseWindowMailbox();
        return 0;
    }

    platform::WindowOptions options;
    options.headless = g_RunOptions.bHeadless;
    std::string error;
    std::unique_ptr<platform::DisplayWindow> window =
        platform::DisplayWindow::Create(options, &error);
    if (!window) {
        ErrorMesBox(SjisLiteral("ウインドウが生成出来ません！"));
        if (bTestPlay) NotifyTestPlayEnded(0);
        platform::CloseWindowMailbox();
        return 0;
    }
    g_pDisplayWindow = window.get();
    MainWindow.m_hWnd = reinterpret_cast<intptr_t>(window.get());
    window->CenterOnDesktop();
    DDSetMinimiseHandler([](bool minimised) {
        platform::RequestWindowShow(minimised ? platform::ShowMode::kMinimizedNoActivate
                                              : platform::ShowMode::kNormal);
    });
    if (bTestPlay) NotifyTestPlayStarted(1);

    if (!g_RunOptions.strKeyScript.empty()) {
        std::string scriptError;
        if (!platform::LoadKeyScriptFile(g_RunOptions.strKeyScript, &scriptError))
            ReportPrintf("%s", ("Key script: " + scriptError).c_str());
    }
    RegisterGameScenes();

    int result = 0;
    if (!InitGame(nShowCmd)) {
        if (bTestPlay) NotifyTestPlayEnded(0);
    } else {
        bInitDone = 1;
        // When the thread cannot be made the window stays open, with no game, until closed.
        thGame.Start(&GameThreadProc);
        result = RunMessageLoop(*window);
        if (bTestPlay) NotifyTestPlayEnded(1);
    }
    // A start-up that failed has nothing running; a WM_CLOSE it posted is simply dropped.
    thEvent.Exit();
    thGame.Exit();
    WriteCapture(*window);
    UnInitGame();
    platform::CloseWindowMailbox();
    g_pDisplayWindow = nullptr;
    hMainWnd = 0;
    window.reset();
    instance.Release();
    return result;
}
