/*
 * Brings up a 640 by 480 display through DDInit, gathers its facts with CollectDisplayInfo and
 * checks the text FormatDisplayInfo makes of them, once for DirectDraw and once for Direct3D. The
 * device settings are global, so each test changes them after SetUp has reset them and before
 * Init, and TearDown ends the display before it resets them again.
 */
#include "app/display_info_source.h"

#include <gtest/gtest.h>

#include "media/draw/dd_context.h"
#include "media/draw/dd_init.h"
#include "media/draw/image_file_table.h"
#include "platform/gfx/device_2d.h"
#include "platform/gfx/device_3d.h"

namespace {

class DisplayInfoSource : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ResetDevice3DSettings();
        platform::ResetDevice2DSettings();
    }
    void TearDown() override {
        DDEnd();
        platform::ResetDevice3DSettings();
        platform::ResetDevice2DSettings();
    }
    static bool Init(bool d3d, int bpp, bool windowed) {
        return DDInit(d3d, 1, 640, 480, bpp, 0, windowed, 1, 60, 0, ImageBank, ImageFileTable,
                      kImageFileCount, 0);
    }
};

TEST_F(DisplayInfoSource, DirectDrawReportsItsVideoMemory) {
    // 32 << 20 is 33554432 bytes, which the text below shows as 32.000MB both in total and free.
    platform::GetDevice2DSettings().videoMemoryBytes = int64_t(32) << 20;
    ASSERT_TRUE(Init(false, 16, false));
    const DisplayInfo info = CollectDisplayInfo();
    EXPECT_FALSE(info.bDirect3D);
    EXPECT_FALSE(info.bWindowed);
    EXPECT_EQ(info.nBpp, 16);
    EXPECT_EQ(FormatDisplayInfo(1, info),
              "Mode : Fullscreen\nBpp : 16\nVRAM Total : 32.000MB\nVRAM Free : 32.000MB\n"
              "RR : 60\n");
}

TEST_F(DisplayInfoSource, Direct3DReportsTheSoftwareDevice) {
    platform::GetDevice3DSettings().caps.maxTextureWidth = 2048;
    platform::GetDevice3DSettings().caps.pow2Textures = true;
    ASSERT_TRUE(Init(true, 32, true));
    const DisplayInfo info = CollectDisplayInfo();
    EXPECT_TRUE(info.bDirect3D);
    EXPECT_TRUE(info.bWindowed);
    ASSERT_TRUE(info.DirectX.bAvailable);
    ASSERT_EQ(info.DirectX.Devices.size(), 1u);
    const std::string text = FormatDisplayInfo(0, info);
    // A reverse search from position 0 can match only at the very start, so this pins the first
    // lines and leaves the texture memory figure open.
    EXPECT_EQ(text.rfind("Mode : Window\nBpp : 32\nTextureMem : ", 0), 0u) << text;
    EXPECT_NE(text.find("TextureMaxSize : (2048,4096)\n"), std::string::npos) << text;
    EXPECT_NE(text.find("DDI : 9\n"), std::string::npos);
    EXPECT_NE(text.find("D3DPTEXTURECAPS_POW2\n"), std::string::npos);
    EXPECT_EQ(text.find("VRAM Total"), std::string::npos);
}

}  // namespace
