#pragma once

#include <cstdint>

#include "data/ini_config.h"

// Starts every subsystem in its order; false ends the program (the caller
// then runs UnInitGame). A data file that cannot be loaded shows
// "%s のロードに失敗！" and posts WM_CLOSE.
bool InitGame(int nShowCmd);

// The steps of InitGame that decide on values alone.

// SeVolume 1 or more becomes value − 10000, then at most 1 (0 and negative values stay).
int32_t AdjustSeVolume(int32_t value);
// The display-mode rules for the chosen back-end: windowed or full screen,
// VSync and FrameRate adjusted in `config`; the result is bWindowed.
int32_t ApplyDisplayModeRules(int32_t (&config)[kIniConfigCount], int32_t bDirect3D,
                              bool bOsAtLeastVista);
// Bpp 0: the desktop's depth in a window, 32 full screen.
int32_t ResolveColourDepth(int32_t bpp, int32_t bWindowed, int32_t desktopBpp);
enum class ColourDepthCheck { kValid, kWindowMismatch, kInvalid };
ColourDepthCheck CheckColourDepth(int32_t bDirect3D, int32_t bWindowed, int32_t bpp,
                                  int32_t desktopBpp);
// The scene manager's timing members and the key repeat of input device 0.
void ApplyFrameTiming(int32_t nFrameRate);
