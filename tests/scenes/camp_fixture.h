#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "scenes/camp/camp_scene.h"
#include "support/system_sounds.h"
#include "support/temp_folder.h"

// Input bits.
constexpr uint16_t kDecide = 1;
constexpr uint16_t kCancel = 2;
constexpr uint16_t kThird = 4;
constexpr uint16_t kLeft = 1;
constexpr uint16_t kRight = 2;
constexpr uint16_t kUp = 4;
constexpr uint16_t kDown = 8;

// A game folder, the eleven system sounds on the offline audio output, and a
// small database: items 1 sword (weapon, 100 S, stack 5), 2 shield (other
// equipment, 60 S), 3 herb (medicine, free, stack 9); sell rate 50 %; class
// 1; party slot 0 "A" (level 3) and slot 1 "B"; an inventory of six entries.
// The camp scene starts in its main menu with every command on.
class CampTest : public ::testing::Test {
public:
    // Sets the input for one frame without running anything.
    static void SetInput(uint16_t buttons, uint16_t dir = 0);

protected:
    void SetUp() override;
    void TearDown() override;

    // One frame of the scene with these buttons and directions held (a fresh press).
    void Frame(uint16_t buttons, uint16_t dir = 0);
    // The sound effects started since the last call, in effect order.
    std::vector<int> Sounds();
    // Main menu → the command's state.
    void OpenCommand(int command);
    // Moves a grid cursor from cell 0 to (col, row) of the 8 × 8 party grid.
    void MoveToCell(int col, int row);
    static FriendRecord MakeUnit(const char* name, int level);

    TempFolder folder_;
    std::unique_ptr<SystemSounds> sounds_;
    std::unique_ptr<CampScene> scene_;
};
