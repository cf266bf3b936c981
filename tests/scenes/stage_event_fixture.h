#pragma once

#include <atomic>
#include <initializer_list>
#include <string>
#include <vector>

#include "foundation/worker_thread.h"
#include "scenes/framework/frame_services.h"
#include "stage_fixture.h"

// Scripted input of the event thread: the raw buttons of each frame it polls
// (no button once the script ends), and the frames it presented.
struct EventScript {
    static inline std::vector<uint16_t> buttons;
    static inline size_t polled = 0;
    static inline std::atomic<int> presented{0};

    static void Poll() {
        InputStates.CheckedVectorAt(0).wButton = polled < buttons.size() ? buttons[polled] : 0;
        ++polled;
    }
    static void Present(int) { ++presented; }
};

// A started stage for the event tests: the leader (slot 0) on (1, 1), member 1
// on (2, 1); enemy 0 of group 0 on (5, 5), enemy 1 of group 1 (not active) on
// (6, 5). The event thread polls the script and counts its frames.
class StageEventFixture : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        AddPlacement(1, 5, 5);
        AddPlacement(2, 6, 5, 1);
        stage_ = MakeStage();
        ASSERT_TRUE(stage_->PlaceInGroup(&Member(0), CellPos{1, 1}));
        ASSERT_TRUE(stage_->PlaceInGroup(&Member(1), CellPos{2, 1}));
        stage_->m_Allies = {&Member(0), &Member(1)};
        ASSERT_EQ(stage_->m_Enemies.size(), 2u);
        savedServices_ = g_FrameServices;
        g_FrameServices = FrameServices{};
        g_FrameServices.PollInput = &EventScript::Poll;
        g_FrameServices.PresentFrame = &EventScript::Present;
        EventScript::buttons.clear();
        EventScript::polled = 0;
        EventScript::presented = 0;
    }

    void TearDown() override {
        thEvent.Exit();
        g_FrameServices = savedServices_;
        CurrentStage.m_Events.clear();
        StageFixture::TearDown();
    }

    EnemyRecord& Enemy(int i) { return *stage_->m_Enemies.at(static_cast<size_t>(i)); }

    static EventAct Act(int code, std::initializer_list<int32_t> params,
                        std::initializer_list<const char*> texts = {}) {
        EventAct act;
        act.m_nCode = code;
        act.m_nValParam.assign(params.begin(), params.end());
        for (const char* text : texts) {
            act.m_StrParams.emplace_back();
            act.m_StrParams.back().m_strValue = text;
        }
        return act;
    }

    // An event on (x, y) whose one page runs at the timing with these actions.
    // Add every event before taking references: the list may move.
    static MapEvent& AddEvent(int x, int y, int timing, std::initializer_list<EventAct> acts = {}) {
        CurrentStage.m_Events.emplace_back();
        MapEvent& event = CurrentStage.m_Events.back();
        event.m_nX = x;
        event.m_nY = y;
        event.m_Pages.at(0).m_nTiming = timing;
        event.m_Pages.at(0).m_Acts.assign(acts.begin(), acts.end());
        return event;
    }

    // An action that adds 1 to game variable `index` (a trace of what ran).
    static EventAct Count(int index) { return Act(6, {index, 1, 1}); }
    static int32_t Var(int index) { return Progress.m_Variables.at(static_cast<size_t>(index)); }

    std::unique_ptr<TestStage> stage_;
    FrameServices savedServices_;
};
