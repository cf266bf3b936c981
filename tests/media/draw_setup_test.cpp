/*
 * Checks how the drawing layer starts, fails, falls back and shuts down on simulated Direct3D and
 * DirectDraw devices. Tests switch failures and limits on in global device settings, start the
 * layer, inspect the global contexts and surfaces it leaves, and end it again. Settings generally
 * have to be in place before the start, since they shape the devices it creates. They also persist
 * within a test until reset, so later steps can run under earlier ones.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/sjis_literal.h"
#include "media/draw/dd_context.h"
#include "media/draw/dd_flip.h"
#include "media/draw/dd_restore.h"
#include "media/draw/dd_init.h"
#include "media/draw/dd_surface.h"
#include "media/draw/image_file_table.h"
#include "platform/gfx/device_2d.h"
#include "platform/gfx/device_3d.h"
#include "platform/message_box.h"
#include "support/draw_setup.h"

namespace {

class DrawSetup : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ResetDevice3DSettings();
        platform::ResetDevice2DSettings();
    }
    void TearDown() override {
        // Runs even when the test has already ended the layer, which relies on a repeated DDEnd
        // finding nothing to do.
        DDEnd();
        // The settings are global, so they are put back for tests outside this fixture too.
        platform::ResetDevice3DSettings();
        platform::ResetDevice2DSettings();
    }
    static bool Init(bool d3d, int bpp, bool windowed = true, int flipMode = 1) {
        return DDInit(d3d, 1, 640, 480, bpp, 0, windowed, flipMode, 60, 0, ImageBank,
                      ImageFileTable, kImageFileCount, 0);
    }
};

TEST_F(DrawSetup, Direct3DFailuresAndFallbackToDirectDraw) {
    platform::GetDevice3DSettings().ddiVersion = "8.1";
    // Only the whole number before the point counts, and version 8 is refused by the set-up below.
    EXPECT_EQ(GetDdiVersion(), 8);
    EXPECT_FALSE(Init(true, 32));
    DDEnd();
    platform::GetDevice3DSettings().ddiVersion = std::nullopt;  // no display device
    EXPECT_EQ(GetDdiVersion(), 99999);
    platform::GetDevice3DSettings().ddiVersion = "abc";
    // Text without a number reads the same as having no display device.
    EXPECT_EQ(GetDdiVersion(), 99999);

    // The version is still "abc", read as 99999, so it is the depth of 24 that is refused here,
    // not the version.
    EXPECT_FALSE(Init(true, 24));
    EXPECT_NE(lpDTCon, nullptr);  // the context was made before the depth check
    // A failed set-up leaves its context behind, so DDEnd has to come before the next attempt,
    // including the fallback to DirectDraw.
    DDEnd();
    EXPECT_EQ(lpDTCon, nullptr);
    ASSERT_TRUE(Init(false, 16));
    EXPECT_NE(lpDDCon, nullptr);
    EXPECT_EQ(lpDTCon, nullptr);
    DDEnd();
    DDEnd();  // a second call finds nothing
    EXPECT_EQ(lpDDCon, nullptr);

    platform::GetDevice3DSettings().hardwareVertexProcessing = false;
    ASSERT_TRUE(Init(true, 16, false));
    // The two 16-bit layouts differ: the back buffer has 6 bits of green, hence a maximum of 63,
    // while surfaces keep an alpha bit at position 15.
    EXPECT_EQ(lpDTCon->BackBufferFormat, platform::PixelFormat::kR5G6B5);
    EXPECT_EQ(BackBufferLayout.nGMax, 63);
    EXPECT_EQ(SurfaceLayout.nAShift, 15);
    EXPECT_EQ(lpDTCon->nAlphaOp, 2);
    EXPECT_EQ(lpDTCon->lpIdleRenderTarget, &VirBackBuffer);
    EXPECT_EQ(VirBackBuffer.szSurfaceType, "VirBackBuffer");
    EXPECT_EQ(ManagedSurfaces.size(), 2u);
}

TEST_F(DrawSetup, DirectDrawErrorCodes) {
    using platform::Device2DSettings;
    struct Case {
        // A pointer to member lets each row name the one failure flag it switches on.
        bool Device2DSettings::*fail;
        bool windowed;
        int32_t code;
    };
    // Steps that belong to full screen, such as changing the display mode, need windowed false to
    // be reached.
    const Case cases[] = {
        {&Device2DSettings::failCreate, true, CREATEEX_ERR},
        {&Device2DSettings::failCooperativeLevel, false, SETCOOPLEVEL_ERR},
        {&Device2DSettings::failDisplayMode, false, SETDISPLAYMODE_ERR},
        {&Device2DSettings::failPrimary, true, CREATESURFACE_ERR},
        {&Device2DSettings::failAttachedBackBuffer, false, GETATTACHEDSURFACE_ERR},
        {&Device2DSettings::failCreatePalette, true, CREATEPALETTE_ERR},
        {&Device2DSettings::failCreateClipper, true, CLIPPER_ERR},
        {&Device2DSettings::failClipperWindow, true, SETHWND_ERR},
        {&Device2DSettings::failSetClipper, true, SETCLIPPER_ERR},
    };
    for (const Case& c : cases) {
        platform::ResetDevice2DSettings();
        platform::GetDevice2DSettings().*c.fail = true;
        // The init functions are called directly to see their raw codes, so the test itself fills
        // in the settings and the context they work from.
        g_DDSettings.nWidth = 640;
        g_DDSettings.nHeight = 480;
        g_DDSettings.nBpp = 16;
        g_DDSettings.bUseDirect3D = 0;
        lpDDCon = new DDCon();
        const int32_t code = c.windowed ? DDInitWindowed(1) : DDInitFullscreen(1, 640, 480, 16, 1);
        EXPECT_EQ(code, c.code);
        EXPECT_FALSE(DDCheckInitResult(code));
        DDEnd();
    }
    // Clears the clipper failure left on by the last case, which would otherwise hide the palette
    // one.
    platform::ResetDevice2DSettings();
    platform::GetDevice2DSettings().failSetPalette = true;
    EXPECT_FALSE(Init(false, 8));
    DDEnd();
    // The palette failure is still on, but it does not stop the 16-bit set-up below.
    platform::GetDevice2DSettings().failDisplayModeWithRefresh = true;  // retried without
    // Called directly because Init fixes the tenth argument at 0 and this case needs 1.
    EXPECT_TRUE(DDInit(false, 1, 640, 480, 16, 0, 0, 1, 60, 1, ImageBank, ImageFileTable, 23, 0));
    // Unlike the codes in the table, a failed image load does not count as a failed set-up.
    EXPECT_TRUE(DDCheckInitResult(LOADIMAGE_ERR));
}

TEST_F(DrawSetup, FlipModeChoosesBackBufferCount) {
    for (int mode : {1, 2}) {
        ASSERT_TRUE(Init(false, 32, false, mode));
        // In full screen the flip mode is itself the number of back buffers.
        EXPECT_EQ(PrimarySD.lpDDSH->lpSurface->BackBufferCount(), mode);
        EXPECT_EQ(SurfaceLayout.nRShift, 16);
        EXPECT_EQ(SurfaceLayout.nRMax, 255);
        DDEnd();
    }
    ASSERT_TRUE(Init(false, 8));
    EXPECT_EQ(PrimarySD.lpDDSH->lpSurface->GetPalette(), lpDDPalette);
}

TEST_F(DrawSetup, TextureRoundingKeepsLogicalSize) {
    struct Case {
        bool pow2, square;
        int w, h, tw, th;
    };
    // Each side goes up to the next power of two, so 640 by 480 becomes 1024 by 512. A square-only
    // device then takes the larger side for both. A side of 64 is already a power of two and
    // stays.
    for (Case c : {Case{true, false, 640, 480, 1024, 512}, Case{true, true, 640, 480, 1024, 1024},
                   Case{true, false, 100, 60, 128, 64}, Case{false, false, 100, 60, 100, 60},
                   Case{true, false, 64, 48, 64, 64}}) {
        // Set before Init, and each case ends with DDEnd, so every device starts with the limits
        // of its own case.
        platform::GetDevice3DSettings().caps.pow2Textures = c.pow2;
        platform::GetDevice3DSettings().caps.squareOnlyTextures = c.square;
        ASSERT_TRUE(Init(true, 32));
        SD sd;
        ASSERT_TRUE(DDCreateSurface(&sd, c.w, c.h, 0, 0, 0, 0, 0));
        EXPECT_EQ(sd.nWidth, c.w);
        EXPECT_EQ(sd.nHeight, c.h);
        EXPECT_EQ(sd.nTextureWidth, c.tw) << c.w;
        EXPECT_EQ(sd.nTextureHeight, c.th) << c.h;
        EXPECT_EQ(sd.szFileName, "E");
        DDReleaseSurface(&sd);
        DDEnd();
    }
    platform::GetDevice3DSettings().caps.maxTextureWidth = 256;
    ASSERT_TRUE(Init(true, 32));
    // The width of 512 exceeds the limit of 256. Creating the surface does not enforce this, so a
    // caller who cares has to ask first.
    EXPECT_FALSE(DDCheckTextureSize(512, 16));
    SD big;
    EXPECT_TRUE(DDCreateSurface(&big, 512, 16, 0, 0, 0, 0, 0));  // still made
    DDReleaseSurface(&big);
}

// With no video memory left, surfaces are made in system memory (3-D: not a
// render target; 2-D: with the colour key). A lost device ends the frame with
// the loss reported; a system-memory surface of the bank keeps its pixels
// through the 2-D restore.
TEST_F(DrawSetup, FullVideoMemoryFallsBackToSystemMemoryAndLossesAreReported) {
    ASSERT_TRUE(Init(true, 32));
    platform::GetDevice3DSettings().videoMemoryBytes = 0;
    // A new device would see the budget; the running one has room, so fill it.
    lpDevice = std::make_unique<platform::Device3D>(lpDevice->Params());
    SD sd;
    ASSERT_TRUE(DDCreateSurface(&sd, 32, 32, 1, 0, 0, 0, 0));
    EXPECT_EQ(sd.lpDT->nMemoryType, DTMEMORYTYPE_SYSTEM);
    EXPECT_EQ(sd.lpDT->bRenderTarget, 0);
    // Presenting still works when no video memory is left.
    EXPECT_TRUE(DDFlip(60, 0, nullptr));
    lpDevice->SimulateDeviceLost();
    EXPECT_FALSE(DDFlip(60, 0, nullptr));
    DDReleaseSurface(&sd);
    DDEnd();

    // This budget is set before Init, so the 2-D device starts with it and need not be replaced.
    platform::GetDevice2DSettings().videoMemoryBytes = 0;
    ASSERT_TRUE(Init(false, 16));
    SD& dd = ImageBank[3];
    ASSERT_TRUE(DDCreateSurface(&dd, 8, 8, 1, 0, 0, 0, 0));
    EXPECT_EQ(dd.nMemoryType, 1);  // made in system memory
    EXPECT_EQ(dd.lpDDSH->lpSurface->ColorKey(), dwTransmit);
    testing_support::PaintSurface(&dd, [](int, int) { return 0xFFABCDEFu; });
    // A 16-bit surface cannot hold the painted 32-bit colour exactly, so the later comparison uses
    // the value read back.
    const uint32_t painted = testing_support::PixelOf(&dd, 3, 3);
    lpDD->SimulateSurfacesLost();
    EXPECT_TRUE(DDRestore());
    // For IsLost, kGfxOk means that the surface is usable again.
    EXPECT_EQ(PrimarySD.lpDDSH->lpSurface->IsLost(), platform::kGfxOk);
    EXPECT_EQ(testing_support::PixelOf(&dd, 3, 3), painted);
    EXPECT_EQ(dd.bContentsLost, 0);
    DDReleaseSurface(&dd);
}

TEST_F(DrawSetup, LeakedDirectDrawObjectsAreNamedInABox) {
    std::vector<std::string> boxes;
    platform::SetMessageBoxLog([&](const std::string& caption, const std::string& text) {
        boxes.push_back(caption + "|" + text);
    });
    for (const bool windowed : {true, false}) {
        ASSERT_TRUE(Init(false, 32, windowed));
        DDEnd();  // everything released: no box
        ASSERT_TRUE(Init(false, 32, windowed));
        // This reference outlives the DDEnd below, which makes the surface a leak; it is dropped
        // at the end of each round.
        std::shared_ptr<platform::Surface2D> kept;
        ASSERT_EQ(lpDD->CreateSurface(8, 8, true, &kept), platform::kGfxOk);
        DDEnd();
    }
    // The handler refers to the local list of boxes, so it must be removed before the test
    // returns.
    platform::SetMessageBoxLog(nullptr);
    const std::string leak = "DirectDraw|" + SjisLiteral("解放漏れがあります");
    // One box for the windowed leak and one for the full-screen leak; a box from either DDEnd
    // without a leak would make the list longer.
    EXPECT_EQ(boxes, (std::vector<std::string>{leak, leak}));
}

}  // namespace
