#pragma once

#include <cstdint>

struct SD;

// Scene bracket, render-target selection, alias resolution and blit state of
// the Direct3D back-end.
bool DDBeginScene();
void DDEndScene();
bool DDSetRenderTarget(SD* sd);
void DDResolveAlias(SD** sd);
void DDResetBlitColor();
void DDResetBlitState();
void DDSetCopyState(int32_t alphaOp);
void DDEndCopyState();
// Packs the fixed stage-0 state of the current blit settings for the device.
void DDApplyBlitStage();
