/*
 * Loads, draws and releases the battle's pictures, and starts its music and action sounds. Redraw
 * paints the field, units, timeline and land name into BackBuffer; the menu, list, info and
 * message methods add their parts on top according to the scene's current choice. Positions come
 * from BattleLayout and the selected row from MenuCursor. Pictures live in numbered ImageBank
 * slots that must be filled before drawing, with the background in a slot of its own that is
 * replaced when the land changes.
 */
#include <algorithm>
#include <string>

#include "data/database_tables.h"
#include "data/ini_config.h"
#include "data/item_list.h"
#include "data/progress_record.h"
#include "data/truncate_to_int.h"
#include "foundation/fatal_error.h"
#include "foundation/sjis_literal.h"
#include "media/draw/dd_blt.h"
#include "media/draw/dd_context.h"
#include "media/draw/dd_fade.h"
#include "media/draw/dd_fill.h"
#include "media/draw/dd_surface.h"
#include "media/draw/dd_window.h"
#include "media/draw/image_file_table.h"
#include "media/sound/ds_sound.h"
#include "media/text/font.h"
#include "media/ui/cursor_stack.h"
#include "media/ui/mes_box.h"
#include "scenes/battle/battle_layout.h"
#include "scenes/battle/battle_scene.h"
#include "scenes/battle/battle_sound.h"
#include "scenes/framework/scene_manager.h"
#include "scenes/title/scene_music.h"

namespace {

constexpr int kSoundAttack = 8;
constexpr int kBattleChannel = 1;
constexpr int kBattleMusicSlot = 3;

constexpr int kSlotSkin = 2;
constexpr int kSlotIndicators = 6;
constexpr int kSlotTimeline = 16;
constexpr int kSlotBackground = 21;
// LoadPictures passes the length 5 by hand, so a change to this list must change that number too.
constexpr int32_t kBattleSlots[] = {8, 16, 17, 18, 19};
// Adds slot 21 to the loaded slots, because LoadBackground fills that one separately. Slots 2 and
// 6 are drawn from in this file but neither loaded nor released by it.
constexpr int32_t kReleasedSlots[] = {8, 16, 17, 18, 19, 21};

constexpr int kScreenW = 640;
constexpr int kBattleFieldH = 320;
constexpr int kTimelineW = 500;
constexpr int kTimelineH = 32;
constexpr int kTickW = 4;
constexpr uint32_t kWindowOutline = 189;

// Indexed by command number 0 to 3, not by menu row: m_Commands may list them in another order or
// leave some out.
constexpr const char* kCommandCaptions[4] = {"こうげき", "スキル", "クイック", "もちもの"};

// Makes the background slot from row 21 after the row took `path` (cut to
// the table's bound).
bool CreateBackground(std::string_view path) {
    ImageFileEntry& row = ImageFileTable[kSlotBackground];
    // Passes the row's other values back unchanged, so the colour key, memory types and mirror
    // sizes set for slot 21 apply to whichever picture is loaded.
    row.Set(path, row.nColorKey, row.nMemoryType, row.nDTMemoryType, row.nAlias, row.nPalIndexMap,
            row.nIgnoreError, row.nMirrorWidth, row.nMirrorHeight, row.nWidth, row.nHeight);
    const int32_t result = DDCreateSurfaceFromFile(
        &ImageBank[kSlotBackground], row.szPath, row.nColorKey, nBpp, row.nMemoryType,
        row.nDTMemoryType, row.nAlias, row.nPalIndexMap, row.nMirrorWidth, row.nMirrorHeight, 0);
    return DDCheckSurfaceError(result);
}

void DrawPanel(int x, int y, int w, int h) {
    DDDrawWindow(&BackBuffer, x, y, w, h, &ImageBank[kSlotSkin], 1, kWindowOutline);
}

}  // namespace

void BattleScene::RequestMusic() {
    PlaySceneMusic(kBattleChannel, kBattleMusicSlot, Progress.m_BgmNames[kBattleMusicSlot]);
}

