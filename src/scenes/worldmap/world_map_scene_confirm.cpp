/*
 * Asks whether to enter the stage under the walker. Sub-step 0 loads the stage file once and falls
 * through to sub-step 1, the two-row question; accepting without a leader goes to sub-step 2, a
 * message that waits for decide. Accepting with a leader records the entry in Progress and starts
 * the change to the stage scene, while the other ways out go through LeaveConfirmation back to
 * walking. The cursor level used here is the one Walk pushes before entering this state.
 */
#include "data/progress_record.h"
#include "data/stage_record.h"
#include "data/world_map_record.h"
#include "foundation/data_file_paths.h"
#include "foundation/sjis_literal.h"
#include "media/draw/dd_blt.h"
#include "media/draw/dd_context.h"
#include "media/draw/image_file_table.h"
#include "media/input/input_state.h"
#include "media/sound/ds_sound.h"
#include "media/text/font.h"
#include "media/ui/cursor_stack.h"
#include "media/ui/mes_box.h"
#include "scenes/battle/battle_sound.h"
#include "scenes/framework/scene_manager.h"
#include "scenes/worldmap/world_map_rules.h"
#include "scenes/worldmap/world_map_scene.h"

namespace {

constexpr int kSoundCursor = 0;
constexpr int kSoundDecide = 1;
constexpr int kSoundCancel = 2;
constexpr int kSoundError = 3;
constexpr int kDecide = 1;
constexpr int kCancel = 2;
constexpr int kSlotCursor = 6;

InputState& Input() {
    return InputStates.CheckedVectorAt(0);
}

bool Pressed(int button) {
    return (Input().wButton & button) != 0;
}

}  // namespace

int WorldMapScene::ConfirmStage() {
    if (m_nSubStep == 0) {
        PlaySystemSound(kSoundDecide);
        const std::string file = m_pEntry != nullptr ? m_pEntry->m_strStageFile : std::string();
        // Held in a flag so that the answer below can turn down a stage that failed to load.
        s_bStageLoaded = CurrentStage.LoadNumberedFile(file, DataFileExts, true) ? 1 : 0;
        if (s_bStageLoaded == 0)
            ErrorMesBoxF(SjisLiteral("ステージファイル %s が読み込めません！").c_str(),
                         file.c_str());
        // Starts on the second row, so a decide press without moving declines the stage.
        MenuCursor.m_pCurrent->nRow = 1;
        m_nSubStep = 1;
    }

    if (m_nSubStep == 1) {
        const int dir = Input().wDir;
        // The text's first line is the stage name, so the two choices start 16 pixels lower, at y
        // 288 and 304.
        MenuCursor.MoveGrid(dir, WorldMapLayout.x, WorldMapLayout.y + 16, 0, 16, 1, 2);
        PlaySeOnKey(dir, 2, kSoundCursor);
        if (Pressed(kDecide)) {
            PlaySystemSound(kSoundDecide);
            // After a failed load the first row acts like the second and just leaves.
            if (MenuCursor.m_pCurrent->nRow == 0 && s_bStageLoaded != 0) {
                if (FindLeader() == -1) {
                    PlaySystemSound(kSoundError);
                    m_nSubStep = 2;
                } else {
                    Progress.m_nFacing = m_nFacing;
                    Progress.m_pStageEntryRef = m_pEntry;
                    Progress.m_nStageNumber = m_pEntry != nullptr ? m_pEntry->m_nStage : 0;
                    // The cursor level stays pushed on this path; FadeOut clears the whole stack.
                    m_nSubStep = 0;
                    m_nState = 3;
                    SceneMgr.m_nNextScene = kStageScene;
                }
            } else {
                LeaveConfirmation();
            }
            return 0;
        }
        if (Pressed(kCancel)) {
            PlaySystemSound(kSoundCancel);
            LeaveConfirmation();
            return 0;
        }
        Redraw();
        Fonts[0].DrawTextInWindowF(
            &BackBuffer, WorldMapLayout.x, WorldMapLayout.y, 480, 48,
            SjisLiteral("%s\n このステージにいどむ\n やっぱりやめる\n").c_str(),
            CurrentStage.m_strName.c_str());
        const CursorLevel& cursor = *MenuCursor.m_pCurrent;
        DDBlt(&BackBuffer, cursor.nX, cursor.nY, 16, 16, &ImageBank[kSlotCursor], 64, 0, 1);
        return 0;
    }

    // Sub-step 2: the party has no leader.
    if (Pressed(kDecide)) {
        PlaySystemSound(kSoundDecide);
        LeaveConfirmation();
        return 0;
    }
    Redraw();
    Fonts[0].DrawTextInWindow(&BackBuffer, 10000, 10000, 0, 0, SjisLiteral("リーダーがいません！"),
                              0);
    return 0;
}

void WorldMapScene::LeaveConfirmation() {
    // The confirmation's menu level goes in both cases; an entry that opened
    // by itself also puts the walker back on the cell it came from.
    MenuCursor.Pop(1);
    // Must follow the pop, since only then is the current level the walker's. Left on the entry's
    // cell, the walker would open the same confirmation again on the next call of Walk.
    if (NeedsDecide(m_pEntry) == 0) *MenuCursor.m_pCurrent = m_SavedLevel;
    m_nSubStep = 0;
    m_nState = 1;
}
