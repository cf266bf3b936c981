/*
 * Runs the battle as a state machine, with a method per state that does one frame's work and
 * returns. A turn starts by finding who acts; the action is then chosen through the menus or by
 * AiTurn, and both ways go through PrepareEffect to state 8. From there the effect, the popups,
 * the messages and the check for fallen units follow in order, and NextTurn either goes round
 * again or leads to the results. m_nSubStep separates a state's setup from its later frames and
 * returns to 0 on each change of state.
 */
#include <algorithm>

#include "data/database_tables.h"
#include "data/item_list.h"
#include "data/progress_record.h"
#include "data/truncate_to_int.h"
#include "media/draw/dd_context.h"
#include "media/input/input_state.h"
#include "media/sound/ds_sound.h"
#include "media/ui/cursor_stack.h"
#include "scenes/battle/battle_layout.h"
#include "scenes/battle/battle_scene.h"
#include "scenes/battle/battle_sound.h"
#include "scenes/framework/scene_creators.h"
#include "scenes/framework/scene_manager.h"

namespace {

constexpr int kSoundCursor = 0;
constexpr int kSoundDecide = 1;
constexpr int kSoundCancel = 2;
constexpr int kSoundBuzzer = 3;
constexpr int kDecide = 1;
constexpr int kCancel = 2;
constexpr int kMaxListRows = 10;

InputState& Input() {
    return InputStates.CheckedVectorAt(0);
}

// Buttons are bits of wButton, so kDecide and kCancel are masks and both can be set at once; the
// callers test kDecide first.
bool Pressed(int button) {
    return (Input().wButton & button) != 0;
}

// n frames authored at 60 frames per second.
double Frames(int n) {
    return n * SceneMgr.m_dFrameScale;
}

// The sub-step must be cleared together with the state, or the next state would skip its setup.
void SetState(SceneBase& scene, int state) {
    scene.m_nState = state;
    scene.m_nSubStep = 0;
}

}  // namespace

// Waits a moment, then advances the battle until a unit may act. AdvanceTurn answers 1 for
// m_UnitA, 2 for m_UnitB and 0 for nobody yet; another answer ends the battle.
int BattleScene::TurnStart() {
    if (m_nSubStep == 0) {
        MenuCursor.Clear();
        m_nPauseCount = 0;
        m_nSubStep = 1;
    }
    if (m_nSubStep == 1) {
        m_nPauseCount += 1;
        // At a frame scale of 1 the thirteenth call ends the wait, and the turn is advanced on the
        // call after it.
        if (m_nPauseCount > Frames(12)) m_nSubStep = 2;
        return 0;
    }
    const int r = AdvanceTurn();
    if (r == 0) {
        // The pause count is not cleared here, so a turn in which nobody acts does not repeat the
        // full wait.
        m_nSubStep = 1;
    } else if (r == 1) {
        ResetActionFlags(m_UnitA);
        m_pActor = &m_UnitA;
        m_pTarget = &m_UnitB;
        SetState(*this, 2);
    } else if (r == 2) {
        ResetActionFlags(m_UnitB);
        m_pActor = &m_UnitB;
        m_pTarget = &m_UnitA;
        SetState(*this, 7);
    } else {
        ComputeResults(m_ResultLines);
        SetState(*this, 13);
    }
    // The timeline is rebuilt before the redraw so that the picture shows the turn just reached.
    BuildTimeline(0);
    Redraw();
    return 0;
}

int BattleScene::CommandMenu() {
    const BattlePoint menu = BattleLayout[3];
    const int dir = Input().wDir;
    MenuCursor.MoveGrid(dir, menu.x, menu.y, 0, 16, 1, m_nCommands);
    PlaySeOnKey(dir, 2, kSoundCursor);
    if (!Pressed(kDecide)) {
        Redraw();
        DrawCommandMenu();
        return 0;
    }
    PlaySystemSound(kSoundDecide);
    // The clamp keeps the index inside the list, and the inner max gives row 0 even when there are
    // no commands.
    const int row = std::clamp(MenuCursor.m_pCurrent->nRow, 0, std::max(0, m_nCommands - 1));
    const int command = m_Commands[row];
    // The quick command is refused with the buzzer once the actor has used it.
    if (command == 2 && m_pActor->m_bQuickUsed) {
        PlaySystemSound(kSoundBuzzer);
        return 0;
    }
    if (command <= 3) m_bQuickCommand = command == 2;
    // The new cursor level belongs to the next screen; its cancel branch pops it, which brings
    // this menu's row back. Commands 0 to 3 lead to states 3 to 6.
    MenuCursor.Push(0);
    SetState(*this, command + 3);
    return 0;
}

