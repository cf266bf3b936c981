// The allies' turn: the map cursor, the move and the unit command menu, the
// attack target, skills and items on the map, the map menu, the turn end and
// the hand-over to the battle.
#include <algorithm>

#include "data/progress_record.h"
#include "data/stage_record.h"
#include "data/system_record.h"
#include "data/item_list.h"
#include "media/draw/dd_context.h"
#include "media/input/input_state.h"
#include "media/sound/ds_sound.h"
#include "media/ui/cursor_stack.h"
#include "platform/clock.h"
#include "scenes/battle/battle_sound.h"
#include "scenes/camp/camp_scene.h"
#include "scenes/framework/scene_creators.h"
#include "scenes/framework/scene_manager.h"
#include "scenes/stage/stage_scene.h"
#include "scenes/stage/stage_support.h"

namespace {

// Tells whether the cell under the map cursor is marked in the area; any value but 0 counts as
// marked. The target steps use it to refuse cells outside the reach computed beforehand.
bool AreaSetAtCursor(CheckedVector<int32_t>& area) {
    const CursorLevel* cursor = CurrentCursor();
    return area.CheckedVectorAt(CellIndex(cursor->nCol, cursor->nRow)) != 0;
}

}  // namespace

// The frame shared by the target steps. The map and units go first because the range, the cursor
// frame and the status are laid over them; m_pTarget must already be the unit found under the
// cursor in this frame.
void StageScene::DrawTargetScreen() {
    RedrawMap();
    DrawUnits();
    DrawMoveRange(m_AreaGrid);
    DrawCursorFrame();
    DrawStatusOf(m_pTarget);
    ToggleTerrainInfo(StageInput());
}

// Leaves a command that has not been carried out. It pops the one level that SelectDestination
// pushed when the command was picked, and sub-step 2 there is the command menu, so the unit stays
// where it moved to.
void StageScene::BackToUnitCommands() {
    PlaySystemSound(kSoundCancel);
    MenuCursor.Pop(1);
    m_nState = kStageSelectDestination;
    m_nSubStep = 2;
}

// Goes from a skill or item list to the choice of a target. The map cursor gets its own level,
// starting on the unit, so that the list's row survives below it for a cancel. Sub-step 3 is the
// target step in both callers.
void StageScene::OpenNeighbourTarget(UnitRecord* unit) {
    ComputeNeighbourArea(unit, unit->m_nX, unit->m_nY, 1);
    MenuCursor.PushAt(unit->m_nX, unit->m_nY);
    SetViewFromCursor(CurrentCursor());
    m_nSubStep = 3;
}

// One frame of choosing the target of a skill or an item. `chosen` says that the picked entry
// still exists; `use` does the work and returns false when it has no use on that unit, which costs
// nothing but the error sound and leaves the player choosing.
int StageScene::UseOnTargetStep(bool chosen, const std::function<bool(UnitRecord*)>& use) {
    MoveMapCursor();
    m_pTarget = UnitAtCursor(CurrentCursor());
    if (DecidePressed()) {
        // The order matters: `use` runs last, so it is not called without a target, with a missing
        // entry or for a cell outside the area.
        if (m_pTarget && chosen && AreaSetAtCursor(m_AreaGrid) && use(m_pTarget)) {
            PlaySystemSound(kSoundHeal);
            m_nState = kStageAfterAllyAction;
            m_nSubStep = 0;
            return 0;
        }
        PlaySystemSound(kSoundError);
    } else if (CancelPressed()) {
        PlaySystemSound(kSoundCancel);
        // Drops the level pushed by OpenNeighbourTarget, which brings back the list cursor for
        // sub-step 1.
        MenuCursor.Pop(1);
        m_nSubStep = 1;
        return 0;
    }
    DrawTargetScreen();
    return 0;
}

