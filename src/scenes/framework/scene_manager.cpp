#include "scenes/framework/scene_manager.h"

#include <algorithm>
#include <atomic>
#include <new>

#include "media/ui/mes_box.h"
#include "scenes/framework/frame_services.h"
#include "scenes/framework/scene_guard.h"

SceneManager SceneMgr;

namespace {

std::atomic<uint64_t> g_nPresentedFrames{0};

// Creates a scene through its registered creator; the slot stays empty when
// that fails, and a failed allocation is reported as lack of memory.
std::unique_ptr<SceneBase> CreateScene(int nScene) {
    SceneCreator creator = FindSceneCreator(nScene);
    if (!creator) return nullptr;
    std::unique_ptr<SceneBase> scene;
    try {
        scene = creator();
    } catch (const std::bad_alloc&) {
        scene.reset();
    }
    if (!scene) MemoryErrorMesBox();
    return scene;
}

}  // namespace

std::unique_ptr<SceneBase>* SceneManager::Slot(int nScene) {
    switch (nScene) {
        case kTitleScene:
            return &m_pTitle;
        case kCampScene:
            return &m_pCamp;
        case kWorldMapScene:
            return &m_pWorldMap;
        case kStageScene:
            return &m_pStage;
        case kBattleScene:
            return &m_pBattle;
        default:
            return nullptr;
    }
}

SceneBase* SceneManager::Scene(int nScene) {
    std::unique_ptr<SceneBase>* slot = Slot(nScene);
    return slot ? slot->get() : nullptr;
}

int SceneManager::Step() {
    const FrameServices& services = g_FrameServices;
    WaitFrame();
    if (services.MarkFrameStart) services.MarkFrameStart();
    if (services.RestoreSurfaces && !services.RestoreSurfaces()) return 0;
    if (services.PollInput) services.PollInput();

    RunGuarded([this] { Switch(m_nScene); });
    if (SceneBase* scene = Scene(m_nScene)) scene->Update();

    const int framesPerSecond = services.CountFrames ? services.CountFrames() : 0;
    if (services.TestMode && services.TestMode() == 1 && services.DrawFrameRate)
        services.DrawFrameRate(framesPerSecond);
    PresentFrame();
    return 1;
}

void SceneManager::Switch(int nScene) {
    if (!m_bKeepScenes) {
        for (int type = kTitleScene; type < kSceneTypeCount; ++type)
            if (type != nScene) Slot(type)->reset();
    }
    std::unique_ptr<SceneBase>* slot = Slot(nScene);
    if (!slot || *slot) return;
    // After a scene could not be made the program is closing: the box was
    // shown once and is not shown again on every frame that remains.
    if (m_bCreateFailed) return;
    *slot = CreateScene(nScene);
    if (!*slot && FindSceneCreator(nScene)) m_bCreateFailed = 1;
}

void SceneManager::DeleteAll() {
    m_pTitle.reset();
    m_pCamp.reset();
    m_pStage.reset();
    m_pBattle.reset();
    m_pWorldMap.reset();
}

void SceneManager::SetFrameRate(int nFrameRate) {
    if (nFrameRate < 1) nFrameRate = 60;
    m_nFrameRate = nFrameRate;
    m_dFrameScale = nFrameRate * (1.0 / 60);
    m_dStepScale = 60.0 / nFrameRate;
    // A fade moves on in every frame, however high the rate.
    m_nFadeSpeed = std::max(1, static_cast<int32_t>(m_dStepScale * 10));
}

void WaitFrame() {
    if (g_FrameServices.WaitFrame) g_FrameServices.WaitFrame(SceneMgr.m_nFrameRate);
}

void PresentFrame() {
    if (g_FrameServices.PresentFrame) g_FrameServices.PresentFrame(SceneMgr.m_nFrameRate);
    g_nPresentedFrames.fetch_add(1, std::memory_order_relaxed);
}

uint64_t PresentedFrameCount() {
    return g_nPresentedFrames.load(std::memory_order_relaxed);
}
