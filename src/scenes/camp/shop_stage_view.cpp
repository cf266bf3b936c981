/*
 * Redraws the stage held by SceneMgr, map first so that the units lie on top.
 */
#include "scenes/camp/shop_stage_view.h"

#include "scenes/framework/scene_manager.h"
#include "scenes/stage/stage_scene.h"

void DrawStageBehindShop() {
    auto* stage = dynamic_cast<StageScene*>(SceneMgr.m_pStage.get());
    if (!stage) return;
    stage->RedrawMap();
    stage->DrawUnits();
}
