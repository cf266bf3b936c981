// The stage scene's object: construction, the one-time set-up, the fade-in
// with the stage-start and after-battle events, and the fade-out.
#include "scenes/stage/stage_scene.h"

#include <memory>

#include "data/database_tables.h"
#include "data/progress_record.h"
#include "data/stage_record.h"
#include "data/system_record.h"
#include "foundation/sjis_literal.h"
#include "media/draw/dd_fade.h"
#include "media/draw/dd_fill.h"
#include "media/draw/dd_context.h"
#include "media/draw/dd_surface.h"
#include "media/draw/image_file_table.h"
#include "media/ui/cursor_stack.h"
#include "media/ui/mes_box.h"
#include "scenes/battle/battle_stage_link.h"
#include "scenes/framework/scene_creators.h"
#include "scenes/framework/scene_manager.h"
#include "scenes/stage/stage_support.h"

const StagePoint StageLayout[kStageLayoutRows] = {
    {32, 192}, {208, 192}, {16, 460},  {208, 224}, {264, 192},   {72, 72},
    {16, 16},  {216, 216}, {216, 216}, {216, 48},  {10000, 440}, {16, 16},
};

// Rows follow the order of the handlers from Placement to ConfirmGoBack in the constructor, so a
// row moved here must move there too. Init lists at most 7 of them, by index.
const char* const PrepMenuCaptions[7] = {
    "はいち",           "いちこうかん",     "とりけす",   "マップをみる",
    "じょうけんをみる", "こうりゃくかいし", "ひきかえす",
};
// Same order as the handlers from SearchNextAlly to ConfirmTurnEnd in the constructor.
const char* const MapMenuCaptions[4] = {"サーチ", "じょうけんをみる", "もちもの", "ターンエンド"};
// Empty until a StageScene is constructed, since the texts are converted at run time.
std::string UnitCommandCaptions[5];

namespace {

// The image-bank slots the stage draws from.
constexpr int32_t kStageSlots[] = {2, 5, 6, 7, 12, 13, 15, 20};
// Must equal the length of kStageSlots: Init passes it as the number of slots to load, while the
// destructor walks the array itself.
constexpr int kStageSlotCount = 8;

std::unique_ptr<SceneBase> CreateStageScene() {
    return std::make_unique<StageScene>();
}

// Indices of the switched-on entries; a list with none offers row 0 alone.
int32_t CollectMenu(CheckedVector<MenuFlag>& flags, int32_t* entries, int capacity) {
    // Flags 0, 1, 0, 1 give entries 1 and 3 and the result 2. The entries array needs room for one
    // index even when flags is empty, because of the fallback to row 0.
    int32_t count = 0;
    for (int i = 0; i < static_cast<int>(flags.size()) && i < capacity; ++i)
        if (flags.CheckedVectorAt(i).m_bOn != 0) entries[count++] = i;
    if (count == 0) entries[count++] = 0;
    return count;
}

// False while the fade is still running, so FadeIn comes back with its state unchanged until this
// turns true.
bool FadeInFrame() {
    return DDFadeIn(PaletteShown, 0, 255, 0, 0, 0, SceneMgr.m_nFadeSpeed, Palette, 0);
}

bool FadeOutFrame() {
    return DDFadeOut(PaletteShown, 0, 255, 0, 0, 0, SceneMgr.m_nFadeSpeed, Palette, 0);
}

}  // namespace

