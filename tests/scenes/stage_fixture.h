#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "../data/small_database.h"
#include "data/enemy_record.h"
#include "data/progress_record.h"
#include "data/stage_record.h"
#include "data/system_record.h"
#include "foundation/data_file.h"
#include "media/input/input_state.h"
#include "media/ui/cursor_stack.h"
#include "platform/message_box.h"
#include "platform/window_mailbox.h"
#include "scenes/battle/battle_stage_link.h"
#include "scenes/framework/scene_manager.h"
#include "scenes/stage/stage_scene.h"
#include "scenes/stage/stage_support.h"
#include "support/temp_folder.h"

// A stage scene whose states the tests run one frame at a time.
class TestStage : public StageScene {
public:
    // One frame of the current state with the given input.
    void Run(uint16_t buttons = 0, uint16_t dir = 0) {
        InputState& input = InputStates.CheckedVectorAt(0);
        input.wButton = buttons;
        input.wDir = dir;
        (this->*m_StateHandlers.CheckedVectorAt(m_nState))();
    }
    // Frames without input until the state or sub-step changes (at most `limit`).
    int RunUntilChange(int limit = 1000) {
        const int state = m_nState, sub = m_nSubStep;
        for (int i = 1; i <= limit; ++i) {
            Run();
            if (m_nState != state || m_nSubStep != sub) return i;
        }
        return -1;
    }
    void Enter(int state, int sub = 0) {
        m_nState = state;
        m_nSubStep = sub;
    }
    CursorLevel& Cursor() { return *MenuCursor.m_pCurrent; }
};

// A 10 × 8 stage in memory: all plain land; the placement group 1 holds the
// cells (1, 1), (2, 1), (3, 1) and (4, 1) with its representative cell (2, 1);
// Enemy.dat holds the "none" enemy and two more; the party has members in
// slots 0 (the leader), 1 and 2.
class StageFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The pictures are missing here: their load error goes nowhere.
        platform::SetMessageBoxLog([](const std::string&, const std::string&) {});
        platform::ResetWindowMailbox();
        BuildSmallDatabase();
        for (int i = 0; i < 5; ++i) LandTable[static_cast<size_t>(i)].m_nChip = i;
        for (int32_t& rate : SystemData.m_nEnemyStatRate) rate = 100;
        ResetProgress();
        SceneMgr.SetFrameRate(60);
        SceneMgr.m_nScene = kStageScene;
        SceneMgr.m_nPrevScene = kWorldMapScene;
        SceneMgr.m_nNextScene = 0;
        SceneMgr.m_bKeepScenes = 0;
        MenuCursor.Clear();
        InputStates.CheckedVectorAt(0) = InputState{};

        CurrentStage.SetDefaults();
        CurrentStage.Resize(10, 8);
        CurrentStage.m_Groups.assign(2, PositionGroup());
        CurrentStage.m_nPlacementGroup = 1;
        PositionGroup& group = CurrentStage.m_Groups[1];
        group.m_nX = 2;
        group.m_nY = 1;
        group.m_Cells = {{1, 1}, {2, 1}, {3, 1}, {4, 1}};

        for (int i = 0; i < 3; ++i) {
            FriendRecord& member = PartyRoster[static_cast<size_t>(i)];
            member.m_nClass = 1;
            member.m_nId = i + 1;
        }
        PartyRoster[0].m_bLeader = 1;
        WriteEnemies();
    }

    void TearDown() override {
        g_BattleStage = BattleStageLink{};
        CurrentStage.SetDefaults();
        ResetProgress();
        ResetDatabase();
        MenuCursor.Clear();
        platform::SetMessageBoxLog(nullptr);
        platform::ResetWindowMailbox();
    }

    void WriteEnemies() {
        CheckedVector<EnemyRecord> table(3);
        for (EnemyRecord& enemy : table) enemy.m_nClass = 1;
        std::unique_ptr<DataFile> file = OpenDataWriteMemory();
        file->WriteInt32(static_cast<int32_t>(table.size()));
        for (EnemyRecord& record : table) record.Save(*file);
        std::filesystem::create_directories(folder_.path() / "data" / "database");
        folder_.Write("data/database/Enemy.dat", file->Bytes());
    }

    // An enemy placement of enemy record `enemy` at (x, y) in `group`.
    static void AddPlacement(int enemy, int x, int y, int group = 0) {
        EnemyPlacement placement;
        placement.m_nEnemy = enemy;
        placement.m_nX = x;
        placement.m_nY = y;
        placement.m_nEnemyGroup = group;
        CurrentStage.m_Placements.push_back(placement);
    }

    // A scene after its set-up.
    std::unique_ptr<TestStage> MakeStage() {
        auto stage = std::make_unique<TestStage>();
        stage->Init();
        stage->m_nState = 0;
        return stage;
    }

    FriendRecord& Member(int slot) { return PartyRoster[static_cast<size_t>(slot)]; }

    TempFolder folder_;
};
