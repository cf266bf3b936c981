// The end of a stage: the clear banner with its reward, and the game over.
#include <algorithm>
#include <cstdint>

#include "data/progress_record.h"
#include "data/stage_record.h"
#include "data/world_map_record.h"
#include "foundation/fatal_error.h"
#include "foundation/number_helpers.h"
#include "media/draw/dd_blt.h"
#include "media/draw/dd_context.h"
#include "media/draw/dd_strip_blit.h"
#include "media/draw/image_file_table.h"
#include "media/text/font.h"
#include "scenes/battle/battle_sound.h"
#include "scenes/framework/scene_creators.h"
#include "scenes/framework/scene_manager.h"
#include "scenes/stage/stage_scene.h"
#include "scenes/stage/stage_support.h"

namespace {

constexpr int kSlotWord = 20;
constexpr int kBannerX = 160;
constexpr int kBannerY = 176;
constexpr int kBannerW = 320;
constexpr int kBannerH = 128;
constexpr int32_t kMoneyMax = 999999;

// A banner count-down: from its start by 2 per frame at 60 frames a second,
// by 2 × 60 / rate at another rate. It is kept exactly, in 1/rate steps, so
// that it ends after the same time at any rate; the value shown (the strip
// shift or wave amplitude) is its whole part.
class BannerCountdown {
public:
    // The rate is read once here, so a change during the count does not alter it, and the minimum
    // of 1 keeps Step from dividing by zero. Start(240) at 60 frames a second stores 14400, which
    // 120 steps of 120 bring to zero.
    void Start(int start) {
        m_nRate = std::max(1, SceneMgr.m_nFrameRate);
        m_nLeft = int64_t{start} * m_nRate;
    }
    // Asked before Step, so the frame whose step reaches zero is still drawn and the next call
    // moves on.
    bool Done() const { return m_nLeft <= 0; }
    // One frame; the value after it.
    int Step() {
        m_nLeft -= 2 * 60;
        return static_cast<int>(m_nLeft / m_nRate);
    }

private:
    int64_t m_nLeft = 0;
    int64_t m_nRate = 60;
};

// These variables outlive a StageScene object; sub-step 0 of StageClear or GameOver sets them anew
// before the later sub-steps read them.
BannerCountdown g_ClearCounter;
int g_ClearReward = 0;
BannerCountdown g_GameOverCounter;

// Both banners lie one above the other in the same image: sy 0 is the stage clear, sy 128 the game
// over.
void DrawBanner(int sy) {
    DDBlt(&BackBuffer, kBannerX, kBannerY, kBannerW, kBannerH, &ImageBank[kSlotWord], 0, sy, 1);
}

}  // namespace

int StageScene::StageClear() {
    switch (m_nSubStep) {
        case 0: {
            PlaySystemSound(kSoundClear);
            g_ClearCounter.Start(240);
            int reward = CurrentStage.m_nReward;
            if (m_bClearedBefore != 0)
                reward = PercentOf(reward, CurrentStage.m_nReplayRewardPercent);
            // The sum is made in 64 bits and clamped before it is narrowed: 999900 plus 500 is
            // stored as 999999. This sub-step leaves for the next at once, so the reward is not
            // paid again while the banner runs.
            const int64_t money = static_cast<int64_t>(Progress.m_nMoney) + reward;
            Progress.m_nMoney = static_cast<int32_t>(std::clamp<int64_t>(money, 0, kMoneyMax));
            g_ClearReward = reward;
            m_nSubStep = 1;
            return 0;
        }
        case 1: {
            if (DecidePressed() || g_ClearCounter.Done()) {
                m_nSubStep = 2;
                return 0;
            }
            // The step comes before the drawing: at 60 frames a second the first shift is 238 and
            // the last is 0.
            const int shift = g_ClearCounter.Step();
            RedrawMap();
            DrawUnits();
            DDBltInterlaced(&BackBuffer, kBannerX, kBannerY, kBannerW, kBannerH, 8, shift,
                            &ImageBank[kSlotWord], 0, 0, 1, 0);
            return 0;
        }
        case 2:
            RedrawMap();
            DrawUnits();
            DrawBanner(0);
            if (g_ClearReward >= 1)
                Fonts[0].DrawTextInWindowF(&BackBuffer, 10000, 320, 0, 0, "+%dS", g_ClearReward);
            if (DecidePressed()) {
                PlaySystemSound(kSoundDecide);
                // Set on the confirming press, not when the reward is paid, and before
                // StartNextRound can run.
                Progress.m_ClearedFlags.CheckedVectorAt(Progress.m_nStageNumber) = 1;
                const StageEntry* entry = Progress.m_pStageEntryRef;
                // Without a stage entry the ending counts as 0, a plain return to the world map.
                // Ending 2 asks the window to close, yet the fade-out below is still set up.
                const int ending = entry ? entry->m_nEnding : 0;
                if (ending == 1) {
                    Progress.StartNextRound();
                } else if (ending == 2) {
                    PostMainWindowClose();
                }
                SceneMgr.m_nNextScene = kWorldMapScene;
                m_nState = kStageFadeOut;
                m_nSubStep = 0;
            }
            return 0;
        default:
            return 0;
    }
}

// Follows the sub-steps of StageClear, without a reward or a scene change. In sub-step 2 a press
// only posts the close request, so later calls keep drawing the banner.
int StageScene::GameOver() {
    switch (m_nSubStep) {
        case 0:
            g_GameOverCounter.Start(200);
            m_nSubStep = 1;
            return 0;
        case 1: {
            if (DecidePressed() || g_GameOverCounter.Done()) {
                m_nSubStep = 2;
                return 0;
            }
            const int amplitude = g_GameOverCounter.Step();
            RedrawMap();
            DrawUnits();
            DDBltWave(&BackBuffer, kBannerX, kBannerY, kBannerW, kBannerH, 1, amplitude, 0, 5,
                      &ImageBank[kSlotWord], 0, kBannerH, 1, 0);
            return 0;
        }
        case 2:
            RedrawMap();
            DrawUnits();
            DrawBanner(kBannerH);
            if (DecidePressed()) PostMainWindowClose();
            return 0;
        default:
            return 0;
    }
}
