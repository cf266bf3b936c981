#pragma once

#include <cstdint>
#include <string>

#include "data/item_record.h"
#include "data/skill_record.h"
#include "data/skill_slot.h"
#include "foundation/checked_vector.h"
#include "media/ui/anim_sequencer.h"
#include "scenes/battle/action_result.h"
#include "scenes/battle/battle_stage_link.h"
#include "scenes/battle/battle_unit.h"
#include "scenes/framework/scene_base.h"

class AiCondition;
class AiRule;
struct CursorLevel;

// Action types of the battle (m_nActionType).
constexpr int32_t kActionAttack = 0;
constexpr int32_t kActionSkill = 1;
constexpr int32_t kActionQuickSkill = 2;
constexpr int32_t kActionItem = 3;

// The one-against-one battle: side A the player's unit, side B the enemy.
class BattleScene : public SceneBase {
public:
    // A prediction handler (result, actor, skill, unit) and an execution
    // handler (actor, skill, unit) → 1 when the effect took place.
    using PredictHandler = void (BattleScene::*)(ActionResult&, BattleUnit&, SkillRecord&,
                                                 BattleUnit*);
    using ExecuteHandler = int (BattleScene::*)(BattleUnit&, SkillRecord&, BattleUnit*);
    struct EffectHandler {
        PredictHandler pPredict = nullptr;
        ExecuteHandler pExecute = nullptr;
    };

    BattleScene();
    ~BattleScene() override;

    void Update() override { UpdateScene(3); }
    void Init() override;
    int FadeIn() override;
    int FadeOut() override;

    // Init without its music, pictures and menu: the units, boxes, gauges,
    // terrain and timeline from what the stage handed over.
    void Begin(const BattleStageLink& stage);

    // States 1..13.
    int TurnStart();
    int CommandMenu();
    int ConfirmAttack();
    int SkillMenu();
    int ItemMenu();
    int AiTurn();
    int ActionAnimation();
    int DamagePopups();
    int BattleMessages();
    int DeathCheck();
    int NextTurn();
    int Results();

    // Actions and formulas.
    void PredictAction(ActionResult& result);
    void PredictAttack(ActionResult& result, BattleUnit& actor, BattleUnit& target);
    void PredictSkill(ActionResult& result, BattleUnit& actor, SkillRecord& skill,
                      BattleUnit& target);
    void PredictItem(ActionResult& result, BattleUnit& actor, ItemRecord& item, BattleUnit& target);
    void PredictPhysical(ActionResult& result, BattleUnit& actor, SkillRecord& skill,
                         BattleUnit* unit);
    void PredictMagic(ActionResult& result, BattleUnit& actor, SkillRecord& skill,
                      BattleUnit* unit);
    void PredictHeal(ActionResult& result, BattleUnit& actor, SkillRecord& skill, BattleUnit* unit);
    void PredictFixedHeal(ActionResult& result, BattleUnit& actor, SkillRecord& skill,
                          BattleUnit* unit);
    void PredictSpecial(ActionResult& result, BattleUnit& actor, SkillRecord& skill,
                        BattleUnit* unit);
    int ExecuteAction();
    void ExecuteAttack(BattleUnit& actor, BattleUnit& target);
    void ExecuteSkill(BattleUnit& actor, SkillRecord& skill, BattleUnit& target);
    void ExecuteItem(BattleUnit& actor, ItemRecord& item, BattleUnit& target);
    int ExecuteDamage(BattleUnit& actor, SkillRecord& skill, BattleUnit* unit);
    int ExecuteHeal(BattleUnit& actor, SkillRecord& skill, BattleUnit* unit);
    int ExecuteDamageCut(BattleUnit& actor, SkillRecord& skill, BattleUnit* unit);
    int ExecuteTimeShift(BattleUnit& actor, SkillRecord& skill, BattleUnit* unit);
    int ExecuteTerrainChange(BattleUnit& actor, SkillRecord& skill, BattleUnit* unit);
    int ApplyDamage(BattleUnit& target, int amount);
    int HealAmount(BattleUnit& target, int amount, int attribute);
    void ApplyHeal(BattleUnit& target, int amount);
    int ClampStatChange(BattleUnit& unit, int amount, int attribute);
    void ApplyStatChanges(BattleUnit& actor, SkillRecord& skill, BattleUnit& unit);
    void ApplyItemStatChanges(BattleUnit& actor, ItemRecord& item, BattleUnit& unit);
    void ChangeStat(BattleUnit& unit, int stat, int change, int maximum);
    int TargetSide(const BattleUnit& actor, int actionType, int id) const;
    bool CanUseSkill(const BattleUnit& unit, const SkillSlot& slot, bool quickOnly) const;
    int SkillCost(const SkillRecord& skill) const { return skill.m_nCost; }

    // Turn order.
    int AdvanceTurn();
    int PickActorByGauge();
    void BuildTimeline(int dropCurrent);
    void PruneTimeline(BattleUnit& unit, int dropCurrent);
    void ShiftTimeline(int n, BattleUnit& actor);
    void ResetActionFlags(BattleUnit& unit);
    // The battle's turn count on a land: the system's count, scaled by a land
    // whose effect is battle time in percent, never above the most a battle holds.
    static int TurnLimitOn(const LandRecord& land);

