// The preparation states: the menu, placing, swapping and taking off party
// members, looking at the map and the conditions, starting or giving up.
#include "data/progress_record.h"
#include "data/stage_record.h"
#include "foundation/sjis_literal.h"
#include "media/draw/dd_blt.h"
#include "media/draw/dd_context.h"
#include "media/draw/image_file_table.h"
#include "media/input/input_state.h"
#include "media/sound/ds_sound.h"
#include "media/text/font.h"
#include "media/ui/cursor_stack.h"
#include "scenes/battle/battle_sound.h"
#include "scenes/camp/camp_scene.h"
#include "scenes/framework/scene_creators.h"
#include "scenes/framework/scene_manager.h"
#include "scenes/stage/stage_scene.h"
#include "scenes/stage/stage_support.h"

namespace {

constexpr int kSlotAccessory = 6;
constexpr int kConditionRows = 18;

// Null when the stage has no placement group, so a caller must test the result before it reads the
// cells.
const CheckedVector<CellPos>* PlacementCells() {
    const PositionGroup* group = CurrentStage.m_pPlacementGroup;
    return group ? &group->m_Cells : nullptr;
}

// A cell usable by the placement and the swap: in the placement group and
// not held by an enemy.
bool UsablePlacementCell(StageScene& scene, const CursorLevel& cursor) {
    const CheckedVector<CellPos>* cells = PlacementCells();
    const CellPos cell{cursor.nCol, cursor.nRow};
    if (!cells || !PointInCells(cell, *cells)) return false;
    // An empty cell counts as usable too, so a swap can also move one unit to a free cell.
    const UnitRecord* unit = scene.UnitAtCell(cell);
    return !unit || unit->m_bEnemy == 0;
}

}  // namespace

// The menu shows only the rows in m_PrepEntries, so the cursor row has to be turned into a caption
// index before it can choose a state.
int StageScene::PrepMenu() {
    RunMenu(32, 192, m_nPrepCount);
    if (DecidePressed()) {
        PlaySystemSound(kSoundDecide);
        const int e = m_PrepEntries[CurrentCursor()->nRow];
        // Entry 4 leads to ShowConditions, which is also reached from the map menu and therefore
        // returns to a saved place instead of a fixed state.
        if (e == 4) {
            m_nSavedState = kStagePrepMenu;
            m_nSavedSubStep = m_nSubStep;
        }
        // The chosen state works on a cursor level of its own; its Pop(1) on cancel brings this
        // menu's row back.
        MenuCursor.Push(0);
        // The captions follow the order of the states from kStagePlacement on: entry 0 gives state
        // 2, entry 4 gives state 6 (ShowConditions) and entry 6 gives state 8 (ConfirmGoBack).
        // Reordering either one breaks the menu.
        m_nState = e + 2;
        m_nSubStep = 0;
        return 0;
    }
    RedrawMap();
    DrawUnits();
    DrawPartyGrid(&BackBuffer, StageLayout[1].x, StageLayout[1].y, 1);
    DrawMoneyLine(&BackBuffer, StageLayout[2].x, StageLayout[2].y);
    DrawPrepMenu();
    DrawMenuArrow();
    return 0;
}

