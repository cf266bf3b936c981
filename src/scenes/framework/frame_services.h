#pragma once

// The drawing-layer, pacing and input operations of one frame, in the order
// SceneManager::Step calls them. The game's set (DefaultFrameServices) drives
// the media layer; tests install their own to watch the frame. An empty entry
// is skipped.
struct FrameServices {
    // The DirectDraw frame wait (nothing under Direct3D, whose wait lies in the flip).
    void (*WaitFrame)(int nFrameRate) = nullptr;
    void (*MarkFrameStart)() = nullptr;
    // Restores lost DirectDraw surfaces; false ends the game.
    bool (*RestoreSurfaces)() = nullptr;
    // Polls input device 0 through the key configuration.
    void (*PollInput)() = nullptr;
    // Counts this frame; the number of frames in the last whole second.
    int (*CountFrames)() = nullptr;
    // "TestMode" of the settings.
    int (*TestMode)() = nullptr;
    // The frame-rate text at the bottom right of the back buffer.
    void (*DrawFrameRate)(int nFramesPerSecond) = nullptr;
    // Shows the finished back buffer.
    void (*PresentFrame)(int nFrameRate) = nullptr;

    // Read by the stage's event thread, which paces and polls its own frames:
    // whether the application is active (empty: active) and whether frames
    // are paced on the timer (empty: not).
    bool (*AppActive)() = nullptr;
    bool (*FrameTimer)() = nullptr;
};

FrameServices DefaultFrameServices();
// The set in use; starts as DefaultFrameServices().
extern FrameServices g_FrameServices;