int BattleScene::ConfirmAttack() {
    if (m_nSubStep == 0) {
        // The action type is set before PredictAction, which receives just the result to fill and
        // must learn the action from the scene's fields.
        m_nActionType = kActionAttack;
        TargetPanelPos(MenuCursor.m_pCurrent, *m_pActor, kActionAttack, 0, *m_pTarget);
        PredictAction(m_Result);
        m_nSubStep = 2;
        return 0;
    }
    if (Pressed(kDecide)) {
        PlaySystemSound(kSoundDecide);
        m_pActor->m_Anim.Start(1);
        // The effect is prepared on confirmation, before the change to state 8, where its frames
        // are drawn.
        PrepareEffect(*m_pActor, kActionAttack, 0, *m_pTarget);
        SetState(*this, 8);
    } else if (Pressed(kCancel)) {
        PlaySystemSound(kSoundCancel);
        MenuCursor.Pop(1);
        SetState(*this, 2);
    } else {
        Redraw();
        DrawActionInfo();
    }
    return 0;
}

void BattleScene::RunSkillListInput(int count) {
    const BattlePoint list = BattleLayout[4];
    const int dir = Input().wDir;
    MenuCursor.MoveList(dir, 1, m_nListTop, list.y + 16, 16, list.x, m_nListRows, count, 0,
                        nullptr);
    PlaySeOnKey(dir, 3, kSoundCursor);
}

// The caller must have stored the skill or item id already, since PredictAction is not given it.
// The pushed cursor level holds the target mark and leaves the list's own row untouched.
void BattleScene::OpenListActionConfirm(int actionType, int id) {
    PredictAction(m_Result);
    MenuCursor.Push(0);
    TargetPanelPos(MenuCursor.m_pCurrent, *m_pActor, actionType, id, *m_pTarget);
    m_nSubStep = 2;
}

int BattleScene::ConfirmListAction(int actionType, int id, bool marksQuick) {
    if (Pressed(kDecide)) {
        PlaySystemSound(kSoundDecide);
        // The quick action is spent on confirmation, not when the skill is picked, so cancelling
        // costs nothing.
        if (marksQuick) m_pActor->m_bQuickUsed = 1;
        m_pActor->m_Anim.Start(1);
        PrepareEffect(*m_pActor, actionType, id, *m_pTarget);
        SetState(*this, 8);
    } else if (Pressed(kCancel)) {
        PlaySystemSound(kSoundCancel);
        MenuCursor.Pop(1);
        // Going back to sub-step 1 rather than 0 keeps the list's row and scroll position, which
        // sub-step 0 would reset.
        m_nSubStep = 1;
    } else {
        Redraw();
        DrawActionInfo();
    }
    return 0;
}

// Sub-step 0 resets the list, 1 runs it and 2 is the confirmation, which OpenListActionConfirm
// sets up. ItemMenu follows the same steps.
int BattleScene::SkillMenu() {
    if (m_nSubStep == 0) {
        *MenuCursor.m_pCurrent = CursorLevel();
        m_nListTop = 0;
        m_nActionType = m_bQuickCommand ? kActionQuickSkill : kActionSkill;
        m_nSubStep = 1;
        return 0;
    }
    if (m_nSubStep == 1) {
        const int count = static_cast<int>(m_pActor->m_Skills.size());
        m_nListRows = std::min(kMaxListRows, count);
        RunSkillListInput(count);
        if (Pressed(kDecide)) {
            const int row = MenuCursor.m_pCurrent->nRow;
            // With an empty list every row is out of range, so deciding just sounds the buzzer.
            if (row < 0 || row >= count ||
                !CanUseSkill(*m_pActor, m_pActor->m_Skills[static_cast<size_t>(row)],
                             m_bQuickCommand != 0)) {
                PlaySystemSound(kSoundBuzzer);
                return 0;
            }
            PlaySystemSound(kSoundDecide);
            m_nSkillId = m_pActor->m_Skills[static_cast<size_t>(row)].m_nSkill;
            OpenListActionConfirm(kActionSkill, m_nSkillId);
        } else if (Pressed(kCancel)) {
            PlaySystemSound(kSoundCancel);
            MenuCursor.Pop(1);
            SetState(*this, 2);
        } else {
            Redraw();
            DrawSkillList();
        }
        return 0;
    }
    return ConfirmListAction(m_nActionType, m_nSkillId, m_bQuickCommand != 0);
}