StageScene::StageScene() {
    // Handlers are held by position: one inserted in the middle shifts all the later ones. The two
    // EmptyState rows keep StageClear and GameOver in their places.
    SetStateHandlers<StageScene>({
        &StageScene::PrepMenu,
        &StageScene::Placement,
        &StageScene::SwapPositions,
        &StageScene::Unplace,
        &StageScene::ViewMap,
        &StageScene::ShowConditions,
        &StageScene::ConfirmStart,
        &StageScene::ConfirmGoBack,
        &StageScene::AllyTurnCursor,
        &StageScene::SelectDestination,
        &StageScene::AfterSpecialCommand,
        &StageScene::SelectAttackTarget,
        &StageScene::AfterAllyAction,
        &StageScene::UseSkillOnMap,
        &StageScene::UseItemOnMap,
        &StageScene::MapMenu,
        &StageScene::SearchNextAlly,
        &StageScene::ShowConditionsFromMap,
        &StageScene::ItemsFromMap,
        &StageScene::ConfirmTurnEnd,
        &StageScene::BeforeBattle,
        &StageScene::EnemyPhaseStep,
        &StageScene::EnemyAiStep,
        &StageScene::EventThread,
        &StageScene::EmptyState,
        &StageScene::EmptyState,
        &StageScene::StageClear,
        &StageScene::GameOver,
    });
    // Also ordered by position, so a new command handler belongs at the end unless the command
    // numbers change with it.
    m_CmdHandlers = {
        &StageScene::CmdNone,       &StageScene::CmdMessage,    &StageScene::CmdWait,
        &StageScene::CmdMoveCursor, &StageScene::CmdEnemyGroup, &StageScene::CmdEventVariable,
        &StageScene::CmdVariable,   &StageScene::CmdMapChip,    &StageScene::CmdEventGraphic,
        &StageScene::CmdBgm,        &StageScene::CmdStatus,     &StageScene::CmdMoney,
        &StageScene::CmdItems,      &StageScene::CmdShop,       &StageScene::CmdHireShop,
        &StageScene::CmdParty,      &StageScene::CmdStageClear, &StageScene::CmdGameOver,
    };
    // Row 0 has no caption; the loop starts at 1 and the row is cleared separately.
    static const char* const kCommandCaptions[5] = {"", "たたかう", "たいき", "スキル", "もちもの"};
    for (int i = 1; i < 5; ++i) UnitCommandCaptions[i] = SjisLiteral(kCommandCaptions[i]);
    UnitCommandCaptions[0].clear();

    m_nSubStep = 0;
    m_nStageTurn = 1;
    m_bAllyPhase = 1;
    m_nViewX = 0;
    m_nViewY = 0;
    m_EnemyGroupFlags.assign(kEnemyGroupCount, 0);
    // Group 0 starts switched on and the others off. This is set here, before Init asks which
    // enemies' groups are active.
    m_EnemyGroupFlags.CheckedVectorAt(0) = 1;
    m_nEventResult = kEventNothing;
    // Stage number 0 counts as cleared before without a look at the flags.
    m_bClearedBefore = Progress.m_nStageNumber == 0
                           ? 1
                           : Progress.m_ClearedFlags.CheckedVectorAt(Progress.m_nStageNumber);
    m_bExtraAction = 0;
    m_pLeader = nullptr;
    m_nState = -1;
}

StageScene::~StageScene() {
    for (int32_t slot : kStageSlots) DDReleaseSurface(&ImageBank[slot]);
    // The battle must not reach a grid that is gone.
    g_BattleStage.RemoveUnitFromGrid = nullptr;
}

void StageScene::Update() {
    UpdateScene(kButtonDecide | kButtonCancel | kButtonTerrainInfo);
}

