#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "data/cell_pos.h"
#include "data/event_command_defs.h"
#include "data/enemy_record.h"
#include "data/event_records.h"
#include "data/friend_record.h"
#include "data/stage_record.h"
#include "data/unit_record.h"
#include "foundation/checked_vector.h"
#include "scenes/camp/shop.h"
#include "scenes/framework/scene_base.h"

struct CursorLevel;
struct InputState;
class EnemyAiOrder;
class StageScene;

// The stage scene's per-frame operation for one event command code: 0 while
// the command runs, non-zero once it has finished.
using EventCommandHandler = int32_t (StageScene::*)();

// What the last event pass left: 0 nothing, 1 the stage is cleared, 2 game over.
using EventResult = int32_t;
constexpr EventResult kEventNothing = 0;
constexpr EventResult kEventStageClear = 1;
constexpr EventResult kEventGameOver = 2;

// The stage states, in the order of the state table.
enum StageState : int32_t {
    kStageFadeIn = 0,
    kStagePrepMenu = 1,
    kStagePlacement = 2,
    kStageSwapPositions = 3,
    kStageUnplace = 4,
    kStageViewMap = 5,
    kStageShowConditions = 6,
    kStageConfirmStart = 7,
    kStageConfirmGoBack = 8,
    kStageAllyTurnCursor = 9,
    kStageSelectDestination = 10,
    kStageAfterSpecialCommand = 11,
    kStageSelectAttackTarget = 12,
    kStageAfterAllyAction = 13,
    kStageUseSkillOnMap = 14,
    kStageUseItemOnMap = 15,
    kStageMapMenu = 16,
    kStageSearchNextAlly = 17,
    kStageShowConditionsFromMap = 18,
    kStageItemsFromMap = 19,
    kStageConfirmTurnEnd = 20,
    kStageBeforeBattle = 21,
    kStageEnemyPhaseStep = 22,
    kStageEnemyAiStep = 23,
    kStageEventThread = 24,
    kStageClear = 27,
    kStageGameOver = 28,
    kStageFadeOut = 29,
};
constexpr int kStageStateCount = 30;
constexpr int kEnemyGroupCount = 101;

// Event timings of the trigger points.
constexpr int kTimingAllyTurnStart = 0;
constexpr int kTimingAllyTurnEnd = 1;
constexpr int kTimingAllyActionEnd = 2;
constexpr int kTimingSpecialCommand = 3;
constexpr int kTimingEnemyTurnStart = 4;
constexpr int kTimingEnemyTurnEnd = 5;
constexpr int kTimingEnemyActionEnd = 6;
constexpr int kTimingTurnStart = 7;
constexpr int kTimingTurnEnd = 8;
constexpr int kTimingActionEnd = 9;
constexpr int kTimingBeforeBattle = 10;
constexpr int kTimingAfterBattle = 11;
constexpr int kTimingEnemyFell = 12;
constexpr int kTimingAllyFell = 13;
constexpr int kTimingLeaderFell = 14;
constexpr int kTimingHolderActionEnd = 15;
constexpr int kTimingHolderSpecialCommand = 16;
constexpr int kTimingHolderBeforeBattle = 17;
constexpr int kTimingHolderAfterBattle = 18;
constexpr int kTimingHolderEnemyFell = 19;
constexpr int kTimingHolderAllyFell = 20;
constexpr int kTimingStageStart = 21;

// A screen position of the stage's windows; x 10000 centres a text window.
struct StagePoint {
    int32_t x = 0;
    int32_t y = 0;
};
constexpr int kStageLayoutRows = 12;
extern const StagePoint StageLayout[kStageLayoutRows];

// Menu captions as UTF-8 literals (drawn in Shift-JIS through SjisLiteral).
extern const char* const PrepMenuCaptions[7];
extern const char* const MapMenuCaptions[4];
// Shift-JIS rows of the unit command menu; row 0 is the special command's
// label, filled for the acting unit when its menu is built.
extern std::string UnitCommandCaptions[5];