// The idle state of the allies' turn. Sub-step 1 moves the cursor over the map and branches on
// what lies under it, 2 shows a skill list, and 3 shows an enemy's move range until cancel is
// pressed.
int StageScene::AllyTurnCursor() {
    CursorLevel* cursor = CurrentCursor();
    switch (m_nSubStep) {
        case 0:
            // The level returned by Clear replaces the pointer fetched above, which belonged to
            // the stack before it was cleared.
            cursor = MenuCursor.Clear();
            CursorFromView(cursor);
            m_nSubStep = 1;
            [[fallthrough]];
        case 1: {
            MoveMapCursor();
            // Looked up again in each frame, so m_pActingUnit follows the cursor here, and may be
            // an enemy. It stays fixed once another state or sub-step takes over.
            m_pActingUnit = UnitAtCursor(cursor);
            const bool active = IsActiveOnMap(m_pActingUnit);
            if (DecidePressed()) {
                // Decide has four outcomes: an ally that can act goes on to its destination, one
                // that cannot gives the error sound, an enemy shows its range, and anything else
                // opens the map menu.
                if (active && m_pActingUnit->m_bEnemy == 0) {
                    if (CanAct(m_pActingUnit)) {
                        PlaySystemSound(kSoundDecide);
                        ComputeMoveRange(m_pActingUnit, cursor->nCol, cursor->nRow);
                        MenuCursor.Push(1);
                        m_nState = kStageSelectDestination;
                        m_nSubStep = 0;
                        return 0;
                    }
                    PlaySystemSound(kSoundError);
                } else if (active) {
                    PlaySystemSound(kSoundDecide);
                    ComputeMoveRange(m_pActingUnit, cursor->nCol, cursor->nRow);
                    MenuCursor.Push(1);
                    m_nSubStep = 3;
                    return 0;
                } else {
                    PlaySystemSound(kSoundDecide);
                    MenuCursor.Push(0);
                    m_nState = kStageMapMenu;
                    m_nSubStep = 0;
                    return 0;
                }
            } else if (CancelPressed()) {
                // There is no earlier step to return to from here, so cancel serves as a second
                // action key: over an active unit it opens the skill list.
                PlaySystemSound(kSoundDecide);
                if (active) {
                    OpenSkillList();
                    return 0;
                }
            }
            DrawCursorScreen(nullptr, m_pActingUnit);
            return 0;
        }
        case 2:
            return SkillListStep(1, false);
        case 3:
            if (CancelPressed()) {
                PlaySystemSound(kSoundCancel);
                MenuCursor.Pop(2);
                m_nSubStep = 1;
                return 0;
            }
            RedrawMap();
            DrawUnits();
            DrawMoveRange(m_MoveGrid);
            ToggleTerrainInfo(StageInput());
            DrawCursorFrame();
            return 0;
        default:
            return 0;
    }
}

// Sub-step 1 picks the cell to move to and sub-step 2 runs the unit command menu. The move is made
// before the menu opens and is taken back if the menu is cancelled.
int StageScene::SelectDestination() {
    CursorLevel* cursor = CurrentCursor();
    switch (m_nSubStep) {
        case 0:
            CursorFromView(cursor);
            m_nSubStep = 1;
            return 0;
        case 1:
            MoveMapCursor();
            if (DecidePressed()) {
                PlaySystemSound(kSoundDecide);
                // MoveUnit judges the cell against m_MoveGrid. When it refuses, the sub-step does
                // not change and the player can pick another cell.
                if (MoveUnit(m_pActingUnit, cursor->nCol, cursor->nRow, &m_MoveGrid)) {
                    MenuCursor.Push(0);
                    BuildUnitCommands(m_pActingUnit);
                    m_nSubStep = 2;
                    return 0;
                }
                PlaySystemSound(kSoundError);
            } else if (CancelPressed()) {
                PlaySystemSound(kSoundCancel);
                MenuCursor.Pop(1);
                m_nState = kStageAllyTurnCursor;
                m_nSubStep = 0;
                return 0;
            }
            RedrawMap();
            DrawUnits();
            DrawMoveRange(m_MoveGrid);
            ToggleTerrainInfo(StageInput());
            DrawCursorFrame();
            return 0;
        case 2: {
            const int rows = static_cast<int>(m_UnitCommands.size());
            RunMenu(208, 224, rows);
            // An empty menu (every command switched off) offers nothing to pick.
            if (DecidePressed() && rows == 0) {
                PlaySystemSound(kSoundError);
            } else if (DecidePressed()) {
                PlaySystemSound(kSoundDecide);
                // The state number is the command code plus 11, so code 2 enters state 13. The
                // command codes and the order of the stage's states must therefore change
                // together.
                m_nState = m_UnitCommands.CheckedVectorAt(CurrentCursor()->nRow) + 11;
                m_nSubStep = 0;
                // The new level is the command's own cursor. The command resets it in its sub-step
                // 0, and BackToUnitCommands pops it.
                MenuCursor.Push(0);
                return 0;
            }
            if (CancelPressed()) {
                PlaySystemSound(kSoundCancel);
                MenuCursor.Pop(1);
                // After the pop the current level is the destination cursor, and the one before it
                // still holds the cell where the unit was picked. The unit goes back to that cell,
                // and the cursor and the view follow it.
                const CursorLevel start = *MenuCursor.m_pPrevious;
                MoveUnit(m_pActingUnit, start.nCol, start.nRow, &m_MoveGrid);
                *CurrentCursor() = start;
                SetViewFromCursor(CurrentCursor());
                m_nSubStep = 1;
                return 0;
            }
            RedrawMap();
            DrawUnits();
            DrawUnitCommandMenu();
            DrawMenuArrow();
            return 0;
        }
        default:
            return 0;
    }
}