// Sub-step 1 picks a member in the party grid, sub-step 2 a cell on the map. Cancel goes back one
// step at a time, from the map to the grid and from the grid to the menu.
int StageScene::Placement() {
    CursorLevel* cursor = CurrentCursor();
    switch (m_nSubStep) {
        case 0:
            *cursor = CursorLevel{};
            m_nSubStep = 1;
            return 0;
        case 1: {
            const int dir = StageInput().wDir;
            // A grid of 8 by 8 cells of 32 pixels, its first cell at (208, 192).
            MenuCursor.MoveGrid(dir, 208, 192, 32, 32, 8, 8);
            PlaySeOnKey(dir, 3, kSoundCursor);
            // Read again after each move, so the status panel and the decision below both use the
            // member now under the cursor.
            m_pPlacingMember = CampScene::MemberAtCursor(cursor);
            if (DecidePressed()) {
                if (!m_pPlacingMember) {
                    PlaySystemSound(kSoundError);
                } else {
                    PlaySystemSound(kSoundDecide);
                    MenuCursor.Push(0);
                    // The local cursor was taken before the push and still means the party grid's
                    // level, so the new level is asked for here.
                    CursorFromView(CurrentCursor());
                    m_nSubStep = 2;
                    return 0;
                }
            } else if (CancelPressed()) {
                PlaySystemSound(kSoundCancel);
                MenuCursor.Pop(1);
                m_nState = kStagePrepMenu;
                m_nSubStep = 0;
                return 0;
            }
            RedrawMap();
            DrawUnits();
            DrawPartyGrid(&BackBuffer, StageLayout[1].x, StageLayout[1].y, 1);
            DrawMoneyLine(&BackBuffer, StageLayout[2].x, StageLayout[2].y);
            DrawPrepMenu();
            // The current level belongs to the party grid; the level below it still holds the menu
            // arrow's position, which keeps the chosen menu row marked.
            if (const CursorLevel* menu = MenuCursor.m_pPrevious)
                DDBlt(&BackBuffer, menu->nX, menu->nY, 16, 16, &ImageBank[kSlotAccessory], 80, 0,
                      1);
            DrawStatusOf(m_pPlacingMember);
            DrawCursorFrame();
            return 0;
        }
        case 2:
            MoveMapCursor();
            m_pActingUnit = UnitAtCursor(cursor);
            if (DecidePressed()) {
                // A refused cell only gives the error sound. In both cases the sub-step stays, so
                // the same member can be put on another cell until cancel.
                PlaySystemSound(PlaceAtCursor(m_pPlacingMember, cursor) ? kSoundDecide
                                                                        : kSoundError);
                // Looked up once more because the placing may have changed what stands on the
                // cell; the panel then shows it on this very frame.
                m_pActingUnit = UnitAtCursor(cursor);
            } else if (CancelPressed()) {
                PlaySystemSound(kSoundCancel);
                MenuCursor.Pop(1);
                m_nSubStep = 1;
                return 0;
            }
            DrawCursorScreen(PlacementCells(), m_pActingUnit);
            return 0;
        default:
            return 0;
    }
}

// Sub-step 1 picks the first cell and sub-step 2 the second; both run the same code and differ
// only in what decide and cancel do.
int StageScene::SwapPositions() {
    CursorLevel* cursor = CurrentCursor();
    switch (m_nSubStep) {
        case 0:
            CursorFromView(cursor);
            m_nSubStep = 1;
            return 0;
        case 1:
        case 2: {
            MoveMapCursor();
            m_pActingUnit = UnitAtCursor(cursor);
            if (DecidePressed()) {
                if (!UsablePlacementCell(*this, *cursor)) {
                    PlaySystemSound(kSoundError);
                } else if (m_nSubStep == 1) {
                    PlaySystemSound(kSoundDecide);
                    // The first cell is not stored in a member: it stays in the level below the
                    // new one, from where m_pPrevious gives it back for the swap and for its
                    // frame.
                    MenuCursor.Push(1);
                    m_nSubStep = 2;
                    return 0;
                } else {
                    PlaySystemSound(kSoundDecide);
                    const CellPos first{MenuCursor.m_pPrevious->nCol, MenuCursor.m_pPrevious->nRow};
                    const CellPos second{cursor->nCol, cursor->nRow};
                    // Both units are read before either is placed, since the first placing already
                    // changes the grid. With A on (3, 4) and B on (5, 4), B goes to (3, 4) and
                    // then A to (5, 4).
                    UnitRecord* u1 = UnitAtCell(first);
                    UnitRecord* u2 = UnitAtCell(second);
                    PlaceInGroup(u2, first);
                    PlaceInGroup(u1, second);
                    MenuCursor.Pop(2);
                    m_nSubStep = 1;
                    return 0;
                }
            } else if (CancelPressed()) {
                PlaySystemSound(kSoundCancel);
                if (m_nSubStep == 1) {
                    MenuCursor.Pop(1);
                    m_nState = kStagePrepMenu;
                } else {
                    MenuCursor.Pop(2);
                }
                // m_nState was changed just above only when the first pick was cancelled. Then the
                // menu starts at 0; otherwise the state goes on with a new first pick.
                m_nSubStep = m_nState == kStagePrepMenu ? 0 : 1;
                return 0;
            }
            RedrawMap();
            // Drawn before the units so that the area lies under them.
            if (const CheckedVector<CellPos>* cells = PlacementCells()) DrawPlacementArea(*cells);
            DrawUnits();
            if (m_nSubStep == 2) {
                const CursorLevel* first = MenuCursor.m_pPrevious;
                // Map cell to screen pixel: column 12 with the view at column 5 gives 7 * 32 =
                // 224. The frame therefore stays on its cell while the view scrolls.
                DDBlt(&BackBuffer, (first->nCol - m_nViewX) * 32, (first->nRow - m_nViewY) * 32, 32,
                      32, &ImageBank[kSlotAccessory], 32, 32, 1);
            }
            DrawCursorFrame();
            DrawStatusOf(m_pActingUnit);
            ToggleTerrainInfo(StageInput());
            return 0;
        }
        default:
            return 0;
    }
}