// The tactical map of one stage: preparation, the allies' turns, the enemy
// phase, the event passes, the clear and the game over. The operations are
// split over several files by phase:
//   stage_scene.cpp            object, Init, fade-in and fade-out
//   stage_scene_prep.cpp       preparation states 1 to 8
//   stage_scene_turn.cpp       ally turn states 9 to 21
//   stage_scene_enemy_phase.cpp enemy phase states 22 and 23
//   stage_scene_clear.cpp      stage clear and game over
//   stage_map_cursor.cpp       view, cursor, unit grid and placement
//   stage_map_draw.cpp         map, units, overlays, menus and windows
//   ranges, event triggers and thread, event commands, enemy orders and map
//   skills and items live in files of their own.
class StageScene : public SceneBase {
public:
    StageScene();
    ~StageScene() override;

    // The shared frame with the latch mask of decide, cancel and button 4.
    void Update() override;
    void Init() override;
    int FadeIn() override;
    int FadeOut() override;

    // ---- Preparation states ----
    int PrepMenu();
    int Placement();
    int SwapPositions();
    int Unplace();
    int ViewMap();
    int ShowConditions();
    int ConfirmStart();
    int ConfirmGoBack();

    // ---- Ally turn ----
    int AllyTurnCursor();
    int SelectDestination();
    int AfterSpecialCommand();
    int SelectAttackTarget();
    int AfterAllyAction();
    int UseSkillOnMap();
    int UseItemOnMap();
    int MapMenu();
    int SearchNextAlly();
    int ShowConditionsFromMap();
    int ItemsFromMap();
    int ConfirmTurnEnd();
    int BeforeBattle();

    // ---- Enemy phase ----
    int EnemyPhaseStep();
    int EnemyAiStep();

    // ---- End of the stage ----
    int StageClear();
    int GameOver();
    // States 25 and 26: never entered.
    int EmptyState();

    // ---- View, cursor and unit grid ----
    // View := the cursor cell - (9, 7).
    void SetViewFromCursor(CursorLevel* level);
    // Cursor := the view cell + (9, 7), at pixel (288, 224).
    void CursorFromView(CursorLevel* cursor);
    // Cursor to the cell (not clamped), the view following it.
    void SetCursor(CursorLevel* cursor, int x, int y);
    // One step (three with button 3) of the held direction, kept on the map.
    void MoveCursorByInput(CursorLevel* cursor, const InputState& input);
    UnitRecord* UnitAtCursor(const CursorLevel* cursor);
    UnitRecord* UnitAtCell(const CellPos& cell);
    bool IsPlaced(const UnitRecord* unit) const;
    bool IsEnemyGroupActive(const UnitRecord* unit);
    // The unit exists, is active on the map, has not acted and its side's phase runs.
    bool CanAct(UnitRecord* unit);
    // The smallest cell index holding an ally leader; -1 when none.
    int FindPlacedLeader();
    bool TakeOffGrid(UnitRecord* unit);
    // The preparation's placing rule on a cell of the placement group.
    bool PlaceInGroup(UnitRecord* unit, const CellPos& cell);
    bool PlaceAtCursor(UnitRecord* unit, const CursorLevel* cursor);
    // A unit onto (x, y) or the nearest cell free of active units.
    bool PlaceUnitNear(UnitRecord* unit, int x, int y);
    void FloodNearestFree(int x, int y, int p);
    // Every cell holding the unit becomes empty; the unit's flags stay.
    void RemoveUnitFromGrid(UnitRecord* unit);
    // Carried map events linked to the units standing on their cells.
    void LinkMapEventsToUnits();

    // ---- Drawing onto BackBuffer ----
    void RedrawMap();
    void DrawTerrain();
    void DrawUnits();
    void DrawEventIcons();
    void DrawMoveRange(CheckedVector<int32_t>& grid);
    void DrawPlacementArea(const CheckedVector<CellPos>& cells);
    void ToggleTerrainInfo(const InputState& input);
    void DrawPrepMenu();
    void DrawUnitCommandMenu();
    void DrawMapMenu();
    void DrawStageInfo();