// A non-zero result from RunEvents keeps the state, so the next call asks again, beginning with
// the first timing. Only when both timings return 0 does the unit's action end.
int StageScene::AfterSpecialCommand() {
    if (RunEvents(m_pActingUnit, kTimingSpecialCommand) != 0) return 0;
    if (RunEvents(m_pActingUnit, kTimingHolderSpecialCommand) != 0) return 0;
    m_nState = kStageAfterAllyAction;
    m_nSubStep = 0;
    return 0;
}

// There is no list to choose from, so sub-step 0 goes straight to 3. It reuses the level pushed by
// the command menu, which is why it clears it and places it on the unit instead of pushing
// another.
int StageScene::SelectAttackTarget() {
    CursorLevel* cursor = CurrentCursor();
    switch (m_nSubStep) {
        case 0:
            *cursor = CursorLevel{};
            ComputeNeighbourArea(m_pActingUnit, m_pActingUnit->m_nX, m_pActingUnit->m_nY, 1);
            SetCursor(cursor, m_pActingUnit->m_nX, m_pActingUnit->m_nY);
            m_nSubStep = 3;
            return 0;
        case 3:
            MoveMapCursor();
            m_pTarget = UnitAtCursor(cursor);
            if (DecidePressed()) {
                if (m_pTarget && AreaSetAtCursor(m_AreaGrid) &&
                    IsOpponent(m_pTarget, m_pActingUnit)) {
                    PlaySystemSound(kSoundDecide);
                    m_pBattleAlly = m_pActingUnit;
                    m_pBattleEnemy = m_pTarget;
                    // The battle ground is the tile under the target, not the one under the
                    // attacker.
                    m_nBattleLand = TileAt(m_pTarget->m_nX, m_pTarget->m_nY);
                    m_nState = kStageBeforeBattle;
                    m_nSubStep = 0;
                    return 0;
                }
                PlaySystemSound(kSoundError);
            } else if (CancelPressed()) {
                BackToUnitCommands();
                return 0;
            }
            DrawTargetScreen();
            return 0;
        default:
            return 0;
    }
}

// The common end of an ally's action. It finishes the action, grants an extra one if it was
// earned, and then either returns to the map cursor or, with automatic turn end, hands over to the
// enemy phase. While a called step reports that it is busy, the state stays and the next call
// starts again from the top.
int StageScene::AfterAllyAction() {
    if (EndUnitAction(m_pActingUnit)) return 0;
    if (m_bExtraAction != 0) {
        // The flag is used up before m_bActed is cleared, so it gives one more action, not an
        // endless row. This must come before the check below, which would otherwise count the unit
        // as finished and end the turn.
        m_bExtraAction = 0;
        if (m_pActingUnit) m_pActingUnit->m_bActed = 0;
    }
    int next = kStageAllyTurnCursor;
    if (SystemData.m_bAutoTurnEnd != 0 && m_bAllyPhase == 1 &&
        std::none_of(m_Allies.begin(), m_Allies.end(), [this](FriendRecord* ally) {
            return IsActiveOnMap(ally) && ally->m_bActed == 0;
        })) {
        if (EndPhase(0)) return 0;
        if (RunTurnStartEvents(1)) return 0;
        RedrawMap();
        DrawUnits();
        PresentFrame();
        // The sleep blocks this call, so the scene takes no input while the presented picture
        // stands. The frame is drawn and presented again afterwards, before the enemy phase
        // starts.
        platform::Sleep(1000);
        RedrawMap();
        DrawUnits();
        PresentFrame();
        next = kStageEnemyPhaseStep;
    }
    // The ways into this state leave their menu and target levels on the stack when they succeed,
    // so the stack is collapsed here.
    MenuCursor.Collapse();
    m_nState = next;
    m_nSubStep = 0;
    return 0;
}

