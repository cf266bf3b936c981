#include <gtest/gtest.h>

#include "app/init_game.h"
#include "media/input/input_state.h"
#include "scenes/framework/scene_manager.h"

namespace {

// Inputs above 0 count up from the bottom: 1 gives 1 - 10000 = -9999, and 10000 or more gives 0.
// Zero and below are kept as they are down to a floor of -10000, so -20000 becomes -10000.
TEST(InitGameRulesTest, SeVolumeBecomesHundredthsOfADecibel) {
    const struct {
        int32_t in, out;
    } cases[] = {{0, 0},     {-500, -500}, {-20000, -10000}, {1, -9999},
                 {10000, 0}, {10001, 0},   {99999, 0}, {INT32_MAX, 0}};
    for (const auto& c : cases) EXPECT_EQ(AdjustSeVolume(c.in), c.out) << c.in;
}

TEST(InitGameRulesTest, DisplayModeRules) {
    const struct {
        int32_t direct3D, windowMode, vsync, frameRate;
        bool vista;
        int32_t windowed, vsyncOut, frameRateOut;
    } cases[] = {
        {1, 1, 2, 30, true, 1, 1, 60},    // Direct3D: VSync 2 becomes 1, which forces 60
        {1, 0, 1, 30, true, 0, 1, 60},    // Direct3D with VSync 1 and 30 frames: 60
        {1, 2, 0, 30, true, 1, 0, 30},    // no VSync keeps the rate
        {0, 1, 1, 30, true, 1, 0, 30},    // DirectDraw in a window: no VSync
        {0, 0, 2, 60, true, 0, 0, 60},    // full screen, VSync 2 on Vista and later: 0
        {0, 0, 2, 60, false, 0, 1, 60},   // ... before Vista: 1
        {0, 0, 1, 120, true, 0, 1, 120},  // full screen VSync 1 stays
    };
    for (const auto& c : cases) {
        // A new zeroed array for each case, because the rules write VSync and frame rate back into
        // it.
        int32_t config[kIniConfigCount] = {};
        config[kIniWindowMode] = c.windowMode;
        config[kIniVSync] = c.vsync;
        config[kIniFrameRate] = c.frameRate;
        SCOPED_TRACE(testing::Message() << c.direct3D << " " << c.windowMode << " " << c.vsync);
        // The return value is the windowed flag; window mode 2 gives 1, just as mode 1 does.
        EXPECT_EQ(ApplyDisplayModeRules(config, c.direct3D, c.vista), c.windowed);
        EXPECT_EQ(config[kIniVSync], c.vsyncOut);
        EXPECT_EQ(config[kIniFrameRate], c.frameRateOut);
    }
}

TEST(InitGameRulesTest, ColourDepthChecks) {
    using C = ColourDepthCheck;
    // In a window, 8 bits is invalid even on an 8-bit desktop, while 16 bits fails only because
    // the desktop has 32. The same 16 bits is valid full screen under Direct3D.
    const struct {
        int32_t direct3D, windowed, bpp, desktop;
        C result;
    } cases[] = {
        {1, 1, 32, 32, C::kValid},          {1, 0, 16, 32, C::kValid},
        {1, 0, 24, 32, C::kInvalid},  // Bpp 24 under Direct3D: the second box
        {1, 0, 8, 32, C::kInvalid},         {0, 0, 8, 32, C::kValid},
        {0, 1, 8, 8, C::kInvalid},           // 8 bits only full screen
        {0, 1, 16, 32, C::kWindowMismatch},  // windowed 16 on a 32-bit desktop: the first box
        {1, 1, 16, 32, C::kWindowMismatch}, {0, 1, 32, 32, C::kValid},
        {0, 0, 15, 32, C::kInvalid},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckColourDepth(c.direct3D, c.windowed, c.bpp, c.desktop), c.result)
            << c.direct3D << " " << c.windowed << " " << c.bpp;
    // Depth 0 means no choice: a window takes the desktop's 16, full screen takes 32. A depth that
    // is given is kept, so 24 stays 24 on a 32-bit desktop.
    EXPECT_EQ(ResolveColourDepth(0, 1, 16), 16);
    EXPECT_EQ(ResolveColourDepth(0, 0, 16), 32);
    EXPECT_EQ(ResolveColourDepth(24, 1, 32), 24);
}

TEST(InitGameRulesTest, FrameTimingFollowsTheFrameRate) {
    const struct {
        int32_t rate;
        double frameScale;
        int32_t fadeSpeed;
        int32_t rateOut;
    } cases[] = {{60, 1.0, 10, 60},
                 {30, 0.5, 20, 30},
                 {120, 2.0, 5, 120},
                 {0, 1.0, 10, 60},
                 {240, 4.0, 2, 240},
                 {241, 241 * (1.0 / 60), 2, 241},
                 // Above 600 a fade still moves by one step a frame, so it ends.
                 {601, 601 * (1.0 / 60), 1, 601},
                 {1000, 1000 * (1.0 / 60), 1, 1000},
                 {3000, 50.0, 1, 3000}};
    for (const auto& c : cases) {
        ApplyFrameTiming(c.rate);
        EXPECT_DOUBLE_EQ(SceneMgr.m_dFrameScale, c.frameScale) << c.rate;
        EXPECT_EQ(SceneMgr.m_nFadeSpeed, c.fadeSpeed) << c.rate;
        EXPECT_EQ(SceneMgr.m_nFrameRate, c.rateOut) << c.rate;
    }
    ApplyFrameTiming(60);
}

}  // namespace