    // ---- Ranges (per-cell floods) ----
    void ComputeMoveRange(UnitRecord* unit, int x, int y);
    void ComputeThreatArea(UnitRecord* unit, int x, int y);
    void ComputeNeighbourArea(UnitRecord* unit, int x, int y, int keepCentre);
    void ComputeDistanceField(UnitRecord* unit, int ux, int uy, int tx, int ty);
    // Route score (lower is nearer, -1 no route) with a substitute destination.
    int PathScore(UnitRecord* unit, int ax, int ay, int bx, int by, int& outX, int& outY);
    void FloodMoveByTerrain(int x, int y, int p);
    void FloodMoveFlat(int x, int y, int p);
    void FloodRadius(int x, int y, int p);
    void FloodThreat(int x, int y, int p);
    void FlagNeighbours(int x, int y);
    void FloodDistanceByTerrain(int x, int y, int p);
    void FloodDistanceFree(int x, int y, int p);
    void FloodDistanceFlat(int x, int y, int p);
    void PathFloodByTerrain(int x, int y, int p);
    void PathFloodFree(int x, int y, int p);
    void PathFloodFlat(int x, int y, int p);
    void PathFloodReach(int x, int y, int p);
    void PathFindNearest(int x, int y, int p);

    // ---- Event triggers and the event thread ----
    // One trigger pass; the event result (0 when the stage goes on).
    int32_t RunEvents(UnitRecord* unit, int timing);
    bool FindNextEvent(UnitRecord* unit, int timing);
    bool PageConditionsHold(EventPage* page, MapEvent* event);
    EventPage* FirstActivePage(MapEvent* event);
    bool PresenceConditionHolds(UnitRecord* unit, MapEvent* event, EventPage* page,
                                CheckedVector<UnitRecord*>* list);
    bool CollectPresenceUnits(CheckedVector<UnitRecord*>* list, UnitRecord* unit, MapEvent* event,
                              int range, int who, int group);
    bool CollectTargetAllies(CheckedVector<UnitRecord*>* list, CheckedVector<FriendRecord*>& units,
                             MapEvent* event, int range, int group);
    bool CollectTargetEnemies(CheckedVector<UnitRecord*>* list, CheckedVector<EnemyRecord*>& units,
                              MapEvent* event, int range, int group);
    bool MatchUnitInRange(CheckedVector<UnitRecord*>* list, UnitRecord* unit, MapEvent* event,
                          int range, int group);
    // Deployed, not down and, for an enemy, its group flag set.
    bool IsActiveOnMap(const UnitRecord* unit);
    bool IsOnEventCell(const UnitRecord* unit, const MapEvent* event);
    bool IsInPositionGroup(const UnitRecord* unit, const CheckedVector<CellPos>& cells);
    // The trigger points; true when an event ended the stage (state 27 or 28).
    bool EndUnitAction(UnitRecord* unit);
    bool RunTurnStartEvents(int side);
    bool EndPhase(int side);
    // The special command's label for the unit; false when it has none.
    bool SpecialCommandName(UnitRecord* unit, std::string& caption);
    // State 24: the event thread's frame loop (never run as a frame state).
    int EventThread();

    // ---- Event commands (by code) ----
    int32_t CmdNone();
    int32_t CmdMessage();
    int32_t CmdWait();
    int32_t CmdMoveCursor();
    int32_t CmdEnemyGroup();
    int32_t CmdEventVariable();
    int32_t CmdVariable();
    int32_t CmdMapChip();
    int32_t CmdEventGraphic();
    int32_t CmdBgm();
    int32_t CmdStatus();
    int32_t CmdMoney();
    int32_t CmdItems();
    int32_t CmdShop();
    int32_t CmdHireShop();
    int32_t CmdParty();
    int32_t CmdStageClear();
    int32_t CmdGameOver();

