// Pictures and list handling shared by several stage states.
#include <algorithm>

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
#include "scenes/stage/stage_scene.h"
#include "scenes/stage/stage_support.h"

namespace {

constexpr int kSlotAccessory = 6;

// Lines of a unit's memo: 0 when empty, else 1 + its line feeds.
int MemoLines(const UnitRecord& unit) {
    // A trailing line feed counts as one more line: "a\nb" gives 2 and "a\nb\n" gives 3. The skill
    // list and its cursor both shift down by 16 per line, so they must use the same count.
    if (unit.m_strMemo.empty()) return 0;
    return 1 + static_cast<int>(std::count(unit.m_strMemo.begin(), unit.m_strMemo.end(), '\n'));
}

}  // namespace

void StageScene::MoveMapCursor() {
    InputState& input = StageInput();
    MoveCursorByInput(CurrentCursor(), input);
    PlaySeOnKey(input.wDir, 3, kSoundCursor);
}

void StageScene::DrawCursorFrame() {
    const CursorLevel* cursor = CurrentCursor();
    DDBlt(&BackBuffer, cursor->nX, cursor->nY, 32, 32, &ImageBank[kSlotAccessory], 0, 32, 1);
}

void StageScene::DrawMenuArrow() {
    const CursorLevel* cursor = CurrentCursor();
    DDBlt(&BackBuffer, cursor->nX, cursor->nY, 16, 16, &ImageBank[kSlotAccessory], 64, 0, 1);
}

// Draws nothing for a null unit, so the target and cursor screens can pass the unit under the
// cursor without testing it first.
void StageScene::DrawStatusOf(UnitRecord* unit) {
    if (unit) unit->DrawStatusPanel(&BackBuffer, StageLayout[6].x, StageLayout[6].y, 0);
}

void StageScene::DrawCursorScreen(const CheckedVector<CellPos>* area, UnitRecord* panelUnit) {
    RedrawMap();
    if (area) DrawPlacementArea(*area);
    DrawUnits();
    DrawCursorFrame();
    DrawStatusOf(panelUnit);
    ToggleTerrainInfo(StageInput());
}

void StageScene::DrawConfirmWindow(const char* utf8Text) {
    RedrawMap();
    DrawUnits();
    Fonts[0].DrawTextInWindow(&BackBuffer, 10000, 10000, 0, 0, SjisLiteral(utf8Text), 16);
    DrawMenuArrow();
}

// Row 0 is the yes answer and any other row means no. onYes returns true when the step must end
// with m_nState and m_nSubStep left as the callback made them. If it returns false, it must
// already have set the next state, because only the sub-step is reset here. The cursor level is
// popped on no and on cancel; after a yes it is the callback's business.
int StageScene::ConfirmStep(int x, int backState, const char* utf8Text,
                            const std::function<bool()>& onYes) {
    RunMenu(x, 224, 2);
    if (DecidePressed()) {
        PlaySystemSound(kSoundDecide);
        if (CurrentCursor()->nRow == 0) {
            if (onYes()) return 0;
        } else {
            MenuCursor.Pop(1);
            m_nState = backState;
        }
        m_nSubStep = 0;
        return 0;
    }
    if (CancelPressed()) {
        PlaySystemSound(kSoundCancel);
        MenuCursor.Pop(1);
        m_nState = backState;
        m_nSubStep = 0;
        return 0;
    }
    DrawConfirmWindow(utf8Text);
    return 0;
}

// The list is drawn at 216 + 16 * n and the cursor begins 16 below that. With a two-line memo the
// list is at 248 and the cursor at 264. Change this together with DrawSkillListScreen.
void StageScene::RunSkillList(UnitRecord* unit) {
    const int n = MemoLines(*unit);
    const int count = static_cast<int>(unit->m_Skills.size());
    m_nListRows = std::min(count, 10);
    const int dir = StageInput().wDir;
    MenuCursor.MoveList(dir, 1, m_nListTop, 216 + 16 * n + 16, 16, 216, m_nListRows, count, 0,
                        nullptr);
    PlaySeOnKey(dir, 3, kSoundCursor);
}

// The calling state must treat sub-step 2 as its skill list and run SkillListStep there, which
// pops the level pushed here.
void StageScene::OpenSkillList() {
    m_nListTop = 0;
    MenuCursor.Push(0);
    m_nSubStep = 2;
}

int StageScene::SkillListStep(int backSubStep, bool placementArea) {
    if (!m_pActingUnit) return 0;
    RunSkillList(m_pActingUnit);
    if (CancelPressed()) {
        PlaySystemSound(kSoundCancel);
        MenuCursor.Pop(1);
        m_nSubStep = backSubStep;
        return 0;
    }
    DrawSkillListScreen(m_pActingUnit, placementArea);
    return 0;
}

// Uses m_nListTop and m_nListRows as RunSkillList left them, so that has to run first.
void StageScene::DrawSkillListScreen(UnitRecord* unit, bool placementArea) {
    const int n = MemoLines(*unit);
    RedrawMap();
    if (placementArea && CurrentStage.m_pPlacementGroup)
        DrawPlacementArea(CurrentStage.m_pPlacementGroup->m_Cells);
    DrawUnits();
    DrawStatusOf(unit);
    unit->DrawSkillList(&BackBuffer, 216, 216 + 16 * n, m_nListTop, m_nListRows);
    const int row = CurrentCursor()->nRow;
    // A unit without skills still has a cursor row, so the row is tested before it is used as an
    // index.
    if (row >= 0 && row < static_cast<int>(unit->m_Skills.size()))
        unit->m_Skills[static_cast<size_t>(row)].DrawHelp(&BackBuffer, 16, 216 + 16 * n - 24);
    DrawMenuArrow();
}
