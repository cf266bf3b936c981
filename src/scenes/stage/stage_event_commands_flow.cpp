// Event commands that steer the page: nothing, the message window, the wait,
// the music change, and the stage clear and game over results.
#include "data/progress_record.h"
#include "foundation/worker_thread.h"
#include "media/draw/dd_context.h"
#include "media/text/font.h"
#include "scenes/framework/scene_manager.h"
#include "scenes/stage/stage_event_commands.h"
#include "scenes/stage/stage_event_thread.h"
#include "scenes/stage/stage_scene.h"
#include "scenes/stage/stage_support.h"

const EventRect MessageWindowRect = {80, 366, 480, 64};

namespace {

constexpr int kMessageCloseSound = 5;

// The wait command's counters (only one event thread runs at a time).
int32_t g_nWaitCounted = 0;
int32_t g_nWaitAsked = 0;

}  // namespace

int32_t StageScene::CmdNone() {
    return 1;
}

int32_t StageScene::CmdMessage() {
    if (DecidePressed()) {
        thEvent.Post(kEventRequestSound, kMessageCloseSound, 0);
        return 1;
    }
    RedrawMap();
    DrawUnits();
    const EventRect& r = MessageWindowRect;
    Fonts[0].DrawTextInWindow(&BackBuffer, r.x, r.y, r.w, r.h, ActText(*m_pAct, 0), 0);
    return 0;
}

int32_t StageScene::CmdWait() {
    if (m_nCmdStep == 0) {
        g_nWaitCounted = 0;
        g_nWaitAsked = ActParam(*m_pAct, 0);
        m_nCmdStep = 1;
    }
    if (m_nCmdStep != 1) return 0;
    // Frames are authored at 60 per second.
    if (g_nWaitAsked * SceneMgr.m_dFrameScale <= g_nWaitCounted) return 1;
    ++g_nWaitCounted;
    RedrawMap();
    DrawUnits();
    return 0;
}

int32_t StageScene::CmdBgm() {
    ExecChangeBgm(*m_pAct);
    if (ActParam(*m_pAct, 0) == 0) PostStageMusicRequest(Progress.m_BgmNames[0]);
    return 1;
}

int32_t StageScene::CmdStageClear() {
    m_nEventResult = kEventStageClear;
    return 1;
}

int32_t StageScene::CmdGameOver() {
    m_nEventResult = kEventGameOver;
    return 1;
}