int BattleScene::ItemMenu() {
    CheckedVector<ItemSlot>& inventory = Progress.m_Inventory;
    const int count = static_cast<int>(inventory.size());
    if (m_nSubStep == 0) {
        *MenuCursor.m_pCurrent = CursorLevel();
        // The list opens at the first medicine, the one kind that can be used here; a negative
        // search result becomes row 0.
        const int first = std::max(0, Progress.FindItemOfKind(kItemMedicine));
        MenuCursor.m_pCurrent->nRow = first;
        m_nListTop = first;
        m_nActionType = kActionItem;
        m_nSubStep = 1;
        return 0;
    }
    if (m_nSubStep == 1) {
        m_nListRows = std::min(kMaxListRows, count);
        const BattlePoint list = BattleLayout[5];
        const int dir = Input().wDir;
        MenuCursor.MoveList(dir, 1, m_nListTop, list.y + 16, 16, list.x, m_nListRows, count, 0,
                            nullptr);
        PlaySeOnKey(dir, 3, kSoundCursor);
        if (Pressed(kDecide)) {
            const int row = MenuCursor.m_pCurrent->nRow;
            if (row < 0 || row >= count || !CanUseItemHere(inventory[static_cast<size_t>(row)])) {
                PlaySystemSound(kSoundBuzzer);
                return 0;
            }
            PlaySystemSound(kSoundDecide);
            m_nItemId = inventory[static_cast<size_t>(row)].m_nItem;
            OpenListActionConfirm(kActionItem, m_nItemId);
        } else if (Pressed(kCancel)) {
            PlaySystemSound(kSoundCancel);
            MenuCursor.Pop(1);
            SetState(*this, 2);
        } else {
            Redraw();
            DrawItemList();
        }
        return 0;
    }
    return ConfirmListAction(kActionItem, m_nItemId, false);
}

// Takes the place of the menus: choosing, predicting and preparing the effect all happen in one
// call. The choice must come first because the other two depend on the action fields it sets.
int BattleScene::AiTurn() {
    BattleAiChooseAction(*m_pActor, *m_pTarget);
    PredictAction(m_Result);
    m_pActor->m_Anim.Start(1);
    // An attack has no id, and PrepareEffect reads the weapon from the actor instead.
    const int id = m_nActionType == kActionAttack ? 0
                   : m_nActionType == kActionItem ? m_nItemId
                                                  : m_nSkillId;
    PrepareEffect(*m_pActor, m_nActionType, id, *m_pTarget);
    SetState(*this, 8);
    return 0;
}

int BattleScene::ActionAnimation() {
    if (m_nSubStep == 0) {
        m_bSoundPlayed = 0;
        m_nActionFrame = 0;
        m_nSubStep = 1;
        return 0;
    }
    Redraw();
    DrawActionName();
    // The effect waits 14 frames at a frame scale of 1, while the scene is already being drawn
    // with the action's name. The flag keeps the sound from restarting on each later frame.
    if (m_nActionFrame >= Frames(14)) {
        if (!m_bSoundPlayed) {
            PlayActionSound();
            m_bSoundPlayed = 1;
        }
        if (EffectAnimation()) {
            // The action takes effect once the animation has ended, so the bars do not change
            // while it plays.
            ExecuteAction();
            SetState(*this, 9);
        }
    }
    m_nActionFrame += 1;
    return 0;
}

int BattleScene::DamagePopups() {
    if (m_nSubStep == 0) {
        ResetEffectColours();
        // Both results are stored before the test so that both popups are started; joining the
        // calls with || could skip the second.
        const int startedA = m_UnitA.m_Popup.Start();
        const int startedB = m_UnitB.m_Popup.Start();
        if (!startedA && !startedB) {
            SetState(*this, 10);
            Redraw();
            // With no popup to show, the plain colours are sent at once, after ResetEffectColours
            // has put them back in PaletteShown.
            RestoreEffectPalette();
            return 0;
        }
        m_nSubStep = 1;
        return 0;
    }
    Redraw();
    if (DrawPopups()) SetState(*this, 10);
    return 0;
}

