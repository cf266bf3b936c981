#include "app/win_main.h"

#include <cstdio>
#include <memory>
#include <string>

#include "app/diagnostic_report.h"
#include "app/frame_globals.h"
#include "app/game_thread.h"
#include "app/game_window.h"
#include "app/init_game.h"
#include "app/input_startup.h"
#include "app/run_options.h"
#include "app/scene_registration.h"
#include "app/start_failure.h"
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
#include "platform/process_signals.h"
#include "platform/window/display_window.h"
#include "platform/window_mailbox.h"

const char* const kInstanceLockFile = "Quillfen.lock";

namespace {

// How long a running copy asked to close gets to save and let go of the lock.
constexpr uint32_t kCloseWaitMs = 5000;

// Single instance: this start goes on only while it holds the folder's lock.
// A running copy of the same program may be asked to close (as its window's
// close would) when the player wants it; it is never forced. False ends this
// start, with the reason on standard error.
bool TakeSingleInstance(platform::InstanceLock& lock) {
    const std::filesystem::path file = platform::GameFolder() / kInstanceLockFile;
    if (lock.TryAcquire(file)) return true;
    if (!lock.HeldElsewhere()) {
        std::fprintf(stderr, "quillfen: cannot open %s in the game folder\n", kInstanceLockFile);
        return false;
    }
    const std::string& caption = SjisLiteral("二重起動");
    // Nobody is there to answer a headless run: it leaves the running copy alone.
    const int unshown = g_RunOptions.bEndRunningCopy ? platform::IDYES : platform::IDNO;
    if (platform::ShowMessageBox(
            SjisLiteral("既に起動しています。\n実行中のプログラムを閉じて再起動しますか？"),
            caption, platform::MB_YESNO, unshown) != platform::IDYES) {
        std::fprintf(stderr, "quillfen: another copy runs on this game folder\n");
        return false;
    }
    const std::optional<int> pid = platform::InstanceLock::ReadHolder(file);
    // Only this program playing this very folder is asked: an id in the file
    // may name a copy on another folder.
    if (pid && platform::IsSameProgram(*pid) &&
        platform::PlaysGameFolder(*pid, file.parent_path()) &&
        platform::AskToCloseAndTakeLock(*pid, lock, file, kCloseWaitMs))
        return true;
    // Not our program on this folder, or it did not close: this copy does not run beside it.
    platform::ShowMessageBox(SjisLiteral("プログラムの終了に失敗しました。"), caption,
                             platform::MB_OK);
    std::fprintf(stderr, "quillfen: the running copy did not close\n");
    return false;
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
    bool closeAsked = false;
    for (;;) {
        window.PumpEvents();
        // SIGTERM and SIGINT close the game as its window's close does.
        if (!closeAsked && platform::CloseRequestedBySignal()) {
            closeAsked = true;
            platform::PostWindowMessage({platform::WM_CLOSE, 0, 0});
        }
        platform::Message msg;
        if (platform::PeekWindowMessage(msg, true)) {
            if (msg.message == platform::WM_QUIT) return static_cast<int>(msg.wParam);
            MainWndProc(msg);
        } else if (!bAppActive) {
            // Inactive: sleep until something arrives (sent messages are served meanwhile).
            while (!window.WaitForEvents(100) && !platform::CloseRequestedBySignal()) {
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
    ClearStartOutcome();
    bTestPlay = nShowCmd == SW_SHOW;
    platform::SetMessageBoxesShown(!g_RunOptions.bHeadless);
    InstallMesBoxHandlers();
    // Boxes asked for from any thread are shown by the window thread, which
    // also answers them before its window exists.
    platform::OpenWindowMailbox(&MainWndProc);

    // The lock comes first: a second start writes nothing, not even the
    // report, into the folder of a copy that runs.
    platform::InstanceLock instance;
    if (!TakeSingleInstance(instance)) {
        platform::CloseWindowMailbox();
        return 1;
    }
    if (!ReportOpen("Report_Game.txt")) {
        std::fprintf(stderr, "quillfen: cannot write Report_Game.txt in the game folder\n");
        platform::CloseWindowMailbox();
        return 1;
    }
    ReportPrintf("App : ver %s", "442");
    ReportSystemInfo();

    platform::WindowOptions options;
    options.headless = g_RunOptions.bHeadless;
    std::string error;
    std::unique_ptr<platform::DisplayWindow> window =
        platform::DisplayWindow::Create(options, &error);
    if (!window) {
        ErrorMesBox(SjisLiteral("ウインドウが生成出来ません！"));
        NoteStartFailure(error);
        if (bTestPlay) NotifyTestPlayEnded(0);
        platform::CloseWindowMailbox();
        return EndFailedStart();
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
        result = -1;
    } else {
        bInitDone = 1;
        if (StartGameThread(&GameThreadProc)) {
            result = RunMessageLoop(*window);
            if (bTestPlay) NotifyTestPlayEnded(1);
        } else {
            if (bTestPlay) NotifyTestPlayEnded(0);
            result = -1;
        }
    }
    // A start-up that failed has nothing running; a WM_CLOSE it posted is simply dropped.
    thEvent.Exit();
    thGame.Exit();
    WriteCapture(*window);
    UnInitGame();
    // The pads belong to the window thread, which pumps their events; the
    // game thread's own shut-down leaves them alone.
    StopInputDevices();
    platform::CloseWindowMailbox();
    g_pDisplayWindow = nullptr;
    hMainWnd = 0;
    window.reset();
    instance.Release();
    return result < 0 ? EndFailedStart() : EndOfGameStatus(result);
}
