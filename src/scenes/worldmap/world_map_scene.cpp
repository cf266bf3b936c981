/*
 * Carries the world map scene from load to hand-over: it loads the images, puts the walker where
 * the progress record says, fades the map in, and after the fade-out passes the next scene's
 * number to the manager. Init sets the view before it renders, because the drawing takes its cells
 * from the view. Both fades redraw on every call and return early until the fade reports its end,
 * so the state or scene changes only then.
 */
#include "scenes/worldmap/world_map_scene.h"

#include <memory>

#include "data/progress_record.h"
#include "data/world_map_record.h"
#include "foundation/fatal_error.h"
#include "media/draw/dd_context.h"
#include "media/draw/dd_fade.h"
#include "media/draw/dd_fill.h"
#include "media/draw/dd_palette.h"
#include "media/draw/dd_surface.h"
#include "media/draw/image_file_table.h"
#include "scenes/framework/scene_creators.h"
#include "scenes/framework/scene_manager.h"
#include "scenes/title/scene_music.h"
#include "scenes/worldmap/world_map_rules.h"

namespace {

// Image-bank slots: background picture, terrain chips, point icons, walker
// and cursor images, window skin, the 640 × 480 work surface.
constexpr int32_t kWorldSlots[] = {11, 9, 10, 6, 2, 22};
constexpr int kSlotBackPicture = 11;

std::unique_ptr<SceneBase> CreateWorldMapScene() {
    return std::make_unique<WorldMapScene>();
}

}  // namespace

WorldMapScene::WorldMapScene() {
    SetStateHandlers<WorldMapScene>({&WorldMapScene::Walk, &WorldMapScene::ConfirmStage});
    m_nState = -1;
}

WorldMapScene::~WorldMapScene() {
    // These are the slots Init loads, so the two must go on using the same list.
    for (int32_t slot : kWorldSlots) DDReleaseSurface(&ImageBank[slot]);
}

void WorldMapScene::ResetShared() {
    s_bStageLoaded = 0;
    s_nWalkerAnim = 0;
    s_nRenderedCol = -1;
    s_nRenderedRow = -1;
}

void WorldMapScene::Init() {
    PlaySceneMusic(0, 1, Progress.m_BgmNames[2]);

    // The picture's name comes from the map data, so it has to be in the table before the load
    // below reaches slot 11.
    ImageFileTable[kSlotBackPicture].szPath = WorldMapData.m_strBackPicture;
    if (!DDLoadSurfaceTable(ImageBank, kWorldSlots, 6)) PostFailureClose();

    for (FriendRecord& unit : PartyRoster) unit.RecoverAfterStage();

    CursorLevel& level = *MenuCursor.Clear();
    level.nCol = Progress.m_nWorldX;
    level.nRow = Progress.m_nWorldY;
    // Pixel (288, 224) is column 9, row 7 of the 32-pixel grid, the spot where DrawWalker paints
    // the walker.
    level.nX = 288;
    level.nY = 224;
    SetViewFromCursor(level);
    m_nFacing = Progress.m_nFacing;

    FindEntryAtCursor();
    m_SavedLevel = level;

    RenderMap();
    m_nSubStep = 0;
}

int WorldMapScene::FadeIn() {
    Redraw();
    if (!DDFadeIn(PaletteShown, 0, 255, 0, 0, 0, SceneMgr.m_nFadeSpeed, Palette, 0)) return 0;
    if (m_pEntry != nullptr && m_pEntry->m_nKind == 0 && Progress.m_bBackFromStage != 0) {
        // A stage given up: the walker steps back off the entry it left.
        Progress.m_bBackFromStage = 0;
        // On a cleared entry the walker stays; otherwise the cell, view and rendered picture all
        // go back to the previous position together.
        if (IsEntryCleared(m_pEntry) == 0) {
            CursorLevel& level = *MenuCursor.m_pCurrent;
            level.nCol = Progress.m_nPrevWorldX;
            level.nRow = Progress.m_nPrevWorldY;
            SetViewFromCursor(level);
            RenderMap();
        }
    }
    m_nState = 1;
    m_nSubStep = 0;
    return 0;
}

int WorldMapScene::FadeOut() {
    Redraw();
    if (!DDFadeOut(PaletteShown, 0, 255, 0, 0, 0, SceneMgr.m_nFadeSpeed, Palette, 0)) return 0;
    DDClear(&BackBuffer, 16);
    MenuCursor.Clear();
    SceneMgr.m_nPrevScene = kWorldMapScene;
    SceneMgr.m_nScene = SceneMgr.m_nNextScene;
    return 0;
}

void RegisterWorldMapScene() {
    RegisterSceneCreator(kWorldMapScene, &CreateWorldMapScene);
}
