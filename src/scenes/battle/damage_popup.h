#pragma once

#include <cstdint>

struct SD;

// The falling number over a unit after an action.
struct DamagePopup {
    int32_t bActive = 0;
    int32_t nValue = 0;
    int32_t nDigits[3] = {};  // decimal digits, ones first
    int32_t nDigitCount = 0;
    int32_t nFrame = 0;
    int32_t nOffsetY[3] = {};  // one vertical offset per digit
    int32_t nKind = 0;         // row of the digit sheet: 0 miss, 1 damage, 3 healing

    // Splits the number into digits and sets their starting offsets; 0 when
    // inactive, else 1.
    int Start();
    // One frame at (x, y) of target: the digits fall, and the popup ends
    // after a second. 1 on the frame on which it ends.
    int Draw(SD* target, int x, int y);

private:
    // The digits' picture in the scratch slot, and its blits.
    void PreparePicture();
    void DrawPicture(SD* target, int x, int y);
};
