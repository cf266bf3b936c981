#pragma once

#include <cstdint>
#include <memory>

#include "scenes/framework/scene_base.h"
#include "scenes/framework/scene_creators.h"

// Owns the scene objects and runs one frame of the whole game.
class SceneManager {
public:
    SceneManager() = default;
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;
    ~SceneManager() { DeleteAll(); }

    // One frame: 1 = go on, 0 = the game must end.
    int Step();
    // Deletes the unwanted scenes (unless m_bKeepScenes) and creates the
    // requested one when it does not exist.
    void Switch(int nScene);
    // Deletes every scene: title, camp, stage, battle, world map.
    void DeleteAll();
    // The timing members for the configured frame rate (below 1 counts as 60).
    void SetFrameRate(int nFrameRate);

    // The slot of a scene type; null for a type outside 0..4.
    std::unique_ptr<SceneBase>* Slot(int nScene);
    // The scene in the slot of the type; null when there is none.
    SceneBase* Scene(int nScene);

    std::unique_ptr<SceneBase> m_pTitle;
    std::unique_ptr<SceneBase> m_pCamp;
    std::unique_ptr<SceneBase> m_pStage;
    std::unique_ptr<SceneBase> m_pBattle;
    std::unique_ptr<SceneBase> m_pWorldMap;
    int32_t m_nScene = 0;
    int32_t m_nNextScene = 0;
    int32_t m_nPrevScene = 0;
    int32_t m_bKeepScenes = 0;
    // 1 once a scene could not be made (lack of memory): no further attempts.
    int32_t m_bCreateFailed = 0;
    double m_dFrameScale = 0;
    double m_dStepScale = 0;
    int32_t m_nFrameRate = 0;
    int32_t m_nFadeSpeed = 0;
};

extern SceneManager SceneMgr;

// The DirectDraw frame wait at SceneMgr's frame rate.
void WaitFrame();
// Shows the finished back buffer (game thread, or the event thread while the
// game thread waits for it).
void PresentFrame();
// How many frames PresentFrame has shown since the start, from either thread.
uint64_t PresentedFrameCount();