    // Battle rules of a unit without the command menu.
    void BattleAiChooseAction(BattleUnit& unit, BattleUnit& other);
    bool ChooseBattleAiRule(BattleUnit& unit, BattleUnit& other, bool quickPass);
    bool AiConditionsHold(BattleUnit& unit, const CheckedVector<AiCondition>& conditions,
                          BattleUnit& other);

    // End of the battle.
    void ComputeResults(CheckedVector<std::string>& lines);
    void BattleEndRecovery(BattleUnit& unit);

    // Pictures, sounds and drawing.
    void LoadBackground(int land);
    void TargetPanelPos(CursorLevel* cursor, BattleUnit& actor, int actionType, int id,
                        BattleUnit& target);
    void PrepareEffect(BattleUnit& actor, int actionType, int id, BattleUnit& target);
    int EffectAnimation();
    void PlayActionSound();
    void Redraw();
    void DrawTimeline(int x, int y);
    void DrawTerrainName();
    void DrawCommandMenu();
    void DrawActionInfo();
    void DrawSkillList();
    void DrawItemList();
    bool DrawPopups();
    void DrawMessage(const CheckedVector<std::string>& lines);
    void DrawResults(const CheckedVector<std::string>& lines);

    int32_t m_nCommands = 0;
    int32_t m_Commands[4] = {};
    int32_t m_nListTop = 0;
    int32_t m_nListRows = 0;
    BattleUnit m_UnitA;
    BattleUnit m_UnitB;
    BattleUnit* m_pAttacker = nullptr;
    BattleUnit* m_pDefender = nullptr;
    BattleUnit* m_pActor = nullptr;
    BattleUnit* m_pTarget = nullptr;
    int32_t m_nCurrentTurn = 0;
    int32_t m_nTurnLimit = 0;
    int32_t m_bSideAActs = 0;
    // Whether the attacker took the last action; cleared when a battle begins.
    int32_t m_bAttackerActedLast = 0;
    int32_t m_nTerrain = 0;
    int32_t m_nActionType = 0;
    int32_t m_bQuickCommand = 0;
    int32_t m_nSkillId = 0;
    int32_t m_nItemId = 0;
    ActionResult m_Result;
    AnimSequencer m_Effect;
    int32_t m_nActionFrame = 0;
    int32_t m_nEffectX = 0;
    int32_t m_nEffectY = 0;
    int32_t m_nEffectSrcX = 0;
    int32_t m_nEffectSrcY = 0;
    int32_t m_nEffectW = 0;
    int32_t m_nEffectH = 0;
    int32_t m_nEffectSheet = 0;
    int32_t m_bColourCycle = 0;
    CheckedVector<std::string> m_Messages;
    int32_t m_nMessage = 0;
    CheckedVector<std::string> m_ResultLines;
    int32_t m_nResultLine = 0;
    EffectHandler m_Handlers[7];
    // What the stage handed over when the battle began.
    BattleStageLink m_Stage;

    // State counters kept between frames.
    int32_t m_nPauseCount = 0;
    int32_t m_nLineCount = 0;
    int32_t m_bSoundPlayed = 0;
    int32_t m_nCycleCount = 0;
    int32_t m_nShiftCount = 0;
    int32_t m_nPopupCycle = 0;
    int32_t m_nPopupShift = 0;
    int32_t m_nBlinkCount = 0;

private:
    BattleUnit& Actor() { return m_bSideAActs ? m_UnitA : m_UnitB; }
    BattleUnit& Other() { return m_bSideAActs ? m_UnitB : m_UnitA; }
    BattleUnit* UnitOfSide(int side);
    void Miss(BattleUnit& unit);
    bool CriticalRoll() const;
    int SignedAmount(BattleUnit& unit, int amount, int attribute);
    void RunSkillListInput(int count);
    // Sub-step 2 of the skill and the item menus: the prediction and the
    // target panel of the picked one, then decide starts the action (marking
    // a quick skill as used) and cancel goes back to the list.
    void OpenListActionConfirm(int actionType, int id);
    int ConfirmListAction(int actionType, int id, bool marksQuick);
    // Medicine with a count: the items the battle's item menu accepts.
    bool CanUseItemHere(const ItemSlot& slot) const;
    void PaletteEffect(int colour);

    // The drawing-layer and music side of the states (battle_scene_draw.cpp).
    void RequestMusic();
    void LoadPictures();
    void ReleasePictures();
    // One frame of the fade-in or fade-out; true when it has finished.
    bool RunFade(bool in);
    void ClearScreen();
    void DrawActionName();
    // The menu's 16 × 16 arrow and the 32 × 32 target mark on the cursor.
    void DrawMenuIndicator();
    void DrawTargetIndicator();
    int EffectSheetWidth() const;
    void ApplyEffectColours(int colour);
    void ResetEffectColours();
    void RestoreEffectPalette();
    // Every `period` frames the six effect colour ranges rotate by a growing
    // shift; the scratch picture's area (w × h from x) takes the new colours.
    void CycleEffectColours(int32_t& cycle, int32_t& shift, int period, int x, int w, int h);
    void DrawEffectFrame(int pattern);
};

// The battle's creator in the scene table.
void RegisterBattleScene();
