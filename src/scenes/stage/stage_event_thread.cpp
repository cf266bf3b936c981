// The event thread: one frame per command call until the page's actions have
// all finished, an action ended the stage, or WM_QUIT arrives.
#include "scenes/stage/stage_event_thread.h"

#include <exception>
#include <mutex>
#include <new>
#include <string>

#include "foundation/error_log.h"
#include "foundation/fatal_error.h"
#include "foundation/worker_thread.h"
#include "media/draw/fps.h"
#include "media/input/input_state.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "scenes/framework/frame_services.h"
#include "scenes/framework/scene_manager.h"
#include "scenes/stage/stage_scene.h"

namespace {

constexpr uint16_t kEventLatchMask = 3;  // decide and cancel

// Guards g_StageMusicName, which the event thread writes and the game thread reads. There is one
// slot: a second post replaces the first name, and taking a name leaves it in place.
std::mutex g_StageMusicLock;
std::string g_StageMusicName;

bool AppIsActive() {
    // An unset hook counts as active, so the event loop runs on without one.
    return !g_FrameServices.AppActive || g_FrameServices.AppActive();
}

bool FramesOnTimer() {
    return g_FrameServices.FrameTimer && g_FrameServices.FrameTimer();
}

void UpdateEventInput() {
    if (g_FrameServices.PollInput) g_FrameServices.PollInput();
    InputState& input = InputStates.CheckedVectorAt(0);
    input.RepeatDirections();
    input.LatchButtons(kEventLatchMask);
}

}  // namespace

void PostStageMusicRequest(const std::string& name) {
    {
        std::lock_guard lock(g_StageMusicLock);
        g_StageMusicName = name;
    }
    // Queued only after the name is stored, so whoever serves the request finds the name already
    // there.
    thEvent.Post(kEventRequestStageMusic, 0, thEvent.HasEnded() ? 0 : kQueuedDuringEvent);
}

std::string TakeStageMusicName() {
    std::lock_guard lock(g_StageMusicLock);
    return g_StageMusicName;
}

// Every exit returns 0; the outcome travels through m_nEventResult and m_bEventQuit, which
// RunEvents reads once the thread has ended.
int StageScene::EventThread() {
    int index = 0;
    m_nCmdStep = 0;
    for (;;) {
        platform::Message msg;
        if (platform::PeekMessage(msg, true)) {
            if (msg.message == platform::WM_QUIT) {
                ErrorLog("thEvent WM_QUIT");
                m_bEventQuit = 1;
                return 0;
            }
            // Goes round again until no message waits, so WM_QUIT is noticed before another
            // command runs.
            continue;
        }
        thEvent.CheckHold();
        if (!AppIsActive()) {
            platform::Sleep(1);
            continue;
        }
        if (FramesOnTimer()) {
            FpsSleepUntilFrameDue(static_cast<uint32_t>(SceneMgr.m_nFrameRate));
        }
        UpdateEventInput();

        // Tested at the top of a frame, so the last action's frame has been presented before the
        // page ends. A page without actions ends here at once.
        if (!m_pPage || index >= static_cast<int>(m_pPage->m_Acts.size())) return 0;
        m_pAct = &m_pPage->m_Acts.CheckedVectorAt(index);
        // Loading rejects unknown codes; one made in memory finishes as "nothing".
        const int code = m_pAct->m_nCode;
        const EventCommandHandler handler = (code >= 0 && code < kEventCommandCount)
                                                ? m_CmdHandlers[static_cast<size_t>(code)]
                                                : &StageScene::CmdNone;
        // Zero means "call me again next frame"; anything else finishes the action. At frame scale
        // 1, a CmdWait of 30 returns 0 thirty times and 1 on the 31st call. m_nCmdStep then goes
        // back to 0, because handlers use step 0 to set themselves up.
        if ((this->*handler)() != 0) {
            if (m_nEventResult != kEventNothing) return 0;
            ++index;
            m_nCmdStep = 0;
        }
        PresentFrame();
    }
}

void RunEventThreadOf(StageScene* scene) {
    if (!scene) return;
    try {
        scene->EventThread();
        // A normal end leaves here, so only a caught exception reaches the quit flag at the
        // bottom.
        return;
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory();
    } catch (const char* text) {
        ReportFatalException(text ? text : "");
    } catch (const std::string& text) {
        ReportFatalException(text.c_str());
    } catch (const std::exception& failure) {
        ReportFatalException(failure.what());
    } catch (...) {
        ReportFatalException("unknown exception");
    }
    // The program is closing: no further page of the pass starts.
    scene->m_bEventQuit = 1;
}

void EventThreadStart() {
    // The cast gives null when the current stage is no StageScene, and RunEventThreadOf then does
    // nothing.
    RunEventThreadOf(dynamic_cast<StageScene*>(SceneMgr.m_pStage.get()));
}
