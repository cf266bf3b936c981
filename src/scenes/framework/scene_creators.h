#pragma once

#include <memory>

#include "scenes/framework/scene_base.h"

// SceneType: which of the five scenes.
enum SceneType : int32_t {
    kTitleScene = 0,
    kCampScene = 1,
    kWorldMapScene = 2,
    kStageScene = 3,
    kBattleScene = 4,
};
constexpr int kSceneTypeCount = 5;

// Builds a new scene object (state -1); null or std::bad_alloc when it cannot.
using SceneCreator = std::unique_ptr<SceneBase> (*)();

// Each scene registers its creator once at start-up; the manager creates
// scenes by type through this table. A type outside 0..4 is ignored.
void RegisterSceneCreator(int type, SceneCreator creator);
// Null when the type has no creator.
SceneCreator FindSceneCreator(int type);
void ClearSceneCreators();