// Sets the stage up once. The order matters: the grids get their size before enemies are entered
// in them, and the placement group is looked up before the cursor is put on its cell.
void StageScene::Init() {
    // 1. Music of slot 2: the stage's own, remembered as the stage music name.
    std::string name;
    // Without music of its own the stage plays the default, and the name remembered in Progress
    // stays as it was.
    if (!CurrentStage.m_strBgm.empty()) {
        Progress.m_BgmNames[0] = CurrentStage.m_strBgm;
        name = Progress.m_BgmNames[0];
    } else {
        name = SystemData.m_strDefaultBgm[0];
    }
    PlaySceneMusic(0, 2, name);

    // 2. Pictures.
    if (!DDLoadSurfaceTable(ImageBank, kStageSlots, kStageSlotCount)) MemoryErrorMesBox();

    // 3. Menus.
    m_nPrepCount = CollectMenu(SystemData.m_PrepMenu, m_PrepEntries, 7);
    // The capacities 7, 5 and 4 match the caption tables, so a longer flag list cannot yield a row
    // without a caption entry.
    m_nCommandCount = CollectMenu(SystemData.m_UnitMenu, m_CommandEntries, 5);
    m_nMapMenuCount = CollectMenu(SystemData.m_MapMenu, m_MapMenuEntries, 4);

    // 4. Grids as long as the map's tile list.
    const size_t cells = CurrentStage.m_Tiles.size();
    m_UnitGrid.assign(cells, nullptr);
    for (CheckedVector<int32_t>* grid : {&m_MoveGrid, &m_ThreatGrid, &m_AreaGrid, &m_DistGrid,
                                         &m_VisitGrid, &m_ReachGrid, &m_FreeGrid})
        grid->assign(cells, 0);

    // 5. Party: stage flags cleared; the last leader in roster order leads.
    m_pLeader = nullptr;
    // Flags are cleared for empty slots as well, but only a member with a class can lead. Each
    // match overwrites the one before, and with no match the leader stays null.
    for (FriendRecord& member : PartyRoster) {
        member.ClearStageFlags();
        if (member.m_nClass != 0 && member.m_bLeader != 0) m_pLeader = &member;
    }

    // 6. Enemies, placed where their cell lies on the map and their group is active.
    LoadStageEnemies(m_OwnedEnemies, m_Enemies, CurrentStage.m_Placements);
    for (EnemyRecord* enemy : m_Enemies) {
        // Both coordinates are tested before CellIndex is used. On a map 20 wide, x = 19 passes
        // and x = 20 does not.
        const bool onMap = enemy->m_nX >= 0 && enemy->m_nX < CurrentStage.m_nWidth &&
                           enemy->m_nY >= 0 && enemy->m_nY < CurrentStage.m_nHeight;
        if (onMap && IsEnemyGroupActive(enemy)) {
            enemy->m_bDeployed = 1;
            m_UnitGrid.CheckedVectorAt(CellIndex(enemy->m_nX, enemy->m_nY)) = enemy;
        } else {
            // The enemy stays in m_Enemies but takes no cell of the unit grid.
            enemy->m_bDeployed = 0;
        }
    }

    // 7, 8. The placement group; the view starts on its representative cell.
    CurrentStage.m_pPlacementGroup = CurrentStage.GroupAt(CurrentStage.m_nPlacementGroup);
    // Without a placement group the view starts on cell 0, 0.
    const PositionGroup* group = CurrentStage.m_pPlacementGroup;
    SetCursor(CurrentCursor(), group ? group->m_nX : 0, group ? group->m_nY : 0);
    MenuCursor.Clear();

    // The callback holds this scene's pointer, which is why the destructor resets it.
    g_BattleStage.RemoveUnitFromGrid = [this](UnitRecord& unit) { RemoveUnitFromGrid(&unit); };
}

