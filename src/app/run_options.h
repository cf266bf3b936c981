#pragma once

#include <cstdint>
#include <string>

// How this run was asked to behave, from the environment. Linux has no show
// command and no authoring program, so a test play is asked for here too.
//   QUILLFEN_HEADLESS=1            no window on any display (frames kept in memory)
//   QUILLFEN_TEST_PLAY=1           start as a test play (show command 5)
//   QUILLFEN_KEY_SCRIPT=path       scripted keys (see platform/input/key_script.h)
//   QUILLFEN_EXIT_AFTER_FRAMES=n   the game thread closes the window after n frames
//   QUILLFEN_CAPTURE=path.png      the last frame shown is written there at exit
//   QUILLFEN_TRACE=path            the scenes and states the game passes (app/scene_trace.h)
//   QUILLFEN_COST_LOG=path         processor time and memory per scene (app/scene_cost_log.h)
//   QUILLFEN_RANDOM_SEED=n         the random source starts from n instead of the timer
//   QUILLFEN_END_RUNNING_COPY=1    headless: the question whether to close the copy that
//                                  runs on this folder answers Yes (No otherwise)
//   QUILLFEN_VIRTUAL_CLOCK=1       paced waits advance a virtual time (frames run at full speed)
struct RunOptions {
    bool bHeadless = false;
    bool bTestPlay = false;
    std::string strKeyScript;
    int nExitAfterFrames = 0;  // 0: run until closed
    std::string strCapture;
    std::string strTrace;
    std::string strCostLog;
    bool bRandomSeed = false;  // a seed was given
    uint32_t nRandomSeed = 0;
    bool bEndRunningCopy = false;
    bool bVirtualClock = false;
};

RunOptions ReadRunOptions();

// The options of the running program (set by WinMain).
extern RunOptions g_RunOptions;