void BattleScene::LoadPictures() {
    // A failed load shows a message and asks for the program to close; the method itself still
    // returns normally to its caller.
    if (DDLoadSurfaceTable(ImageBank, kBattleSlots, 5)) return;
    ErrorMesBoxF("%s", SjisLiteral("ビットマップの読み込みに失敗！").c_str());
    PostFailureClose();
}

void BattleScene::ReleasePictures() {
    for (int32_t slot : kReleasedSlots) DDReleaseSurface(&ImageBank[slot]);
    // The sound of the last action is held apart from the image slots, so it needs its own
    // release.
    DSReleaseBufferGrope(ActionSound);
}

bool BattleScene::RunFade(bool in) {
    const double step = SceneMgr.m_nFadeSpeed;
    return in ? DDFadeIn(PaletteShown, 0, 255, 0, 0, 0, step, Palette, 0)
              : DDFadeOut(PaletteShown, 0, 255, 0, 0, 0, step, Palette, 0);
}

void BattleScene::ClearScreen() {
    DDClear(&BackBuffer, 16);
}

// Tries the land's own picture, then the default one, and gives up with a message only when both
// fail. An empty name goes straight to the default. The old surface is released first because the
// new one takes the same slot. ExecuteTerrainChange calls this in the middle of a battle.
void BattleScene::LoadBackground(int land) {
    DDReleaseSurface(&ImageBank[kSlotBackground]);
    const std::string& name = LandTable.CheckedVectorAt(land).m_strBackground;
    if (!name.empty() && CreateBackground(name)) return;
    if (CreateBackground(SjisLiteral("bmp\\back\\デフォルト.bmp"))) return;
    ErrorMesBoxF("%s", SjisLiteral("背景ビットマップの読み込みに失敗！").c_str());
    PostFailureClose();
}

// Draws from back to front. The background covers the top 320 rows and would hide whatever was
// drawn there earlier, so it must come first. The status panels begin at row 319 and overlap its
// last row.
void BattleScene::Redraw() {
    DDBlt(&BackBuffer, 0, 0, kScreenW, kBattleFieldH, &ImageBank[kSlotBackground], 0, 0, 0);
    m_UnitA.DrawStatus(&BackBuffer, 1, 319);
    m_UnitB.DrawStatus(&BackBuffer, 321, 319);
    m_UnitA.DrawSprite(&BackBuffer, BattleLayout[1].x, BattleLayout[1].y);
    m_UnitB.DrawSprite(&BackBuffer, BattleLayout[2].x, BattleLayout[2].y);
    DrawTimeline(BattleLayout[6].x, BattleLayout[6].y);
    DrawTerrainName();
}

void BattleScene::DrawTimeline(int x, int y) {
    SD* sheet = &ImageBank[kSlotTimeline];
    DDBlt(&BackBuffer, x, y, kTimelineW, kTimelineH, sheet, 0, 0, 0);
    // With no turn limit there is no scale, and the division below would be by zero, so the bar is
    // left without marks.
    if (m_nTurnLimit == 0) return;
    // The current-turn mark blinks between two pictures, 20 frames each.
    const int period = std::max(1, TruncateToInt(20 * SceneMgr.m_dFrameScale));
    const int markX = m_nBlinkCount < period ? 512 : 516;
    if (++m_nBlinkCount >= 2 * period) m_nBlinkCount = 0;
    // Pixels per turn. With a limit of 50 a turn is 10 pixels wide, so turn 7 lies 70 pixels right
    // of x.
    const double scale = static_cast<double>(kTimelineW) / m_nTurnLimit;
    const struct {
        const BattleUnit& unit;
        // Source columns in the sheet for entries still to come and entries already acted, so the
        // two units and both states look different.
        int future, acted;
    } sides[] = {{m_UnitA, 528, 536}, {m_UnitB, 544, 552}};
    for (const auto& side : sides)
        for (const TimelineEntry& entry : side.unit.m_Timeline)
            DDBlt(&BackBuffer, TruncateToInt(entry.nTurn * scale + x), y, kTickW, kTimelineH, sheet,
                  entry.bActed ? side.acted : side.future, 0, 0);
    // Drawn last so that the current-turn mark covers a unit's tick on the same turn.
    DDBlt(&BackBuffer, TruncateToInt(m_nCurrentTurn * scale + x), y, kTickW, kTimelineH, sheet,
          markX, 0, 0);
}