int BattleScene::BattleMessages() {
    if (m_nSubStep == 0) {
        m_nLineCount = 0;
        m_nSubStep = 1;
        return 0;
    }
    if (m_Messages.empty()) {
        SetState(*this, 11);
        Redraw();
        return 0;
    }
    m_nLineCount += 1;
    // A message lasts 70 frames at a frame scale of 1. Its first frame is drawn without the
    // window, which leaves a short gap between two messages.
    if (m_nLineCount < Frames(70)) {
        Redraw();
        if (m_nLineCount != 1) DrawMessage(m_Messages);
        return 0;
    }
    m_nLineCount = 0;
    m_nMessage += 1;
    if (m_nMessage >= static_cast<int>(m_Messages.size())) {
        m_nMessage = 0;
        SetState(*this, 11);
        Redraw();
    }
    return 0;
}

int BattleScene::DeathCheck() {
    if (m_UnitA.m_nDown != 1 && m_UnitB.m_nDown != 1) {
        SetState(*this, 12);
        Redraw();
        return 0;
    }
    Redraw();  // the fallen unit is drawn a last time
    // A value of 1 marks a unit that has just fallen and 2 one already dealt with. Both are
    // non-zero, so NextTurn and ComputeResults treat either as down.
    for (BattleUnit* unit : {&m_UnitA, &m_UnitB})
        if (unit->m_nDown == 1) unit->m_nDown = 2;
    SetState(*this, 12);
    return 0;
}

int BattleScene::NextTurn() {
    if (m_UnitB.m_nDown || m_UnitA.m_nDown) {
        ComputeResults(m_ResultLines);
        SetState(*this, 13);
        Redraw();
        return 0;
    }
    // The messages are cleared for the next action, along with the index into them.
    m_Messages.clear();
    m_nMessage = 0;
    MenuCursor.Clear();
    if (m_nActionType == kActionQuickSkill) {
        // The same unit acts again at once, without a new gauge turn.
        BuildTimeline(0);
        // A quick action skips TurnStart, so the turn limit has to be tested here before the same
        // unit acts again.
        if (m_nCurrentTurn >= m_nTurnLimit) {
            ComputeResults(m_ResultLines);
            SetState(*this, 13);
        } else {
            SetState(*this, m_pActor->m_bEnemy == 0 ? 2 : 7);
        }
    } else {
        SetState(*this, 1);
    }
    Redraw();
    return 0;
}

int BattleScene::Results() {
    if (!Pressed(kDecide)) {
        Redraw();
        DrawResults(m_ResultLines);
        return 0;
    }
    PlaySystemSound(kSoundDecide);
    m_nResultLine += 1;
    // Each press of decide shows the next line. After the last one, or at the first press when
    // there are no lines, both units are written back and the stage scene is requested.
    if (m_nResultLine >= static_cast<int>(m_ResultLines.size())) {
        m_nResultLine = 0;
        m_UnitA.WriteBack();
        m_UnitB.WriteBack();
        SceneMgr.m_nNextScene = kStageScene;
        SetState(*this, 14);
    }
    return 0;
}

void BattleScene::TargetPanelPos(CursorLevel* cursor, BattleUnit& actor, int actionType, int id,
                                 BattleUnit&) {
    if (!cursor) return;
    cursor->nCol = 0;
    cursor->nRow = 0;
    // Side 0 is m_UnitA and 1 is m_UnitB, the reverse of the AI conditions. Side 2 points at the
    // timeline and other values at the terrain name.
    const int side = TargetSide(actor, actionType, id);
    if (side == 0 || side == 1) {
        const BattleRect& body = (side == 0 ? m_UnitA : m_UnitB).m_rcBody;
        cursor->nX = body.left + 16;
        cursor->nY = body.top;
    } else if (side == 2) {
        // 234 puts the middle of the 32-pixel mark at 250, half the width of the 500-pixel
        // timeline.
        cursor->nX = BattleLayout[6].x + 234;
        cursor->nY = BattleLayout[6].y - 32;
    } else {
        cursor->nX = 304;
        cursor->nY = BattleLayout[7].y - 32;
    }
}