// Works on one unit after another: after a removal the sub-step stays 1, and only cancel leads
// back to the menu.
int StageScene::Unplace() {
    CursorLevel* cursor = CurrentCursor();
    if (m_nSubStep == 0) {
        CursorFromView(cursor);
        m_nSubStep = 1;
        return 0;
    }
    if (m_nSubStep != 1) return 0;
    MoveMapCursor();
    m_pActingUnit = UnitAtCursor(cursor);
    if (DecidePressed()) {
        // Enemies can be looked at here but not taken off; they and empty cells give the error
        // sound.
        if (m_pActingUnit && m_pActingUnit->m_bEnemy == 0) {
            PlaySystemSound(kSoundDecide);
            TakeOffGrid(m_pActingUnit);
            // Cleared so that the screen drawn below has no panel for the unit just removed.
            m_pActingUnit = nullptr;
        } else {
            PlaySystemSound(kSoundError);
        }
    } else if (CancelPressed()) {
        PlaySystemSound(kSoundCancel);
        MenuCursor.Pop(1);
        m_nState = kStagePrepMenu;
        m_nSubStep = 0;
        return 0;
    }
    DrawCursorScreen(PlacementCells(), m_pActingUnit);
    return 0;
}

// Changes nothing on the grid. Deciding on a unit opens its skill list in sub-step 2, which comes
// back to sub-step 1; deciding on an empty cell only gives the sound.
int StageScene::ViewMap() {
    CursorLevel* cursor = CurrentCursor();
    switch (m_nSubStep) {
        case 0:
            CursorFromView(cursor);
            m_nSubStep = 1;
            return 0;
        case 1:
            MoveMapCursor();
            m_pActingUnit = UnitAtCursor(cursor);
            if (DecidePressed()) {
                PlaySystemSound(kSoundDecide);
                if (m_pActingUnit) {
                    OpenSkillList();
                    return 0;
                }
            } else if (CancelPressed()) {
                PlaySystemSound(kSoundCancel);
                MenuCursor.Pop(1);
                m_nState = kStagePrepMenu;
                m_nSubStep = 0;
                return 0;
            }
            DrawCursorScreen(PlacementCells(), m_pActingUnit);
            return 0;
        case 2:
            // 1 is the sub-step to return to when the list is cancelled.
            return SkillListStep(1, true);
        default:
            return 0;
    }
}

