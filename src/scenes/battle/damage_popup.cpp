/*
 * Runs the falling damage number: Start splits the value, sets the offsets and prepares the
 * picture, then Draw lowers the digits each frame until the time is up. The caller sets bActive,
 * nValue and nKind before Start.
 */
#include "scenes/battle/damage_popup.h"

#include <cstdlib>

#include "data/truncate_to_int.h"
#include "scenes/framework/scene_manager.h"

int DamagePopup::Start() {
    if (!bActive) return 0;
    // Taking the remainder first keeps std::abs within range even for the lowest int; -1234 shows
    // as 234.
    int value = std::abs(nValue % 1000);
    for (int32_t& digit : nDigits) {
        digit = value % 10;
        value /= 10;
    }
    nDigitCount = nDigits[2] != 0 ? 3 : nDigits[1] != 0 ? 2 : 1;
    // The most significant digit starts lowest and lands first.
    if (nKind == 0 || nDigitCount == 1) {
        nOffsetY[0] = nOffsetY[1] = nOffsetY[2] = -40;
    } else if (nDigitCount == 2) {
        nOffsetY[0] = -50;
        nOffsetY[1] = -40;
        nOffsetY[2] = -40;
    } else {
        nOffsetY[0] = -60;
        nOffsetY[1] = -50;
        nOffsetY[2] = -40;
    }
    nFrame = 0;
    PreparePicture();
    return 1;
}

int DamagePopup::Draw(SD* target, int x, int y) {
    if (!bActive) return 0;
    for (int32_t& offset : nOffsetY) {
        offset = TruncateToInt(offset + 2 * SceneMgr.m_dStepScale);
        if (offset > 0) offset = 0;
    }
    DrawPicture(target, x, y);
    nFrame += 1;
    if (nFrame >= 60 * SceneMgr.m_dFrameScale) {
        bActive = 0;
        return 1;
    }
    return 0;
}