void BattleScene::DrawTerrainName() {
    LandTable.CheckedVectorAt(m_nTerrain)
        .DrawInfo(&BackBuffer, BattleLayout[7].x, BattleLayout[7].y, 0);
}

void BattleScene::DrawCommandMenu() {
    const BattlePoint menu = BattleLayout[3];
    // The panel grows by 16 pixels for each command, the same height as a text row.
    DrawPanel(menu.x, menu.y, 80, m_nCommands * 16);
    for (int row = 0; row < m_nCommands && row < 4; ++row) {
        const int command = m_Commands[row];
        if (command < 0 || command > 3) continue;  // the fallback command shows an empty row
        Fonts[0].DrawText(&BackBuffer, menu.x + 16, menu.y + 16 * row,
                          SjisLiteral(kCommandCaptions[command]));
    }
    DrawMenuIndicator();
}

void BattleScene::DrawMenuIndicator() {
    // The cursor level supplies the position, so a current level must exist before this is called.
    // DrawTargetIndicator needs the same.
    const CursorLevel& cursor = *MenuCursor.m_pCurrent;
    DDBlt(&BackBuffer, cursor.nX, cursor.nY, 16, 16, &ImageBank[kSlotIndicators], 64, 0, 1);
}

void BattleScene::DrawTargetIndicator() {
    const CursorLevel& cursor = *MenuCursor.m_pCurrent;
    DDBlt(&BackBuffer, cursor.nX, cursor.nY, 32, 32, &ImageBank[kSlotIndicators], 0, 96, 1);
}

// Shows the numbers held in m_Result, so the chosen action must have been predicted before this is
// drawn.
void BattleScene::DrawActionInfo() {
    const BattlePoint at = BattleLayout[8];
    DrawPanel(at.x, at.y, 272, 48);
    const std::string* name = &SjisLiteral("こうげき");
    if (m_nActionType == kActionItem)
        name = &ItemTable.CheckedVectorAt(m_nItemId).m_strName;
    else if (m_nActionType != kActionAttack)
        name = &SkillTable.CheckedVectorAt(m_nSkillId).m_strName;
    Fonts[0].DrawText(&BackBuffer, at.x, at.y, *name);
    Fonts[0].DrawTextF(&BackBuffer, at.x, at.y + 16, "HIT %d%%", m_Result.nHit);
    // A skill may have no unit to act on; then the HP line is left out.
    if (m_Result.pTarget) {
        const int amount = m_Result.nAmount;
        const int magnitude = amount < 0 ? -amount : amount;
        // The sign picks the wording. With 50 HP, an amount of -30 prints "HP +30 (50+30)" and 30
        // prints "HP -30 (50-30)". The sum is shown but not worked out, so the limits at 0 and
        // base HP do not appear.
        Fonts[0].DrawTextF(&BackBuffer, at.x, at.y + 32,
                           amount < 0 ? "HP +%d (%d+%d)" : "HP -%d (%d-%d)", magnitude,
                           m_Result.pTarget->Value(kStatHp), magnitude);
    }
    DrawTargetIndicator();
}

