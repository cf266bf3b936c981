#pragma once

#include <cstdint>
#include <initializer_list>

#include "foundation/checked_vector.h"

class SceneBase;

// One state of a scene: a member operation of the scene; its result is never read.
using StateHandler = int (SceneBase::*)();

// The base of the five scenes. A scene is a state machine driven one frame at
// a time: state 0 is its fade-in, the last state its fade-out.
class SceneBase {
public:
    SceneBase() = default;
    SceneBase(const SceneBase&) = delete;
    SceneBase& operator=(const SceneBase&) = delete;
    virtual ~SceneBase() = default;

    // One frame of the scene. Scenes run UpdateScene with their latch mask.
    virtual void Update() {}
    // One-time set-up, run by the first Update.
    virtual void Init() {}
    // State 0.
    virtual int FadeIn() { return 0; }
    // The last state.
    virtual int FadeOut() { return 0; }

    int StateCount() const { return static_cast<int>(m_StateHandlers.size()); }

    int32_t m_nState = -1;  // -1: Init has not run yet
    int32_t m_nSubStep = 0;

protected:
    // The shared frame: key repeat and button latch of device 0, Init on the
    // first frame (a thrown text is logged and closes the window), then the
    // handler of the current state.
    void UpdateScene(uint16_t latchMask);

    // Fills the table: FadeIn, the scene's own states in order, FadeOut.
    template <class Scene>
    void SetStateHandlers(std::initializer_list<int (Scene::*)()> states) {
        m_StateHandlers.clear();
        m_StateHandlers.push_back(&SceneBase::FadeIn);
        for (int (Scene::*state)() : states)
            m_StateHandlers.push_back(static_cast<StateHandler>(state));
        m_StateHandlers.push_back(&SceneBase::FadeOut);
    }

    CheckedVector<StateHandler> m_StateHandlers;
};
