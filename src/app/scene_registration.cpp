/*
 * Calls the registration functions of five scenes; WinMain runs this before InitGame and before
 * the game thread starts.
 */
#include "app/scene_registration.h"

#include "scenes/battle/battle_scene.h"
#include "scenes/camp/camp_scene.h"
#include "scenes/stage/stage_scene.h"
#include "scenes/title/title_scene.h"
#include "scenes/worldmap/world_map_scene.h"

void RegisterGameScenes() {
    RegisterTitleScene();
    RegisterCampScene();
    RegisterWorldMapScene();
    RegisterStageScene();
    RegisterBattleScene();
}