    // ---- Enemy orders ----
    // The order choice; sets m_nAiBehaviour, the unit's destination and, for
    // a heal, m_nAiSkillSlot.
    UnitRecord* ChooseAiAction(EnemyRecord* unit);
    bool AiTargetPlayerSide(EnemyRecord* unit, EnemyAiOrder& order, UnitRecord*& out);
    bool AiTargetOwnSide(EnemyRecord* unit, EnemyAiOrder& order, UnitRecord*& out);
    bool AiMoveToDestination(EnemyRecord* unit, EnemyAiOrder& order, UnitRecord*& out);
    bool IsOnFlaggedCell(const UnitRecord* unit, CheckedVector<int32_t>& grid);
    void ComputeApproach(UnitRecord* unit, int x, int y, int tx, int ty);
    void FloodApproachByTerrain(int x, int y, int points);
    void FloodApproachFlat(int x, int y, int points);
    // True when a battle follows.
    bool ApplyAiAction(UnitRecord* unit, UnitRecord* target);
    // Moves a unit on the grid; a grid (or null) limits the destination.
    bool MoveUnit(UnitRecord* unit, int x, int y, CheckedVector<int32_t>* grid);
    void PutUnitOnCell(UnitRecord* unit, int x, int y);
    // m_UnitCommands for the acting ally after its move.
    void BuildUnitCommands(UnitRecord* unit);

    // ---- Skills and items on the map ----
    bool IsOpponent(UnitRecord* unit, UnitRecord* other);
    bool CanUseSkillOutsideBattle(UnitRecord* user, SkillSlot& slot);
    bool IsValidHealTarget(UnitRecord* target, UnitRecord* user, SkillSlot& slot);
    bool UseSkillOnUnit(UnitRecord* target, UnitRecord* user, SkillSlot& slot);
    bool CanUseItemOnMap(UnitRecord* user, ItemSlot& slot);
    bool IsValidItemTarget(UnitRecord* target, UnitRecord* user, ItemSlot& slot);
    bool UseItemOnUnit(UnitRecord* target, UnitRecord* user, ItemSlot& slot);
    bool ApplyRecovery(UnitRecord* target, int hp, int sp, int hit, int critical, int attribute);