int StageScene::UseSkillOnMap() {
    CursorLevel* cursor = CurrentCursor();
    UnitRecord* unit = m_pActingUnit;
    switch (m_nSubStep) {
        case 0:
            *cursor = CursorLevel{};
            // The list opens at the first skill of kind 2; a negative result, when none is found,
            // becomes row 0.
            m_nListTop = std::max(unit->FindSkillSlotOfKind(2), 0);
            cursor->nRow = m_nListTop;
            m_nSubStep = 1;
            return 0;
        case 1:
            RunSkillList(unit);
            if (DecidePressed()) {
                const int row = cursor->nRow;
                const bool has = row >= 0 && row < static_cast<int>(unit->m_Skills.size());
                if (has &&
                    CanUseSkillOutsideBattle(unit, unit->m_Skills[static_cast<size_t>(row)])) {
                    PlaySystemSound(kSoundDecide);
                    // The slot is remembered because the target step has another cursor level,
                    // whose nRow is a row of the map and not of the list.
                    m_nAiSkillSlot = row;
                    OpenNeighbourTarget(unit);
                    return 0;
                }
                PlaySystemSound(kSoundError);
            } else if (CancelPressed()) {
                BackToUnitCommands();
                return 0;
            }
            DrawSkillListScreen(unit, true);
            return 0;
        case 3:
            return UseOnTargetStep(true, [this, unit](UnitRecord* target) {
                return UseSkillOnUnit(target, unit, unit->m_Skills.CheckedVectorAt(m_nAiSkillSlot));
            });
        default:
            return 0;
    }
}

// Works like UseSkillOnMap, but on the party's shared inventory. The count is taken anew in each
// call, so the range checks always use the present size.
int StageScene::UseItemOnMap() {
    CursorLevel* cursor = CurrentCursor();
    UnitRecord* unit = m_pActingUnit;
    CheckedVector<ItemSlot>& items = Progress.m_Inventory;
    const int count = static_cast<int>(items.size());
    switch (m_nSubStep) {
        case 0:
            *cursor = CursorLevel{};
            m_nListTop = std::max(Progress.FindItemOfKind(0), 0);
            cursor->nRow = m_nListTop;
            m_nSubStep = 1;
            return 0;
        case 1: {
            // At most ten rows are shown: 3 items give 3 rows, 25 give 10 with m_nListTop
            // scrolling.
            m_nListRows = std::min(count, 10);
            const int dir = StageInput().wDir;
            MenuCursor.MoveList(dir, 1, m_nListTop, 232, 16, 216, m_nListRows, count, 0, nullptr);
            PlaySeOnKey(dir, 3, kSoundCursor);
            if (DecidePressed()) {
                const int row = cursor->nRow;
                if (row >= 0 && row < count &&
                    CanUseItemOnMap(unit, items[static_cast<size_t>(row)])) {
                    PlaySystemSound(kSoundDecide);
                    m_nChosenItem = row;
                    OpenNeighbourTarget(unit);
                    return 0;
                }
                PlaySystemSound(kSoundError);
            } else if (CancelPressed()) {
                BackToUnitCommands();
                return 0;
            }
            RedrawMap();
            DrawUnits();
            DrawItemList(&BackBuffer, 216, 216, items, m_nListTop, m_nListRows, 1, 0, nullptr,
                         nullptr);
            DrawMenuArrow();
            if (cursor->nRow >= 0 && cursor->nRow < count)
                items[static_cast<size_t>(cursor->nRow)].DrawHelp(&BackBuffer, 16, 192);
            DrawStatusOf(unit);
            return 0;
        }
        case 3: {
            // This check protects the unchecked index in the lambda: when it is false,
            // UseOnTargetStep does not call it.
            const bool has = m_nChosenItem >= 0 && m_nChosenItem < count;
            return UseOnTargetStep(has, [this, unit, &items](UnitRecord* target) {
                return UseItemOnUnit(target, unit, items[static_cast<size_t>(m_nChosenItem)]);
            });
        }
        default:
            return 0;
    }
}

