// The stage picture: terrain, event icons, units, range overlays, terrain
// information, the three menus and the stage information window.
#include <string>

#include "data/chip_index.h"
#include "data/database_tables.h"
#include "data/progress_record.h"
#include "data/stage_record.h"
#include "foundation/sjis_literal.h"
#include "media/draw/dd_batch.h"
#include "media/draw/dd_blt.h"
#include "media/draw/dd_context.h"
#include "media/draw/dd_fill.h"
#include "media/draw/dd_window.h"
#include "media/draw/image_file_table.h"
#include "media/input/input_state.h"
#include "media/text/font.h"
#include "media/ui/cursor_stack.h"
#include "scenes/battle/battle_sound.h"
#include "scenes/framework/scene_manager.h"
#include "scenes/stage/stage_scene.h"
#include "scenes/stage/stage_support.h"

namespace {

// 20 by 15 cells of 32 pixels make 640 by 480, exactly the area RedrawMap fills.
constexpr int kViewCols = 20;
constexpr int kViewRows = 15;
constexpr int kCell = 32;
constexpr int kSlotWindow = 2;
constexpr int kSlotAccessory = 6;
constexpr int kSlotMapChip = 12;
constexpr int kSlotEvent = 15;
constexpr uint32_t kBackground = 16;
constexpr uint32_t kOutline = 189;

// Blink counters of the event icons, the range overlay and the placement area.
int g_IconCounter = 0;
// Each counter advances once per draw call, so drawing the same thing twice in one frame would
// make it blink faster.
int g_RangeCounter = 0;
int g_AreaCounter = 0;

// Must hold before CellIndex or TileAt is used, as the view may reach past the edge of a small
// map.
bool OnMap(int x, int y) {
    return x >= 0 && x < CurrentStage.m_nWidth && y >= 0 && y < CurrentStage.m_nHeight;
}

// Frame 0 up to `first` frames (at 60 per second), frame 32 after it; the
// counter starts again at `period`.
int BlinkFrame(int& counter, int first, int period) {
    ++counter;
    int frame = 0;
    // With 30 and 60 at frame scale 1, calls 1 to 30 give 0 and calls 31 to 60 give 32; call 60
    // also resets the counter. A frame scale of 2 doubles both spans.
    if (counter > first * SceneMgr.m_dFrameScale) {
        frame = 32;
        if (counter >= period * SceneMgr.m_dFrameScale) counter = 0;
    }
    return frame;
}

void DrawOverlay(int x, int y, int frame) {
    DDBlt(&BackBuffer, x, y, kCell, kCell, &ImageBank[kSlotAccessory], frame, 64, 1);
}

// The height is 16 pixels for each row, matching the line spacing of the menu texts.
void DrawMenuWindow(int x, int y, int w, int rows) {
    DDDrawWindow(&BackBuffer, x, y, w, 16 * rows, &ImageBank[kSlotWindow], 1, kOutline);
}

}  // namespace

void ResetStageBlinkCounters() {
    g_IconCounter = g_RangeCounter = g_AreaCounter = 0;
}

// The fill comes first and remains visible where the view lies outside the map. Units are not
// included: callers draw them afterwards, so that they cover terrain and icons.
void StageScene::RedrawMap() {
    DDFillRect(&BackBuffer, 0, 0, 640, 480, kBackground);
    DrawTerrain();
    DrawEventIcons();
}

void StageScene::DrawTerrain() {
    DDBeginSpriteBatch(0);
    for (int i = 0; i < kViewRows; ++i) {
        for (int j = 0; j < kViewCols; ++j) {
            const int x = m_nViewX + j;
            const int y = m_nViewY + i;
            if (!OnMap(x, y)) continue;
            // Two lookups: the map cell names a row of LandTable, and that row names the picture
            // on the chip sheet.
            const int chip = LandTable.CheckedVectorAt(TileAt(x, y)).m_nChip;
            if (!ChipOnSheet(chip)) continue;
            // The sheet has 8 chips to a row: chip 19 is column 3, row 2, so its source is at 96,
            // 64.
            DDBlt(&BackBuffer, kCell * j, kCell * i, kCell, kCell, &ImageBank[kSlotMapChip],
                  (chip % 8) * kCell, (chip / 8) * kCell, 0);
        }
    }
    DDFlushSpriteBatch();
}

