/*
 * Moves the walker a cell at a time and decides when a stage entry opens. Walk has StepCursor try
 * the step and undo it if the cell is closed, then looks up the entry of the cell where the walker
 * really stands, and either opens the confirmation, leaves for the camp or redraws. The walker
 * keeps its place on the screen, so a step shifts the view and the map is rendered again.
 */
#include <algorithm>

#include "data/event_records.h"
#include "data/progress_record.h"
#include "data/world_map_record.h"
#include "media/input/input_state.h"
#include "media/sound/ds_sound.h"
#include "media/ui/cursor_stack.h"
#include "scenes/battle/battle_sound.h"
#include "scenes/framework/scene_manager.h"
#include "scenes/worldmap/world_map_rules.h"
#include "scenes/worldmap/world_map_scene.h"

namespace {

constexpr int kSoundCursor = 0;
constexpr int kSoundCancel = 2;
constexpr int kDecide = 1;
constexpr int kCancel = 2;
constexpr int kDirLeft = 1;
constexpr int kDirRight = 2;
constexpr int kDirUp = 4;
constexpr int kDirDown = 8;
constexpr int kKindStage = 0;
constexpr int kKindWall = 2;

InputState& Input() {
    return InputStates.CheckedVectorAt(0);
}

}  // namespace

int WorldMapScene::CellAt(const CursorLevel& level) const {
    return WorldCellIndex(level.nCol, level.nRow);
}

StageEntry* WorldMapScene::ActiveEntry(MapPoint* point) {
    if (point == nullptr) return nullptr;
    for (StageEntry& entry : point->m_Entries)
        if (Progress.IsEntryActive(entry)) return &entry;
    return nullptr;
}

int WorldMapScene::NeedsDecide(const StageEntry* entry) {
    if (entry == nullptr) return 0;
    if (entry->m_bNeedDecide != 0) return 1;
    // Without the flag an entry opens by itself until its stage is cleared; after that it waits
    // for decide, so the walker can pass over it.
    return IsEntryCleared(entry);
}

void WorldMapScene::SetViewFromCursor(const CursorLevel& level) {
    m_nViewCol = level.nCol - 9;
    m_nViewRow = level.nRow - 7;
}

void WorldMapScene::FindEntryAtCursor() {
    const CursorLevel& level = *MenuCursor.m_pCurrent;
    m_pPoint = WorldMapData.FindPoint(level.nCol, level.nRow);
    m_pEntry = ActiveEntry(m_pPoint);
}

void WorldMapScene::StepCursor() {
    CursorLevel& level = *MenuCursor.m_pCurrent;
    const int dir = Input().wDir;
    // Without a direction the saved cell is left alone, so it remains the cell from before the
    // last attempted step.
    if (dir & (kDirLeft | kDirRight | kDirUp | kDirDown)) {
        Progress.m_nPrevWorldX = level.nCol;
        Progress.m_nPrevWorldY = level.nRow;
        m_SavedLevel = level;
    }

    // With several directions held, one wins in the order left, right, up, down, so there are no
    // diagonal steps.
    if (dir & kDirLeft) {
        m_nFacing = 2;
        level.nCol = std::max(level.nCol - 1, 0);
    } else if (dir & kDirRight) {
        m_nFacing = 3;
        level.nCol = std::min(level.nCol + 1, WorldMapData.m_nWidth - 1);
    } else if (dir & kDirUp) {
        m_nFacing = 1;
        level.nRow = std::max(level.nRow - 1, 0);
    } else if (dir & kDirDown) {
        m_nFacing = 0;
        level.nRow = std::min(level.nRow + 1, WorldMapData.m_nHeight - 1);
    }

    FindEntryAtCursor();

    // A road or stage entry opens a blocked terrain cell; a wall closes any cell.
    bool blocked;
    if (m_pEntry != nullptr) {
        blocked = m_pEntry->m_nKind == kKindWall;
    } else {
        const int tile = WorldMapData.m_Tiles.CheckedVectorAt(CellAt(level));
        blocked = WorldMapData.m_Terrains.CheckedVectorAt(tile).m_bBlocked != 0;
    }

    if (blocked) {
        // m_nFacing keeps the new direction, so the walker turns towards the obstacle without
        // moving. m_pEntry still names the refused cell, which is why Walk looks the entry up
        // again.
        level = m_SavedLevel;
    } else {
        SetViewFromCursor(level);
        Progress.m_nFacing = m_nFacing;
        // Standing still leaves the view unchanged, so the stored picture is used again.
        if (m_nViewCol != s_nRenderedCol || m_nViewRow != s_nRenderedRow) RenderMap();
        s_nRenderedCol = m_nViewCol;
        s_nRenderedRow = m_nViewRow;
    }
    level.nX = 288;
    level.nY = 224;
}

int WorldMapScene::Walk() {
    StepCursor();
    PlaySeOnKey(Input().wDir, 3, kSoundCursor);
    FindEntryAtCursor();

    const CursorLevel& level = *MenuCursor.m_pCurrent;
    if (m_pEntry != nullptr && m_pEntry->m_nKind == kKindStage) {
        bool open = NeedsDecide(m_pEntry) == 0;
        // An entry that waits for decide opens only if it is replayable or not yet cleared.
        if (!open && (Input().wButton & kDecide) != 0)
            open = m_pEntry->m_bReplayable != 0 || IsEntryCleared(m_pEntry) == 0;
        if (open) {
            // Init takes the walker's cell from here when the map is next shown.
            Progress.m_nWorldX = level.nCol;
            Progress.m_nWorldY = level.nRow;
            MenuCursor.Push(0);
            m_nSubStep = 0;
            m_nState = 2;
            return 0;
        }
    }
    if ((Input().wButton & kCancel) != 0) {
        PlaySystemSound(kSoundCancel);
        Progress.m_nWorldX = level.nCol;
        Progress.m_nWorldY = level.nRow;
        m_nSubStep = 0;
        m_nState = 3;
        SceneMgr.m_nNextScene = kCampScene;
        return 0;
    }
    Redraw();
    return 0;
}
