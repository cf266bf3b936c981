#include "scenes/framework/frame_services.h"

#include "media/draw/dd_context.h"
#include "media/draw/dd_debug_text.h"
#include "media/draw/dd_flip.h"
#include "media/draw/dd_restore.h"
#include "media/draw/fps.h"
#include "media/draw/image_file_table.h"
#include "media/input/input_state.h"
#include "media/input/key_config.h"
#include "platform/clock.h"

namespace {

constexpr int kJoystickRetry = 60;
constexpr int kJoystickAndKeyboard = 3;
constexpr int kDebugFontSlot = 1;  // "bmp\Debug.bmp"

// DirectDraw is the back-end in use: no Direct3D context, a DirectDraw one.
bool UsesDirectDraw() {
    return lpDTCon == nullptr && lpDDCon != nullptr;
}

void WaitForFrame(int nFrameRate) {
    if (!UsesDirectDraw()) return;  // under Direct3D the wait lies in the flip
    FpsSleepUntilFrameDue(static_cast<uint32_t>(nFrameRate));
}

void MarkFrameStart() {
    FpsMarkFrameStart();
}

bool RestoreSurfaces() {
    return UsesDirectDraw() ? DDRestore() : true;
}

void PollInputDevice0() {
    InputState& input = InputStates.CheckedVectorAt(0);
    if (KeyConfig.bUseConfig)
        input.PollConfig(1, kJoystickRetry);
    else
        input.PollFixed(0, kJoystickAndKeyboard, kJoystickRetry);
}

int CountFrames() {
    return FpsCountFrames(1);
}

void DrawFrameRate(int nFramesPerSecond) {
    DDDebugPrintf(&BackBuffer, 576, 460, 8, 16, &ImageBank[kDebugFontSlot], "FPS %2d",
                  nFramesPerSecond);
}

void PresentBackBuffer(int nFrameRate) {
    if (lpDTCon) DDFlip(nFrameRate, 0, nullptr);
}

}  // namespace

FrameServices DefaultFrameServices() {
    FrameServices services;
    services.WaitFrame = &WaitForFrame;
    services.MarkFrameStart = &MarkFrameStart;
    services.RestoreSurfaces = &RestoreSurfaces;
    services.PollInput = &PollInputDevice0;
    services.CountFrames = &CountFrames;
    services.DrawFrameRate = &DrawFrameRate;
    services.PresentFrame = &PresentBackBuffer;
    // The application adds what only it knows: "TestMode" of the settings,
    // whether it is active, the timer pacing, and its full presentation (the
    // device restore request and the DirectDraw primary surface).
    return services;
}

FrameServices g_FrameServices = DefaultFrameServices();
