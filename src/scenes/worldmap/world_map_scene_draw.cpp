/*
 * Draws the world map in two layers. RenderMap builds the still picture on the work surface, in
 * the order background, terrain cells, point icons, so that later parts lie on top. Redraw copies
 * that surface to the back buffer and adds the walker, which lets him move his feet without the
 * map being built again. Code that changes the view must call RenderMap, since Redraw renders only
 * after the surface has lost its contents.
 */
#include "data/chip_index.h"
#include "data/progress_record.h"
#include "data/world_map_record.h"
#include "media/draw/dd_batch.h"
#include "media/draw/dd_blt.h"
#include "media/draw/dd_context.h"
#include "media/draw/dd_fill.h"
#include "media/draw/image_file_table.h"
#include "scenes/worldmap/world_map_rules.h"
#include "scenes/worldmap/world_map_scene.h"

namespace {

constexpr int kSlotChips = 9;
constexpr int kSlotIcons = 10;
constexpr int kSlotBackPicture = 11;
constexpr int kSlotWalker = 6;
constexpr int kSlotWork = 22;
constexpr int kCell = 32;
constexpr int kViewCols = 20;
constexpr int kViewRows = 15;

SD* Work() {
    return &ImageBank[kSlotWork];
}

}  // namespace

void WorldMapScene::Redraw() {
    if (Work()->bContentsLost != 0) {
        // Reset before rendering, so that a loss flagged while RenderMap runs is still seen by the
        // next Redraw.
        Work()->bContentsLost = 0;
        RenderMap();
    }
    DDBlt(&BackBuffer, 0, 0, 640, 480, Work(), 0, 0, 0);
    DrawWalker();
}

void WorldMapScene::RenderMap() {
    DrawBackground();
    DrawCells();
    DrawPoints();
    // The picture now shows this view, whoever asked for it.
    s_nRenderedCol = m_nViewCol;
    s_nRenderedRow = m_nViewRow;
}

void WorldMapScene::DrawBackground() {
    // The fill also wipes the previous view, which would otherwise show wherever no picture or
    // chip is drawn.
    DDFillRect(Work(), 0, 0, 640, 480, static_cast<uint32_t>(WorldMapData.m_nBackColor));
    if (WorldMapData.m_bBackPicture == 0) return;
    // Picture pixel (32 × view column, 32 × view row) at the top-left; a view
    // before the map's start moves the picture right or down instead.
    const int sx = m_nViewCol < 0 ? 0 : m_nViewCol * kCell;
    const int sy = m_nViewRow < 0 ? 0 : m_nViewRow * kCell;
    // View column -3 gives sx 0 and dx 96; view column 4 gives sx 128 and dx 0.
    const int dx = m_nViewCol < 0 ? -m_nViewCol * kCell : 0;
    const int dy = m_nViewRow < 0 ? -m_nViewRow * kCell : 0;
    DDBlt(Work(), dx, dy, 640, 480, &ImageBank[kSlotBackPicture], sx, sy, 0);
}

void WorldMapScene::DrawCells() {
    DDBeginSpriteBatch(0);
    for (int row = 0; row < kViewRows; ++row) {
        const int y = m_nViewRow + row;
        // WorldCellIndex clamps its arguments, so without this check and the one on x the edge
        // tiles would repeat outside the map.
        if (y < 0 || y >= WorldMapData.m_nHeight) continue;
        for (int col = 0; col < kViewCols; ++col) {
            const int x = m_nViewCol + col;
            if (x < 0 || x >= WorldMapData.m_nWidth) continue;
            const int tile = WorldMapData.m_Tiles.CheckedVectorAt(WorldCellIndex(x, y));
            const int chip = WorldMapData.m_Terrains.CheckedVectorAt(tile).m_nChip;
            if (!ChipOnSheet(chip)) continue;
            // The sheet holds five chips to a row: chip 13 is column 3, row 2, so its source is
            // (96, 64).
            DDBlt(Work(), col * kCell, row * kCell, kCell, kCell, &ImageBank[kSlotChips],
                  chip % 5 * kCell, chip / 5 * kCell, 1);
        }
    }
    DDFlushSpriteBatch();
}

void WorldMapScene::DrawPoints() {
    DDBeginSpriteBatch(0);
    for (MapPoint& point : WorldMapData.m_Points) {
        if (point.m_nX < m_nViewCol || point.m_nX > m_nViewCol + kViewCols) continue;
        if (point.m_nY < m_nViewRow || point.m_nY > m_nViewRow + kViewRows) continue;
        const StageEntry* entry = ActiveEntry(&point);
        if (entry == nullptr) continue;
        // An icon row beyond any sheet (a damaged file) shows no icon.
        if (entry->m_nIcon < 0 || entry->m_nIcon > kMaxChip) continue;
        // The icon number picks the row and the cleared flag the column: icon 3 is at (0, 96), or
        // (32, 96) once cleared.
        const int sx = IsEntryCleared(entry) != 0 ? kCell : 0;
        DDBlt(Work(), (point.m_nX - m_nViewCol) * kCell, (point.m_nY - m_nViewRow) * kCell, kCell,
              kCell, &ImageBank[kSlotIcons], sx, entry->m_nIcon * kCell, 1);
    }
    DDFlushSpriteBatch();
}

void WorldMapScene::DrawWalker() {
    static constexpr int kSource[4][2] = {{0, 128}, {64, 128}, {0, 160}, {64, 160}};
    const int facing = (m_nFacing >= 0 && m_nFacing < 4) ? m_nFacing : 0;
    // 40 calls per picture, whatever the frame rate.
    ++s_nWalkerAnim;
    // Counts 1 to 40 show the first picture and 41 to 80 the second; the reset at 80 comes after
    // sx is chosen, so both last equally long.
    const int sx = kSource[facing][0] + (s_nWalkerAnim > 40 ? kCell : 0);
    if (s_nWalkerAnim >= 80) s_nWalkerAnim = 0;
    DDBlt(&BackBuffer, 288, 224, kCell, kCell, &ImageBank[kSlotWalker], sx, kSource[facing][1], 1);
}
