#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/event_records.h"
#include "data/progress_record.h"
#include "data/small_database.h"
#include "data/world_map_record.h"
#include "media/input/input_state.h"
#include "media/ui/cursor_stack.h"
#include "platform/message_box.h"
#include "platform/window_mailbox.h"
#include "scenes/framework/scene_manager.h"
#include "window_close.h"

// Game data, input, menus and the main window's mailbox as at start-up, with
// the small database; message boxes are caught instead of shown.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ResetWindowMailbox();
        platform::SetMessageBoxLog(
            [this](const std::string&, const std::string& text) { boxes_.push_back(text); });
        BuildSmallDatabase();
        ResetProgress();
        WorldMapData.SetDefaults();
        StartEvent = MapEvent();
        MenuCursor.Clear();
        Press(0, 0);
        SceneMgr.SetFrameRate(60);
        SceneMgr.m_nScene = SceneMgr.m_nNextScene = SceneMgr.m_nPrevScene = 0;
    }
    void TearDown() override {
        Press(0, 0);
        ResetDatabase();
        ResetProgress();
        WorldMapData.SetDefaults();
        StartEvent = MapEvent();
        MenuCursor.Clear();
        platform::SetMessageBoxLog(nullptr);
        platform::ResetWindowMailbox();
    }

    // This frame's input of device 0 after key repeat and button latch.
    static void Press(uint16_t dir, uint16_t buttons) {
        InputState& input = InputStates.CheckedVectorAt(0);
        input.wDir = dir;
        input.wButton = buttons;
    }
    // Takes every waiting post; true when one of them was WM_CLOSE.
    static bool TakeWindowClose() { return TakeWindowClosePost(); }

    static constexpr uint16_t kLeft = 1, kRight = 2, kUp = 4, kDown = 8;
    static constexpr uint16_t kDecide = 1, kCancel = 2;

    std::vector<std::string> boxes_;
};
