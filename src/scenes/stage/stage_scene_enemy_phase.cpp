// The enemies' phase: one enemy after another takes its order at a fixed
// pace of four pauses.
#include "media/ui/cursor_stack.h"
#include "scenes/framework/scene_manager.h"
#include "scenes/stage/stage_scene.h"
#include "scenes/stage/stage_support.h"

namespace {

// Frames counted in the current pause of the enemy step.
int g_PauseCounter = 0;

}  // namespace

// Counts one frame per call. At a frame scale of 1 the calls 1 to 11 return false and the 12th
// returns true, so the caller draws 11 frames and acts on the next. The counter is cleared on that
// frame, ready for the next pause.
bool StageScene::PauseDone() {
    ++g_PauseCounter;
    if (12 * SceneMgr.m_dFrameScale > g_PauseCounter) return false;
    g_PauseCounter = 0;
    return true;
}

int StageScene::EnemyPhaseStep() {
    CursorLevel* cursor = CurrentCursor();
    // The scan starts from the first enemy on each entry. CanAct passes over those that have
    // acted, so no position in the list has to be remembered.
    for (EnemyRecord* enemy : m_Enemies) {
        if (!CanAct(enemy)) continue;
        m_pActingUnit = enemy;
        m_pActingEnemy = enemy;
        cursor->nCol = enemy->m_nX;
        cursor->nRow = enemy->m_nY;
        SetViewFromCursor(cursor);
        m_nState = kStageEnemyAiStep;
        m_nSubStep = 0;
        return 0;
    }
    // True means an event has already set the clear or game over state, so m_nState must not be
    // overwritten here. The same holds for RunTurnStartEvents below.
    if (EndPhase(1)) return 0;
    MenuCursor.Collapse();
    // Fetched again because Collapse changes the cursor stack.
    cursor = CurrentCursor();
    // A leader who is not active on the map leaves the view where the last enemy put it.
    if (IsActiveOnMap(m_pLeader)) {
        cursor->nCol = m_pLeader->m_nX;
        cursor->nRow = m_pLeader->m_nY;
        SetViewFromCursor(cursor);
    }
    if (RunTurnStartEvents(0)) return 0;
    m_nState = kStageAllyTurnCursor;
    m_nSubStep = 0;
    return 0;
}

int StageScene::EnemyAiStep() {
    CursorLevel* cursor = CurrentCursor();
    EnemyRecord* enemy = m_pActingEnemy;
    switch (m_nSubStep) {
        case 0:
            m_pTarget = nullptr;
            g_PauseCounter = 0;
            // EnemyPhaseStep set the view to the enemy's cell - (9, 7), so this puts the cursor
            // back on that cell. The three range calls below start from it and must come after.
            CursorFromView(cursor);
            ComputeMoveRange(enemy, cursor->nCol, cursor->nRow);
            ComputeThreatArea(enemy, cursor->nCol, cursor->nRow);
            ComputeNeighbourArea(enemy, cursor->nCol, cursor->nRow, 1);
            m_nSubStep = 1;
            [[fallthrough]];
        case 1:
            if (!PauseDone()) {
                RedrawMap();
                DrawUnits();
                DrawMoveRange(m_MoveGrid);
                DrawCursorFrame();
                return 0;
            }
            // The choice comes first because it sets the destination that MoveUnit reads;
            // m_MoveGrid keeps the move inside the range worked out in sub-step 0.
            m_pTarget = ChooseAiAction(enemy);
            MoveUnit(enemy, enemy->m_nDestX, enemy->m_nDestY, &m_MoveGrid);
            cursor->nCol = enemy->m_nX;
            cursor->nRow = enemy->m_nY;
            SetViewFromCursor(cursor);
            CursorFromView(cursor);
            g_PauseCounter = 0;
            m_nSubStep = 2;
            return 0;
        case 2:
            if (!PauseDone()) {
                RedrawMap();
                DrawUnits();
                DrawCursorFrame();
                return 0;
            }
            if (m_pTarget) {
                cursor->nCol = m_pTarget->m_nX;
                cursor->nRow = m_pTarget->m_nY;
                SetViewFromCursor(cursor);
                CursorFromView(cursor);
                // A fight keeps the target's own cell in the area, a heal leaves it out. Sub-step
                // 3 draws this area.
                if (m_nAiBehaviour == 1)
                    ComputeNeighbourArea(enemy, m_pTarget->m_nX, m_pTarget->m_nY, 1);
                else if (m_nAiBehaviour == 2)
                    ComputeNeighbourArea(enemy, m_pTarget->m_nX, m_pTarget->m_nY, 0);
            }
            g_PauseCounter = 0;
            m_nSubStep = 3;
            return 0;
        case 3:
            if (!PauseDone()) {
                RedrawMap();
                DrawUnits();
                if (m_pTarget) DrawMoveRange(m_AreaGrid);
                DrawCursorFrame();
                return 0;
            }
            g_PauseCounter = 0;
            m_nSubStep = 4;
            return 0;
        case 4:
            if (!PauseDone()) {
                RedrawMap();
                DrawUnits();
                DrawCursorFrame();
                return 0;
            }
            // When a battle follows, the action is not ended here; EndUnitAction below is for
            // orders without one.
            if (ApplyAiAction(enemy, m_pTarget)) {
                m_nState = kStageBeforeBattle;
                m_nSubStep = 0;
                return 0;
            }
            if (EndUnitAction(enemy)) return 0;
            MenuCursor.Collapse();
            m_nState = kStageEnemyPhaseStep;
            m_nSubStep = 0;
            return 0;
        default:
            return 0;
    }
}