int StageScene::MapMenu() {
    RunMenu(264, 192, m_nMapMenuCount);
    if (DecidePressed()) {
        PlaySystemSound(kSoundDecide);
        const int e = m_MapMenuEntries[CurrentCursor()->nRow];
        // Entry 1 notes this menu's state and sub-step as the saved pair. That has to happen
        // before both are overwritten below.
        if (e == 1) {
            m_nSavedState = kStageMapMenu;
            m_nSavedSubStep = m_nSubStep;
        }
        // Entry codes map to states at an offset of 17, so entry 1 enters state 18. The codes and
        // the state order must stay in step.
        m_nState = e + 17;
        m_nSubStep = 0;
        MenuCursor.Push(0);
        return 0;
    }
    if (CancelPressed()) {
        PlaySystemSound(kSoundCancel);
        MenuCursor.Pop(1);
        m_nState = kStageAllyTurnCursor;
        m_nSubStep = 0;
        return 0;
    }
    RedrawMap();
    DrawUnits();
    DrawMapMenu();
    DrawMenuArrow();
    return 0;
}

// Searches from the start of m_Allies, so it finds the same ally again until that one has acted.
// If none is left to act, the cursor is taken from the view.
int StageScene::SearchNextAlly() {
    CursorLevel* cursor = CurrentCursor();
    auto next = std::find_if(m_Allies.begin(), m_Allies.end(), [this](FriendRecord* ally) {
        return IsActiveOnMap(ally) && ally->m_bActed == 0;
    });
    if (next != m_Allies.end()) {
        SetCursor(cursor, (*next)->m_nX, (*next)->m_nY);
    } else {
        CursorFromView(cursor);
    }
    MenuCursor.Collapse();
    m_nState = kStageAllyTurnCursor;
    m_nSubStep = 0;
    return 0;
}

// Only for reading: decide is not handled, so items cannot be used from here. Cancel pops the
// level that MapMenu pushed.
int StageScene::ItemsFromMap() {
    CheckedVector<ItemSlot>& items = Progress.m_Inventory;
    const int count = static_cast<int>(items.size());
    if (m_nSubStep == 0) {
        m_nListTop = 0;
        *CurrentCursor() = CursorLevel{};
        m_nSubStep = 1;
        return 0;
    }
    m_nListRows = std::min(count, 20);
    const int dir = StageInput().wDir;
    MenuCursor.MoveList(dir, 1, m_nListTop, 64, 16, 216, m_nListRows, count, 0, nullptr);
    PlaySeOnKey(dir, 3, kSoundCursor);
    if (CancelPressed()) {
        PlaySystemSound(kSoundCancel);
        MenuCursor.Pop(1);
        m_nState = kStageMapMenu;
        m_nSubStep = 0;
        return 0;
    }
    RedrawMap();
    DrawUnits();
    DrawMoneyLine(&BackBuffer, StageLayout[2].x, StageLayout[2].y);
    DrawItemList(&BackBuffer, StageLayout[9].x, StageLayout[9].y, items, m_nListTop, m_nListRows, 1,
                 0, nullptr, nullptr);
    const int row = CurrentCursor()->nRow;
    if (row >= 0 && row < count) items[static_cast<size_t>(row)].DrawHelp(&BackBuffer, 16, 24);
    DrawMenuArrow();
    return 0;
}

int StageScene::ConfirmTurnEnd() {
    if (m_nSubStep == 0) {
        *CurrentCursor() = CursorLevel{0, 1, 0, 0};
        m_nSubStep = 1;
        return 0;
    }
    // The two choices read "end the turn" and "never mind". The lambda returns true while the
    // phase end or the turn start events are busy, and sets the enemy phase only after both are
    // through, in the same order as the automatic end in AfterAllyAction.
    return ConfirmStep(256, kStageMapMenu, "ターンエンド\nやっぱりやめる", [this] {
        if (EndPhase(0)) return true;
        if (RunTurnStartEvents(1)) return true;
        MenuCursor.Collapse();
        m_nState = kStageEnemyPhaseStep;
        return false;
    });
}

// Both event timings must return 0 before the hand-over. FillBattleLink comes after them, so that
// it works on the state the events have left.
int StageScene::BeforeBattle() {
    if (RunEvents(m_pActingUnit, kTimingBeforeBattle) != 0) return 0;
    if (RunEvents(m_pActingUnit, kTimingHolderBeforeBattle) != 0) return 0;
    FillBattleLink();
    SceneMgr.m_nNextScene = kBattleScene;
    m_nState = kStageFadeOut;
    m_nSubStep = 0;
    return 0;
}
