#include "app/game_thread.h"

#include "app/frame_globals.h"
#include "app/run_options.h"
#include "app/scene_trace.h"
#include "app/test_play.h"
#include "app/uninit_game.h"
#include "foundation/fatal_error.h"
#include "foundation/worker_thread.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "scenes/framework/scene_manager.h"

void GameThreadProc() {
    int frames = 0;
    OpenSceneTrace(g_RunOptions.strTrace);
    for (;;) {
        thGame.CheckHold();
        platform::Message msg;
        if (platform::PeekMessage(msg, true)) {
            if (msg.message == platform::WM_QUIT) {
                NoteSceneTraceEnd("quit", frames);
                CloseSceneTrace();
                return;
            }
            continue;  // the game thread's queue carries nothing else it acts on
        }
        if (!bAppActive) {
            platform::Sleep(1);
            continue;
        }
        if (!SceneMgr.Step()) {
            // The game has ended itself.
            if (bTestPlay) NotifyTestPlayEnded(0);
            UnInitGame();
            PostMainWindowClose();
            NoteSceneTraceEnd("game", frames);
            CloseSceneTrace();
            return;
        }
        NoteSceneTrace(++frames);
        // A run limited to a number of frames closes the window once.
        if (frames == g_RunOptions.nExitAfterFrames) {
            NoteSceneTraceEnd("frames", frames);
            PostMainWindowClose();
        }
    }
}

void SuspendWorkers() {
    thGame.Suspend();
    thEvent.Suspend();
}

void ResumeWorkers() {
    thGame.Resume();
    thEvent.Resume();
}