void StageScene::DrawUnits() {
    DDBeginSpriteBatch(0);
    for (int i = 0; i < kViewRows; ++i) {
        for (int j = 0; j < kViewCols; ++j) {
            const int x = m_nViewX + j;
            const int y = m_nViewY + i;
            if (!OnMap(x, y)) continue;
            // Units are found through m_UnitGrid, not the unit lists, so a unit appears where the
            // grid has it and nowhere else.
            UnitRecord* unit = m_UnitGrid.CheckedVectorAt(CellIndex(x, y));
            if (IsActiveOnMap(unit)) unit->DrawChip(&BackBuffer, kCell * j, kCell * i, 0);
        }
    }
    DDFlushSpriteBatch();
}

void StageScene::DrawEventIcons() {
    const int frame = BlinkFrame(g_IconCounter, 30, 60);
    DDBeginSpriteBatch(0);
    for (MapEvent& event : CurrentStage.m_Events) {
        // Unlike terrain and units, events are walked as a list, so those outside the view have to
        // be skipped here.
        if (event.m_nX < m_nViewX || event.m_nX >= m_nViewX + kViewCols) continue;
        if (event.m_nY < m_nViewY || event.m_nY >= m_nViewY + kViewRows) continue;
        // Chosen anew on every draw, so the icon follows the turn and the variables; an event with
        // no active page shows none.
        const EventPage* page = FirstActivePage(&event);
        if (!page) continue;
        const int g = page->m_nGraphic;
        // A graphic beyond any sheet (a damaged file or command) shows no icon.
        if (g < 0 || g > kMaxChip) continue;
        // Graphics run down the sheet, 15 to a column, and each column is 64 wide to hold both
        // blink frames. Graphic 17 is column 1, row 2: its source is x 64 or 96, y 64.
        DDBlt(&BackBuffer, (event.m_nX - m_nViewX) * kCell, (event.m_nY - m_nViewY) * kCell, kCell,
              kCell, &ImageBank[kSlotEvent], frame + (g / 15) * 64, (g % 15) * kCell, 1);
    }
    DDFlushSpriteBatch();
}

// The grid has one value per map cell, addressed by CellIndex; any nonzero value counts as within
// range.
void StageScene::DrawMoveRange(CheckedVector<int32_t>& grid) {
    const int frame = BlinkFrame(g_RangeCounter, 20, 40);
    DDBeginSpriteBatch(0);
    for (int i = 0; i < kViewRows; ++i) {
        for (int j = 0; j < kViewCols; ++j) {
            const int x = m_nViewX + j;
            const int y = m_nViewY + i;
            if (OnMap(x, y) && grid.CheckedVectorAt(CellIndex(x, y)) != 0)
                DrawOverlay(kCell * j, kCell * i, frame);
        }
    }
    DDFlushSpriteBatch();
}

void StageScene::DrawPlacementArea(const CheckedVector<CellPos>& cells) {
    const int frame = BlinkFrame(g_AreaCounter, 20, 40);
    DDBeginSpriteBatch(0);
    for (const CellPos& cell : cells) {
        // Only cells in the view: one far off the map (a damaged file) shows nothing.
        const int64_t col = int64_t{cell.x} - m_nViewX;
        const int64_t row = int64_t{cell.y} - m_nViewY;
        if (col < 0 || col >= kViewCols || row < 0 || row >= kViewRows) continue;
        DrawOverlay(static_cast<int>(col) * kCell, static_cast<int>(row) * kCell, frame);
    }
    DDFlushSpriteBatch();
}

