#pragma once

#include <cstdint>

#include "media/ui/cursor_stack.h"
#include "scenes/framework/scene_base.h"
#include "scenes/title/scene_rect.h"

class MapPoint;
class StageEntry;

// Top-left corner of the stage confirmation window.
inline constexpr SceneRect WorldMapLayout{80, 272, 0, 0};

// Scene 2: the walker on the world map, the map points with their stage,
// road and wall entries, and the confirmation that loads a stage.
class WorldMapScene : public SceneBase {
public:
    WorldMapScene();
    ~WorldMapScene() override;

    void Update() override { UpdateScene(3); }
    void Init() override;
    int FadeIn() override;
    int FadeOut() override;

    // States 1 and 2.
    int Walk();
    int ConfirmStage();

    int CellAt(const CursorLevel& level) const;
    // The first entry of the point whose required stage and variable
    // conditions hold; null for no point or no such entry.
    static StageEntry* ActiveEntry(MapPoint* point);
    // 0: the confirmation opens by itself when the walker stands here.
    static int NeedsDecide(const StageEntry* entry);
    void SetViewFromCursor(const CursorLevel& level);
    void StepCursor();
    // Current point and active entry for the walker's cell.
    void FindEntryAtCursor();

    void Redraw();
    void RenderMap();
    void DrawBackground();
    void DrawCells();
    void DrawPoints();
    void DrawWalker();

    // The shared state of all world-map scenes back to its start.
    static void ResetShared();

    int32_t m_nViewCol = 0;
    int32_t m_nViewRow = 0;
    MapPoint* m_pPoint = nullptr;
    StageEntry* m_pEntry = nullptr;
    int32_t m_nFacing = 0;
    CursorLevel m_SavedLevel;

    // Shared by all world-map scenes.
    static inline int32_t s_bStageLoaded = 0;
    static inline int32_t s_nWalkerAnim = 0;
    static inline int32_t s_nRenderedCol = -1;
    static inline int32_t s_nRenderedRow = -1;

private:
    void LeaveConfirmation();
};

// Registers the world-map scene's creator with the scene manager.
void RegisterWorldMapScene();
