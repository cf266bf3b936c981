/*
 * Runs the game loop on its own thread: each turn passes the hold point, looks for a quit message,
 * idles while the application is inactive, and otherwise advances the scene manager by one step.
 * The loop ends on WM_QUIT or when a step reports the game's end, and both ways close the cost log
 * and the trace before returning.
 */
#include "app/game_thread.h"

#include "app/frame_globals.h"
#include "app/run_options.h"
#include "app/scene_cost_log.h"
#include "app/scene_trace.h"
#include "app/start_failure.h"
#include "app/test_play.h"
#include "app/uninit_game.h"
#include "foundation/fatal_error.h"
#include "foundation/sjis_literal.h"
#include "foundation/worker_thread.h"
#include "media/ui/mes_box.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "scenes/framework/scene_manager.h"

void GameThreadProc() {
    int frames = 0;
    OpenSceneTrace(g_RunOptions.strTrace);
    OpenSceneCostLog(g_RunOptions.strCostLog);
    for (;;) {
        thGame.CheckHold();
        platform::Message msg;
        if (platform::PeekMessage(msg, true)) {
            if (msg.message == platform::WM_QUIT) {
                CloseSceneCostLog(frames);
                NoteSceneTraceEnd("quit", frames);
                CloseSceneTrace();
                return;
            }
            continue;  // the game thread's queue carries nothing else it acts on
        }
        // Inactive turns give up the processor for a millisecond and are not counted as frames.
        if (!bAppActive) {
            platform::Sleep(1);
            continue;
        }
        if (!SceneMgr.Step()) {
            // The game has ended itself.
            CloseSceneCostLog(frames);
            // 0 reports that the game ended by itself; GameWindow::OnDestroy passes 1.
            if (bTestPlay) NotifyTestPlayEnded(0);
            UnInitGame();
            PostMainWindowClose();
            NoteSceneTraceEnd("game", frames);
            CloseSceneTrace();
            return;
        }
        NoteSceneTrace(++frames);
        NoteSceneCost(frames);
        // A run limited to a number of frames closes the window once.
        if (frames == g_RunOptions.nExitAfterFrames) {
            // Stepping goes on after this until WM_QUIT arrives, so the test is for equality:
            // later frames do not post again.
            NoteSceneTraceEnd("frames", frames);
            PostMainWindowClose();
        }
    }
}

bool StartGameThread(void (*procedure)()) {
    if (thGame.Start(procedure)) return true;
    const std::string& text = SjisLiteral("ゲームスレッドの作成に失敗しました！");
    ErrorMesBox(text);
    NoteStartFailure(text);
    return false;
}

void SuspendWorkers() {
    thGame.Suspend();
    thEvent.Suspend();
}

void ResumeWorkers() {
    thGame.Resume();
    thEvent.Resume();
}
