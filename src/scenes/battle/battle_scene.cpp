/*
 * Sets up a one-against-one battle and fades it in and out. The constructor wires the state and
 * effect handlers; Init then hands the global stage link to Begin, which fills both units, picks
 * the attacker and builds the timeline. FadeIn passes control to the first battle state, and
 * FadeOut passes it to the scene manager's next scene. The animation tables are shared by the
 * whole file, and the units and the effect keep pointers to them.
 */
#include "scenes/battle/battle_scene.h"

#include <climits>

#include "data/database_tables.h"
#include "data/enemy_record.h"
#include "data/friend_record.h"
#include "data/system_record.h"
#include "data/truncate_to_int.h"
#include "media/ui/cursor_stack.h"
#include "scenes/battle/battle_layout.h"
#include "scenes/battle/battle_stage_link.h"
#include "scenes/framework/scene_creators.h"
#include "scenes/framework/scene_manager.h"

namespace {

// Animation tables authored at 60 frames per second; the battle scales them
// to the frame rate in use.
AnimTables g_UnitAnims;
AnimTables g_EffectAnims;

int ScaleFrames(int frames) {
    // Scaling this marker would turn "for good" into a finite time, or overflow at a scale above
    // 1.
    if (frames == INT_MAX) return frames;  // shown for good
    // The fraction is dropped: at a scale of 0.5, 11 frames become 5.
    return TruncateToInt(frames * SceneMgr.m_dFrameScale);
}

// Runs at each Begin, not at program start, because the durations depend on the scene manager's
// current frame scale.
void BuildAnimTables() {
    g_UnitAnims = {{{0, INT_MAX}, {-2, 0}},
                   {{0, ScaleFrames(6)}, {1, ScaleFrames(6)}, {2, ScaleFrames(6)}, {-3, 0}}};
    g_EffectAnims = {{{0, ScaleFrames(11)}, {1, ScaleFrames(18)}, {-4, 0}}};
}

std::unique_ptr<SceneBase> CreateBattleScene() {
    return std::make_unique<BattleScene>();
}

}  // namespace

BattleScene::BattleScene() {
    // The order gives the state numbers from 1: SkillMenu stands twice, for states 4 and 5, and
    // Results is 13.
    SetStateHandlers<BattleScene>(
        {&BattleScene::TurnStart, &BattleScene::CommandMenu, &BattleScene::ConfirmAttack,
         &BattleScene::SkillMenu, &BattleScene::SkillMenu, &BattleScene::ItemMenu,
         &BattleScene::AiTurn, &BattleScene::ActionAnimation, &BattleScene::DamagePopups,
         &BattleScene::BattleMessages, &BattleScene::DeathCheck, &BattleScene::NextTurn,
         &BattleScene::Results});
    // Slots share handlers: 0 and 1 differ only in the prediction, 3 and 5 only in the execution.
    m_Handlers[0] = {&BattleScene::PredictPhysical, &BattleScene::ExecuteDamage};
    m_Handlers[1] = {&BattleScene::PredictMagic, &BattleScene::ExecuteDamage};
    m_Handlers[2] = {&BattleScene::PredictHeal, &BattleScene::ExecuteHeal};
    m_Handlers[3] = {&BattleScene::PredictFixedHeal, &BattleScene::ExecuteDamageCut};
    m_Handlers[4] = {&BattleScene::PredictSpecial, &BattleScene::ExecuteTimeShift};
    m_Handlers[5] = {&BattleScene::PredictFixedHeal, &BattleScene::ExecuteHeal};
    m_Handlers[6] = {&BattleScene::PredictSpecial, &BattleScene::ExecuteTerrainChange};
    m_UnitA.Reset();
    m_UnitB.Reset();
    m_nState = -1;
}

BattleScene::~BattleScene() {
    ReleasePictures();
}

void BattleScene::Init() {
    RequestMusic();
    LoadPictures();
    Begin(g_BattleStage);
}

void BattleScene::Begin(const BattleStageLink& stage) {
    m_Stage = stage;
    m_nTerrain = stage.nLand;
    LoadBackground(m_nTerrain);

    m_nCommands = 0;
    // Packs the enabled rows together: with only rows 0 and 2 on, m_Commands starts {0, 2} and
    // m_nCommands is 2. The limit of 4 is also the array's size.
    for (int i = 0; i < static_cast<int>(SystemData.m_BattleMenu.size()) && i < 4; ++i)
        if (SystemData.m_BattleMenu[static_cast<size_t>(i)].m_bOn != 0)
            m_Commands[m_nCommands++] = i;
    // With every command off, one empty row hands the unit to the battle rules.
    if (m_nCommands == 0) m_Commands[m_nCommands++] = 4;

    // A null record leaves that unit as it was, which in a new scene is the constructor's Reset
    // state.
    if (stage.pAlly) m_UnitA.SetupFromFriend(*stage.pAlly);
    if (stage.pEnemy) m_UnitB.SetupFromEnemy(*stage.pEnemy);

    const BattlePoint a = BattleLayout[1];
    m_UnitA.m_rcSprite = {a.x, a.y, a.x + 96, a.y + 96};
    m_UnitA.m_rcBody = {a.x, a.y, a.x + 64, a.y + 96};
    const BattlePoint b = BattleLayout[2];
    m_UnitB.m_rcSprite = {b.x, b.y, b.x + 96, b.y + 96};
    // The body box leaves out the 32 pixels facing the opponent: B's sprite spans x 480 to 576,
    // its body 512 to 576, mirroring A's 64 to 128.
    m_UnitB.m_rcBody = {b.x + 32, b.y, b.x + 96, b.y + 96};

    BuildAnimTables();
    for (BattleUnit* unit : {&m_UnitA, &m_UnitB}) {
        unit->m_Anim.lpTables = &g_UnitAnims;
        unit->m_Anim.Start(0);
    }
    m_Effect.lpTables = &g_EffectAnims;

    if (stage.bAllyPhase) {
        m_pAttacker = &m_UnitA;
        m_pDefender = &m_UnitB;
    } else {
        m_pAttacker = &m_UnitB;
        m_pDefender = &m_UnitA;
    }
    m_pAttacker->m_bStarter = 1;
    m_pDefender->m_bStarter = 0;
    m_pAttacker->m_nGauge = SystemData.m_nAttackerGauge;
    m_pDefender->m_nGauge = SystemData.m_nDefenderGauge;

    m_UnitA.ApplyModifiers(m_nTerrain, nullptr);
    m_UnitB.ApplyModifiers(m_nTerrain, nullptr);
    m_nTurnLimit = TurnLimitOn(LandTable.CheckedVectorAt(m_nTerrain));

    m_nCurrentTurn = 0;
    m_bAttackerActedLast = 0;
    BuildTimeline(0);
    MenuCursor.Clear();
}

int BattleScene::FadeIn() {
    Redraw();
    // Called once per frame; state 1, TurnStart, begins only when the fade has finished.
    if (RunFade(true)) m_nState = 1;
    return 0;
}

int BattleScene::FadeOut() {
    if (!RunFade(false)) return 0;
    ClearScreen();
    SceneMgr.m_bKeepScenes = 0;
    m_nState = -1;
    // The switch waits for the finished fade, so the battle stays the current scene until the
    // screen has been cleared.
    SceneMgr.m_nScene = SceneMgr.m_nNextScene;
    SceneMgr.m_nPrevScene = kBattleScene;
    return 0;
}

void RegisterBattleScene() {
    RegisterSceneCreator(kBattleScene, &CreateBattleScene);
}
