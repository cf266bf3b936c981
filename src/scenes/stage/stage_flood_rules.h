#pragma once

#include <cstdint>

class UnitRecord;

// The budget that stands for "unlimited" in the distance and route floods,
// and the value every distance grid counts down from.
constexpr int32_t kUnlimitedPoints = 999999;
constexpr int32_t kFarDistance = 1000000;

// The four neighbours in the order every flood visits them: up, down, left, right.
constexpr int kNeighbourDx[4] = {0, 0, -1, 1};
constexpr int kNeighbourDy[4] = {-1, 1, 0, 0};

// 0 <= x < width and 0 <= y < height of the current stage.
bool IsOnMap(int x, int y);
// Points needed to enter the cell (its terrain's move cost, at least 1).
int32_t EntryCost(int x, int y);
bool IsImpassable(int x, int y);
// The unit's class movement points, capped at the unlimited budget so that a
// huge value from a class record cannot overflow a grid value.
int32_t MovePoints(const UnitRecord& unit);
// The unit's class moves over every cell at cost 1.
bool UsesFlatMove(const UnitRecord& unit);