void BattleScene::PrepareEffect(BattleUnit& actor, int actionType, int id, BattleUnit&) {
    m_Effect.Start(0);
    m_nEffectSheet = 17;
    m_nEffectW = 128;
    m_nEffectH = 96;
    int animation = 0;
    // An unarmed attack keeps animation 0 and colour 1, which cycles the plain colours.
    int colour = 1;
    if (actionType == kActionAttack) {
        if (actor.m_Equip[0].m_nItem != 0) {
            const ItemRecord& weapon = ItemTable.CheckedVectorAt(actor.m_Equip[0].m_nItem);
            animation = weapon.m_nAnimation;
            colour = weapon.m_nColorAnim;
        }
    } else if (actionType == kActionItem) {
        const ItemRecord& item = ItemTable.CheckedVectorAt(id);
        animation = item.m_nAnimation;
        colour = item.m_nColorAnim;
    } else {
        const SkillRecord& skill = SkillTable.CheckedVectorAt(id);
        animation = skill.m_nAnimation;
        colour = skill.m_nColorAnim;
    }
    // A sheet at least 256 wide holds columns of 20 strips: animation 45 is column 2, row 5, at x
    // 256 and y 240. A narrower sheet is a single column, where it would be at y 2160.
    if (EffectSheetWidth() >= 256) {
        m_nEffectSrcX = ClampToInt(int64_t{animation / 20} * 128);
        m_nEffectSrcY = animation % 20 * 48;
    } else {
        m_nEffectSrcX = 0;
        m_nEffectSrcY = ClampToInt(int64_t{animation} * 48);
    }
    // This copies the strip out of the sheet, so the sheet number and source position must be set
    // before it.
    PaletteEffect(colour);
    const int side = TargetSide(actor, actionType, id);
    if (side == 0 || side == 1) {
        const BattleRect& body = (side == 0 ? m_UnitA : m_UnitB).m_rcBody;
        // Effect and target mark share a centre: 128 pixels from left - 32 and 32 pixels from left
        // + 16 both centre on left + 32.
        m_nEffectX = body.left - 32;
        m_nEffectY = body.top;
    } else if (side == 2) {
        m_nEffectX = BattleLayout[6].x - 64 + 250;
        m_nEffectY = BattleLayout[6].y - 48;
    } else {
        m_nEffectX = 256;
        m_nEffectY = BattleLayout[7].y - 96;
    }
}

void BattleScene::PaletteEffect(int colour) {
    // A kind outside the eight (bad data) is the plain, still kind 0.
    if (colour < 0 || colour > 7) colour = 0;
    // Kind 0 is still, kind 1 cycles the plain colours, and kinds 2 to 7 cycle one of the colour
    // sets.
    m_bColourCycle = colour == 0 ? 0 : 1;
    ApplyEffectColours(colour);
}

bool BattleScene::CanUseItemHere(const ItemSlot& slot) const {
    return slot.IsValid() && ItemTable.CheckedVectorAt(slot.m_nItem).m_nKind == kItemMedicine;
}

int BattleScene::EffectAnimation() {
    const int pattern = m_Effect.Step();
    // The end is tested before drawing, because kNoPattern does not name a cell of the strip.
    if (m_Effect.GetPattern() == AnimSequencer::kNoPattern) {
        // Leaving the counter at its threshold makes the next effect's first cycling call move the
        // colours at once.
        m_nCycleCount = TruncateToInt(3 * SceneMgr.m_dFrameScale);
        return 1;
    }
    DrawEffectFrame(pattern);
    return 0;
}

bool BattleScene::DrawPopups() {
    // The digits' picture is the 48 × 32 corner of the scratch slot.
    CycleEffectColours(m_nPopupCycle, m_nPopupShift, 6, 0, 48, 32);
    // Both popups are drawn before the results are combined, so one ending does not hide the
    // other's frame. The first to end finishes the state.
    const bool endedA = m_UnitA.DrawPopup(&BackBuffer) != 0;
    const bool endedB = m_UnitB.DrawPopup(&BackBuffer) != 0;
    if ((endedA || endedB) && nBpp == 8) m_nPopupCycle = TruncateToInt(6 * SceneMgr.m_dFrameScale);
    return endedA || endedB;
}
