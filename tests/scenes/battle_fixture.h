#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/enemy_record.h"
#include "data/friend_record.h"
#include "scenes/battle/battle_scene.h"

// A small database and a battle between one ally (side A) and one enemy
// (side B) on land 0. Both units: class 1, every stat 10, HP 100/100,
// SP 20/20. Tables: attributes 0-2 (class 1 takes attribute 1 at 200 %,
// 2 at 0 %); lands 0 plain, 1 attack +10, 2 attack -10, 3 attack +50 %,
// 4 battle time 50 %; items 0 none, 1 a weapon (hit 80, critical 10,
// attribute 1), 2 a medicine healing 30. Skills are added by the tests.
class BattleTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new scene begun from the two units (ally's phase unless told).
    void Begin(int allyPhase = 1);
    // Appends a skill to the table and returns its id.
    int AddSkill(int effect, int target, int power, int hitRate = 100, int critical = 0);
    // Sets the acting side and the action as the command menu would.
    void Choose(bool sideA, int actionType, int id = 0);

    FriendRecord ally_;
    EnemyRecord enemy_;
    std::unique_ptr<BattleScene> scene_;
    // Texts of the message boxes shown (they are caught, not shown).
    std::vector<std::string> boxes_;
};
