/*
 * Keeps one creator function per scene type in a file-local table, with the type range-checked on
 * both access paths; registering a type again replaces its earlier creator.
 */
#include "scenes/framework/scene_creators.h"

namespace {

SceneCreator g_Creators[kSceneTypeCount] = {};

bool IsSceneType(int type) {
    return type >= 0 && type < kSceneTypeCount;
}

}  // namespace

void RegisterSceneCreator(int type, SceneCreator creator) {
    if (IsSceneType(type)) g_Creators[type] = creator;
}

SceneCreator FindSceneCreator(int type) {
    return IsSceneType(type) ? g_Creators[type] : nullptr;
}

void ClearSceneCreators() {
    for (SceneCreator& creator : g_Creators) creator = nullptr;
}