// Sub-step 0 builds the rows, 1 is the list, 3 shows the chosen condition's place on the map and 2
// is the skill list opened from there. Cancel in the list returns to m_nSavedState and
// m_nSavedSubStep, which must be set before this state is entered.
int StageScene::ShowConditions() {
    CursorLevel* cursor = CurrentCursor();
    switch (m_nSubStep) {
        case 0: {
            // Takes at most four conditions of a list; further ones get no row. The rows point
            // into CurrentStage's lists, so these must not be changed while the state runs.
            auto fill = [&](int first, CheckedVector<StageCondition>& list) {
                for (int i = 0; i < 4; ++i)
                    m_ConditionRows[first + i] =
                        i < static_cast<int>(list.size()) ? &list[static_cast<size_t>(i)] : nullptr;
            };
            for (const StageCondition*& row : m_ConditionRows) row = nullptr;
            // The victory conditions take rows 1 to 4, the defeat conditions 7 to 10 and the
            // others 13 to 16. The rows between them stay null and cannot be chosen.
            fill(1, CurrentStage.m_Victory);
            fill(7, CurrentStage.m_Defeat);
            fill(13, CurrentStage.m_Other);
            // Besides blocking decide, this flag keeps the search for a filled row in sub-step 1
            // from running forever when all rows are null.
            m_bNoConditions = true;
            for (const StageCondition* row : m_ConditionRows)
                if (row) m_bNoConditions = false;
            *cursor = CursorLevel{};
            m_nSubStep = 1;
            return 0;
        }
        case 1: {
            const int dir = StageInput().wDir;
            // One column of 18 rows, 16 pixels apart, from (72, 104).
            MenuCursor.MoveGrid(dir, 72, 104, 0, 16, 1, kConditionRows);
            PlaySeOnKey(dir, 2, kSoundCursor);
            // The cursor has landed on a null row, as it does on the first frame, when it starts
            // on row 0. It goes on in the direction of the key, or down without one. With rows 1,
            // 2 and 7 filled, down from 2 skips 3 to 6 and stops on 7.
            if (!m_bNoConditions && !m_ConditionRows[cursor->nRow]) {
                const int step = (dir & kDirUp) ? -1 : 1;
                // Adding the row count before the remainder keeps the index from going negative:
                // up from row 0 gives (0 - 1 + 18) % 18 = 17.
                while (!m_ConditionRows[cursor->nRow])
                    cursor->nRow = (cursor->nRow + step + kConditionRows) % kConditionRows;
                // MoveGrid had set the pixel for the row that was skipped, so it is worked out
                // again: row 7 lies at 104 + 112 = 216.
                cursor->nY = 104 + 16 * cursor->nRow;
                RedrawMap();
                DrawUnits();
                DrawStageInfo();
                DrawMenuArrow();
                // Decide and cancel are not looked at on a frame that skipped rows.
                return 0;
            }
            if (DecidePressed()) {
                if (!m_bNoConditions) {
                    // Not null here, because the check above has returned for an empty row.
                    const StageCondition* condition = m_ConditionRows[cursor->nRow];
                    if (!condition->HasLocation()) {
                        PlaySystemSound(kSoundError);
                    } else {
                        PlaySystemSound(kSoundDecide);
                        MenuCursor.Push(0);
                        m_pChosenCondition = condition;
                        // The level just pushed, which is to be the map cursor; cursor still means
                        // the list's level.
                        CursorLevel* place = CurrentCursor();
                        UnitRecord* unit = nullptr;
                        switch (condition->m_nKind) {
                            case 1:
                                unit = m_pLeader;
                                break;
                            case 2:
                                // A placement without a unit is not counted in the list.
                                if (condition->m_nPlacement >= 0 &&
                                    condition->m_nPlacement < static_cast<int>(m_Enemies.size()))
                                    unit = m_Enemies[static_cast<size_t>(condition->m_nPlacement)];
                                break;
                            default:
                                break;
                        }
                        if (condition->m_nKind == 1 || condition->m_nKind == 2) {
                            // A leader or enemy who is not on the map, or a placement without a
                            // unit, has no cell to show, so the cursor takes the middle of the
                            // present view.
                            if (IsActiveOnMap(unit)) {
                                SetCursor(place, unit->m_nX, unit->m_nY);
                            } else {
                                CursorFromView(place);
                            }
                        } else if (condition->m_nKind == 3) {
                            // A group the stage does not have falls back to the view in the same
                            // way.
                            if (const PositionGroup* group =
                                    CurrentStage.GroupAt(condition->m_nGroup)) {
                                SetCursor(place, group->m_nX, group->m_nY);
                            } else {
                                CursorFromView(place);
                            }
                        } else if (condition->m_nKind == 4) {
                            SetCursor(place, condition->m_nX, condition->m_nY);
                        }
                        m_nSubStep = 3;
                        return 0;
                    }
                }
            } else if (CancelPressed()) {
                PlaySystemSound(kSoundCancel);
                MenuCursor.Pop(1);
                m_nState = m_nSavedState;
                m_nSubStep = m_nSavedSubStep;
                return 0;
            }
            RedrawMap();
            DrawUnits();
            DrawStageInfo();
            DrawMenuArrow();
            return 0;
        }
        case 3: {
            MoveMapCursor();
            m_pActingUnit = UnitAtCursor(cursor);
            if (DecidePressed()) {
                PlaySystemSound(kSoundDecide);
                if (m_pActingUnit) {
                    OpenSkillList();
                    return 0;
                }
            } else if (CancelPressed()) {
                PlaySystemSound(kSoundCancel);
                MenuCursor.Pop(1);
                // Back to 1 and not 0: sub-step 0 would build the list anew and lose the chosen
                // row.
                m_nSubStep = 1;
                return 0;
            }
            const PositionGroup* area = nullptr;
            // An area group of 0 means that the condition has no area, and the map is drawn
            // without the overlay.
            if (m_pChosenCondition && m_pChosenCondition->m_nAreaGroup != 0)
                area = CurrentStage.GroupAt(m_pChosenCondition->m_nAreaGroup);
            DrawCursorScreen(area ? &area->m_Cells : nullptr, m_pActingUnit);
            return 0;
        }
        case 2:
            // Returns to the map look in sub-step 3, not to the list.
            return SkillListStep(3, true);
        default:
            return 0;
    }
}