void StageScene::ToggleTerrainInfo(const InputState& input) {
    if (input.wButton & kButtonTerrainInfo) {
        PlaySystemSound(kSoundDecide);
        // Flips between 0 and 1, which works only while the field holds one of these two values.
        Progress.m_bShowOverlay = 1 - Progress.m_bShowOverlay;
    }
    if (Progress.m_bShowOverlay == 0) return;
    // The switch is kept in the progress record, and while it is on the terrain under the cursor
    // is looked up again on each call.
    const CursorLevel* cursor = CurrentCursor();
    const CellPos cell{cursor->nCol, cursor->nRow};
    LandTable.CheckedVectorAt(TileAtPoint(&cell))
        .DrawInfo(&BackBuffer, StageLayout[10].x, StageLayout[10].y, 1);
}

void StageScene::DrawPrepMenu() {
    // The window grows with the number of entries; the texts start 16 pixels inside its left edge.
    DrawMenuWindow(32, 192, 144, m_nPrepCount);
    for (int i = 0; i < m_nPrepCount; ++i)
        Fonts[0].DrawText(&BackBuffer, 48, 192 + 16 * i,
                          SjisLiteral(PrepMenuCaptions[m_PrepEntries[i]]));
}

void StageScene::DrawUnitCommandMenu() {
    const int rows = static_cast<int>(m_UnitCommands.size());
    DrawMenuWindow(208, 224, 80, rows);
    for (int i = 0; i < rows; ++i) {
        const int entry = m_UnitCommands.CheckedVectorAt(i);
        // An entry without a caption leaves its row blank instead of moving the others up, so rows
        // keep matching the indices of m_UnitCommands.
        if (entry < 0 || entry >= 5) continue;
        Fonts[0].DrawText(&BackBuffer, 224, 224 + 16 * i, UnitCommandCaptions[entry]);
    }
}

void StageScene::DrawMapMenu() {
    DrawMenuWindow(264, 192, 144, m_nMapMenuCount);
    for (int i = 0; i < m_nMapMenuCount; ++i)
        Fonts[0].DrawText(&BackBuffer, 280, 192 + 16 * i,
                          SjisLiteral(MapMenuCaptions[m_MapMenuEntries[i]]));
}

void StageScene::DrawStageInfo() {
    Font& font = Fonts[0];
    DDDrawWindow(&BackBuffer, 72, 72, 496, 336, &ImageBank[kSlotWindow], 1, kOutline);
    font.DrawText(
        &BackBuffer, 72, 72,
        SjisLiteral("げんざい　") + std::to_string(m_nStageTurn) + SjisLiteral("ターンめ"));
    int y = 104;
    // Captures y by reference and moves it down 64 pixels per call. With the gaps of 32, the
    // headings stand at 104, 200 and 296, and the last line of the window at 392.
    auto list = [&](const char* heading, CheckedVector<StageCondition>& conditions) {
        font.DrawText(&BackBuffer, 88, y, SjisLiteral(heading));
        // Four rows are always counted, so a missing or empty condition leaves a gap and the
        // headings below stay in place. The texts go through "%s" so that a percent sign in them
        // is not read as a format.
        for (int i = 0; i < 4; ++i) {
            y += 16;
            if (i < static_cast<int>(conditions.size()) &&
                !conditions[static_cast<size_t>(i)].m_strText.empty())
                font.DrawTextF(&BackBuffer, 88, y, "%s",
                               conditions[static_cast<size_t>(i)].m_strText.c_str());
        }
    };
    list("＜しょうりじょうけん＞", CurrentStage.m_Victory);
    y += 32;
    list("＜はいぼくじょうけん＞", CurrentStage.m_Defeat);
    y += 32;
    list("＜そのた＞", CurrentStage.m_Other);
    font.DrawText(&BackBuffer, 72, y + 32,
                  SjisLiteral("※Ｚキーでターゲットやもくてきちをひょうじ"));
}