void BattleScene::DrawSkillList() {
    const BattlePoint list = BattleLayout[4];
    m_pActor->DrawSkillList(&BackBuffer, list.x, list.y, m_nListTop, m_nListRows, m_bQuickCommand);
    const int row = MenuCursor.m_pCurrent->nRow;
    // The help line needs a row that exists: an actor without m_pUnit or a cursor beyond the
    // skills, as with an empty list, draws the list alone.
    if (m_pActor->m_pUnit && row >= 0 && row < static_cast<int>(m_pActor->m_pUnit->m_Skills.size()))
        m_pActor->m_pUnit->m_Skills[static_cast<size_t>(row)].DrawHelp(&BackBuffer, 16,
                                                                       list.y - 24);
    DrawMenuIndicator();
}

void BattleScene::DrawItemList() {
    const BattlePoint list = BattleLayout[5];
    // The leading :: below calls the free function; without it the name would mean this method,
    // which takes no arguments.
    CheckedVector<ItemSlot>& inventory = Progress.m_Inventory;
    ::DrawItemList(&BackBuffer, list.x, list.y, inventory, m_nListTop, m_nListRows, 1, 0, nullptr,
                   nullptr);
    const int row = MenuCursor.m_pCurrent->nRow;
    if (row >= 0 && row < static_cast<int>(inventory.size()))
        inventory[static_cast<size_t>(row)].DrawHelp(&BackBuffer, 16, list.y - 24);
    DrawMenuIndicator();
}

// A plain attack has no record to name, so no box is drawn for it.
void BattleScene::DrawActionName() {
    const BattlePoint at = BattleLayout[9];
    if (m_nActionType == kActionItem)
        ItemTable.CheckedVectorAt(m_nItemId).DrawNameBox(&BackBuffer, at.x, at.y);
    else if (m_nActionType != kActionAttack)
        SkillTable.CheckedVectorAt(m_nSkillId).DrawNameBox(&BackBuffer, at.x, at.y);
}

void BattleScene::DrawMessage(const CheckedVector<std::string>& lines) {
    // An index outside the list draws nothing. This covers an empty list, where even index 0 is
    // out of range, as after ResetActionFlags clears the messages.
    if (m_nMessage < 0 || m_nMessage >= static_cast<int>(lines.size())) return;
    const BattlePoint at = BattleLayout[10];
    Fonts[0].DrawTextInWindow(&BackBuffer, at.x, at.y, 0, 0, lines[static_cast<size_t>(m_nMessage)],
                              0);
}

void BattleScene::DrawResults(const CheckedVector<std::string>& lines) {
    // Uses its own index, m_nResultLine, so moving through the results does not disturb
    // m_nMessage.
    if (m_nResultLine < 0 || m_nResultLine >= static_cast<int>(lines.size())) return;
    const BattlePoint at = BattleLayout[11];
    Fonts[0].DrawTextInWindow(&BackBuffer, at.x, at.y, 350, 112,
                              lines[static_cast<size_t>(m_nResultLine)], 0);
}

void BattleScene::PlayActionSound() {
    // Releases the previous sound first, so the early return for the standard attack sound does
    // not leave an old one loaded.
    DSReleaseBufferGrope(ActionSound);
    const BattleUnit& actor = Actor();
    const std::string* name = nullptr;
    if (m_nActionType == kActionAttack) {
        const int weapon = actor.m_Equip[0].m_nItem;
        // Item 0 means no weapon is equipped. That case and a weapon without a sound name both
        // fall back to the standard attack sound.
        if (weapon != 0 && !ItemTable.CheckedVectorAt(weapon).m_strSound.empty()) {
            name = &ItemTable.CheckedVectorAt(weapon).m_strSound;
        } else {
            PlaySystemSound(kSoundAttack);
            return;
        }
    } else if (m_nActionType == kActionItem) {
        name = &ItemTable.CheckedVectorAt(m_nItemId).m_strSound;
    } else {
        name = &SkillTable.CheckedVectorAt(m_nSkillId).m_strSound;
    }
    DSReplaceBufferGrope(ActionSound, *name, IniConfig[kIniSeVolume]);
}
