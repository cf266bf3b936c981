/*
 * Writes a trace line when the pair of current scene and state differs from the last pair written.
 * The file and that pair are shared state, reset on each opening; while no file is open, the notes
 * return at once.
 */
#include "app/scene_trace.h"

#include <cstdio>

#include "platform/input/key_script.h"
#include "scenes/framework/scene_manager.h"

namespace {

std::FILE* g_pTrace = nullptr;
int g_nLastScene = -1;
// State -1 means no scene object, so -2 lets a first note of scene -1 without an object be
// written.
int g_nLastState = -2;

}  // namespace

void OpenSceneTrace(const std::string& path) {
    // Closing first keeps a second opening from leaking the earlier file.
    CloseSceneTrace();
    if (path.empty()) return;
    g_pTrace = std::fopen(path.c_str(), "w");
    g_nLastScene = -1;
    g_nLastState = -2;
}

void NoteSceneTrace(int nStep) {
    if (!g_pTrace) return;
    const int scene = SceneMgr.m_nScene;
    const SceneBase* current = SceneMgr.Scene(scene);
    const int state = current ? current->m_nState : -1;
    if (scene == g_nLastScene && state == g_nLastState) return;
    g_nLastScene = scene;
    g_nLastState = state;
    std::fprintf(g_pTrace, "step %d poll %d scene %d state %d\n", nStep, platform::KeyScriptFrame(),
                 scene, state);
    std::fflush(g_pTrace);
}

void NoteSceneTraceEnd(const char* why, int nStep) {
    if (!g_pTrace) return;
    std::fprintf(g_pTrace, "end %s step %d poll %d\n", why, nStep, platform::KeyScriptFrame());
    std::fflush(g_pTrace);
}

void CloseSceneTrace() {
    if (g_pTrace) std::fclose(g_pTrace);
    // Cleared so that a second close or a late note finds no file.
    g_pTrace = nullptr;
}