// A state of its own for the map menu with the same steps; only the saved state decides where
// cancel leads.
int StageScene::ShowConditionsFromMap() {
    return ShowConditions();
}

// Without a leader on the map sub-step 1 shows a message and decide returns to the menu; with one,
// sub-step 2 asks for the confirmation.
int StageScene::ConfirmStart() {
    switch (m_nSubStep) {
        case 0:
            // The result is a cell index, so 0 is a valid place and only -1 means that no leader
            // stands on the map.
            if (FindPlacedLeader() >= 0) {
                *CurrentCursor() = CursorLevel{0, 1, 0, 0};
                m_nSubStep = 2;
            } else {
                PlaySystemSound(kSoundError);
                m_nSubStep = 1;
            }
            return 0;
        case 1:
            if (DecidePressed()) {
                PlaySystemSound(kSoundDecide);
                MenuCursor.Pop(1);
                m_nState = kStagePrepMenu;
                m_nSubStep = 0;
                return 0;
            }
            RedrawMap();
            DrawUnits();
            Fonts[0].DrawTextInWindow(&BackBuffer, 10000, 10000, 0, 0,
                                      SjisLiteral("リーダーをはいちしてください！"), 0);
            return 0;
        case 2:
            return ConfirmStep(248, kStagePrepMenu, "こうりゃくかいし\nやっぱりやめる", [this] {
                // The list of allies and the links of the carried map events are filled before the
                // first turn-start events run. m_Allies holds pointers into PartyRoster, so the
                // roster's elements must stay where they are during the stage.
                for (FriendRecord& member : PartyRoster)
                    if (member.m_bDeployed != 0) m_Allies.push_back(&member);
                LinkMapEventsToUnits();
                // True tells ConfirmStep to leave the sub-step alone, since an event has already
                // chosen the clear or game over state.
                if (RunTurnStartEvents(0)) return true;
                m_nState = kStageAllyTurnCursor;
                return false;
            });
        default:
            return 0;
    }
}

// Goes from sub-step 0 straight to 2, as there is nothing to check before the question.
int StageScene::ConfirmGoBack() {
    switch (m_nSubStep) {
        case 0:
            *CurrentCursor() = CursorLevel{0, 1, 0, 0};
            m_nSubStep = 2;
            return 0;
        case 2:
            return ConfirmStep(256, kStagePrepMenu, "ひきかえす\nやっぱりやめる", [this] {
                // Giving up neither pays a reward nor sets the cleared flag; it marks the return
                // in Progress and fades out to the world map.
                Progress.m_bBackFromStage = 1;
                SceneMgr.m_nNextScene = kWorldMapScene;
                m_nState = kStageFadeOut;
                return false;
            });
        default:
            return 0;
    }
}