    // ---- Members ----
    int32_t m_nCmdStep = 0;     // sub-step of the running event command
    int32_t m_nSavedState = 0;  // where ShowConditions returns to
    int32_t m_nSavedSubStep = 0;
    int32_t m_nPrepCount = 0;               // rows of the preparation menu
    int32_t m_PrepEntries[7] = {};          // indices into PrepMenuCaptions
    int32_t m_nCommandCount = 0;            // unit commands switched on
    int32_t m_CommandEntries[5] = {};       // indices into UnitCommandCaptions
    CheckedVector<int32_t> m_UnitCommands;  // rows offered to the acting unit
    int32_t m_nMapMenuCount = 0;
    int32_t m_MapMenuEntries[4] = {};           // indices into MapMenuCaptions
    FriendRecord* m_pLeader = nullptr;          // a PartyRoster element
    CheckedVector<FriendRecord*> m_Allies;      // members placed at the start
    CheckedVector<EnemyRecord> m_OwnedEnemies;  // the stage's enemy units
    CheckedVector<EnemyRecord*> m_Enemies;      // into m_OwnedEnemies, by placement
    CheckedVector<UnitRecord*> m_UnitGrid;      // per cell, by CellIndex
    CheckedVector<int32_t> m_MoveGrid;
    CheckedVector<int32_t> m_ThreatGrid;
    CheckedVector<int32_t> m_AreaGrid;
    CheckedVector<int32_t> m_DistGrid;
    CheckedVector<int32_t> m_VisitGrid;
    CheckedVector<int32_t> m_ReachGrid;
    CheckedVector<int32_t> m_FreeGrid;
    int32_t m_nAiBehaviour = 0;  // 0 none or approach, 1 fight, 2 heal
    int32_t m_nAiSkillSlot = 0;  // skill slot used on the map
    int32_t m_nChosenItem = 0;   // inventory row of an item use
    int32_t m_nListTop = 0;
    int32_t m_nListRows = 0;
    int32_t m_nViewX = 0;  // map cell at the view's top left
    int32_t m_nViewY = 0;
    int32_t m_nStageTurn = 1;
    int32_t m_bAllyPhase = 1;
    CheckedVector<int32_t> m_EnemyGroupFlags;  // 101 flags, non-zero = active
    FriendRecord* m_pPlacingMember = nullptr;
    UnitRecord* m_pActingUnit = nullptr;
    UnitRecord* m_pTarget = nullptr;
    EnemyRecord* m_pActingEnemy = nullptr;
    int32_t m_nEventTiming = 0;
    MapEvent* m_pEvent = nullptr;
    EventPage* m_pPage = nullptr;
    EventAct* m_pAct = nullptr;
    std::array<EventCommandHandler, kEventCommandCount> m_CmdHandlers{};
    CheckedVector<UnitRecord*> m_PresenceMatches;
    Shop m_Shop;                           // the shop of event command 13
    UnitRecord* m_pBattleAlly = nullptr;   // player side of the coming battle
    UnitRecord* m_pBattleEnemy = nullptr;  // enemy side
    int32_t m_nBattleLand = 0;             // LandTable index of the battle cell
    EventResult m_nEventResult = kEventNothing;
    int32_t m_bEventQuit = 0;
    int32_t m_bClearedBefore = 0;
    int32_t m_bExtraAction = 0;  // the acting unit may act again

private:
    // The battle's hand-over: the two units, the land and who started it.
    void FillBattleLink();
    // The map cursor moved by the stage input, with the cursor sound.
    void MoveMapCursor();
    // The target cursor of the attack, a skill or an item: the picture, the
    // way back to the unit command menu, and the start next to the unit.
    void DrawTargetScreen();
    void BackToUnitCommands();
    void OpenNeighbourTarget(UnitRecord* unit);
    // Sub-step 3 of a skill or an item used on the map: decide on a unit in
    // the area applies it (use) when the pick is still there (chosen).
    int UseOnTargetStep(bool chosen, const std::function<bool(UnitRecord*)>& use);
    // The skill list of a unit with its help line and arrow (ViewMap's
    // sub-step 2 and the skill use on the map).
    void DrawSkillListScreen(UnitRecord* unit, bool placementArea);
    void RunSkillList(UnitRecord* unit);
    // Opens the acting unit's skill list (sub-step 2) from the top.
    void OpenSkillList();
    // Sub-step 2 of the looking states: the acting unit's skill list until
    // cancel goes back to backSubStep.
    int SkillListStep(int backSubStep, bool placementArea);
    // A centred two-row confirmation window with the menu arrow.
    void DrawConfirmWindow(const char* utf8Text);
    // The running yes/no window at (x, 224): the first row calls onYes (true
    // when it has handed over and the sub-step must stay), the second row and
    // cancel go back to backState.
    int ConfirmStep(int x, int backState, const char* utf8Text, const std::function<bool()>& onYes);
    // The picture of the map-cursor states: map, area, units, cursor frame,
    // status panel and terrain information.
    void DrawCursorScreen(const CheckedVector<CellPos>* area, UnitRecord* panelUnit);
    void DrawCursorFrame();
    void DrawMenuArrow();
    void DrawStatusOf(UnitRecord* unit);
    // Enemy-step pause: true on the frame that acts.
    bool PauseDone();

    // Conditions of the stage information list (ShowConditions).
    const StageCondition* m_ConditionRows[18] = {};
    bool m_bNoConditions = false;
    const StageCondition* m_pChosenCondition = nullptr;
};

// The thread procedure of thEvent: EventThread on the scene manager's stage.
void EventThreadStart();
// The stage scene registered with the scene manager's creators.
void RegisterStageScene();
// The blink counters of the event icons, the range overlay and the placement
// area back to their start (they are shared by every stage; tests).
void ResetStageBlinkCounters();
