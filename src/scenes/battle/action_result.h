#pragma once

#include <cstdint>

class BattleUnit;

// A predicted or rolled action: who acts on whom, the hit and critical
// chances in percent and the HP change (positive = damage, negative = healing).
struct ActionResult {
    BattleUnit* pActor = nullptr;
    BattleUnit* pTarget = nullptr;
    int32_t nHit = 0;
    int32_t nCritical = 0;
    int32_t nAmount = 0;
    int32_t nAttribute = 0;  // index into the system's attributes; 0 = none
};