// Draws the map and units under the fade, then picks the next state by the scene it came from. A
// non-zero RunEvents ends the pass at once, before the state changes below it, so the order of the
// calls decides which event timing comes first.
int StageScene::FadeIn() {
    RedrawMap();
    DrawUnits();
    if (!FadeInFrame()) return 0;

    // Any previous scene other than the world map is treated as a return from battle.
    if (SceneMgr.m_nPrevScene == kWorldMapScene) {
        if (RunEvents(nullptr, kTimingStageStart) != 0) return 0;
        MenuCursor.Clear();
        m_nState = kStagePrepMenu;
        m_nSubStep = 0;
        return 0;
    }

    // Back from a battle.
    SendPlayBgm(0, 2);
    MenuCursor.Clear();
    if (RunEvents(m_pActingUnit, kTimingAfterBattle) != 0) return 0;
    if (RunEvents(m_pActingUnit, kTimingHolderAfterBattle) != 0) return 0;
    // A missing unit counts as not fallen.
    const bool enemyDown = m_pBattleEnemy && m_pBattleEnemy->m_bDown != 0;
    const bool allyDown = m_pBattleAlly && m_pBattleAlly->m_bDown != 0;
    // If both sides are down, only the enemy's events are run. For a fallen leader the leader's
    // event comes before the general one.
    if (enemyDown) {
        if (RunEvents(m_pActingUnit, kTimingEnemyFell) != 0) return 0;
        if (RunEvents(m_pActingUnit, kTimingHolderEnemyFell) != 0) return 0;
    } else if (allyDown) {
        if (m_pBattleAlly->m_bLeader != 0 && RunEvents(m_pActingUnit, kTimingLeaderFell) != 0)
            return 0;
        if (RunEvents(m_pActingUnit, kTimingAllyFell) != 0) return 0;
        if (RunEvents(m_pActingUnit, kTimingHolderAllyFell) != 0) return 0;
    }

    if (m_bAllyPhase != 0) {
        // An ally no longer active on the map leaves the cursor where it was.
        if (IsActiveOnMap(m_pBattleAlly))
            SetCursor(CurrentCursor(), m_pBattleAlly->m_nX, m_pBattleAlly->m_nY);
        if (SystemData.m_bExtraActionOnKill != 0 && enemyDown) m_bExtraAction = 1;
        m_nState = kStageAfterAllyAction;
        m_nSubStep = 0;
        return 0;
    }
    // In the enemy phase the enemy's action has to be closed first; a non-zero result leaves
    // before the next step is chosen.
    if (EndUnitAction(m_pBattleEnemy)) return 0;
    MenuCursor.Collapse();
    m_nState = kStageEnemyPhaseStep;
    m_nSubStep = 0;
    return 0;
}

// Hands over to the next scene once the fade is complete. Leaving for the world map puts the state
// back to the constructor's -1; for other scenes it becomes 0 and the scenes are kept, so that the
// stage's units and grids survive a battle.
int StageScene::FadeOut() {
    if (!FadeOutFrame()) return 0;
    DDClear(&BackBuffer, 16);
    if (SceneMgr.m_nNextScene == kWorldMapScene) {
        m_nState = -1;
    } else {
        SceneMgr.m_bKeepScenes = 1;
        m_nState = 0;
        m_nSubStep = 0;
    }
    // Recorded before the switch, so the next scene can tell where it was entered from, as FadeIn
    // does here.
    SceneMgr.m_nPrevScene = kStageScene;
    SceneMgr.m_nScene = SceneMgr.m_nNextScene;
    return 0;
}

int StageScene::EmptyState() {
    return 0;
}

// Copies what the battle needs into g_BattleStage. The casts give null when a unit is missing or
// is of the other side's type, so neither pointer can hold the wrong kind of record.
void StageScene::FillBattleLink() {
    g_BattleStage.pAlly = dynamic_cast<FriendRecord*>(m_pBattleAlly);
    g_BattleStage.pEnemy = dynamic_cast<EnemyRecord*>(m_pBattleEnemy);
    g_BattleStage.nLand = m_nBattleLand;
    g_BattleStage.bAllyPhase = m_bAllyPhase;
    g_BattleStage.bClearedBefore = m_bClearedBefore;
    g_BattleStage.nExpPercent = CurrentStage.m_nExpPercent;
    g_BattleStage.nReplayExpPercent = CurrentStage.m_nReplayExpPercent;
    g_BattleStage.RemoveUnitFromGrid = [this](UnitRecord& unit) { RemoveUnitFromGrid(&unit); };
}

void RegisterStageScene() {
    RegisterSceneCreator(kStageScene, &CreateStageScene);
}
