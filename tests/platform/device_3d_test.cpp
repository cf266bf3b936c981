/*
 * Draws small quads with the 3D device and reads the back buffer or a texture's pixels to check
 * the result. The fixture builds a device over an 8 x 4 window with alpha blending on, and its
 * helpers turn blit rectangles into vertices and pixels into opaque ARGB values. Further tests
 * follow the device through loss and reset, where handles still held by the caller decide the
 * outcome, and through a video memory limit. The settings are global, so they are reset before and
 * after a test.
 */
#include "platform/gfx/device_3d.h"

#include <gtest/gtest.h>

#include "platform/gfx/bitmap_decoder.h"

using namespace platform;

namespace {

class Device3DTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetDevice3DSettings();
        // The size has to be set before the device is created below, since the parameters name
        // only a format and the tests count on a target of 8 x 4.
        GetDevice3DSettings().windowClientWidth = 8;
        GetDevice3DSettings().windowClientHeight = 4;
        auto g = Graphics3D::Create();
        PresentParams pp;
        pp.backBufferFormat = PixelFormat::kX8R8G8B8;
        ASSERT_EQ(g->CreateDevice(pp, VertexProcessing::kHardware, &device), kGfxOk);
        RenderStates rs;
        // Without blending, texels of alpha 0 would overwrite the target instead of leaving it.
        rs.alphaBlend = true;
        device->SetRenderStates(rs);
    }
    void TearDown() override { ResetDevice3DSettings(); }

    // The quad the drawing layer draws for a blit of (sx, sy, sw, sh) to (x, y, w, h).
    void Blit(int x, int y, int w, int h, const Texture3D& t, int sx, int sy, int sw, int sh,
              uint32_t color = 0xFFFFFFFF) {
        // Pixel centres lie at whole coordinates, so the edges move back by half a pixel. A blit
        // to x = 0 with w = 4 spans -0.5 to 3.5, covers centres 0 to 3, and samples each texel at
        // its middle.
        const float l = x - 0.5f, r = x + w - 0.5f, top = y - 0.5f, b = y + h - 0.5f;
        // A negative sw puts uR to the left of uL, which mirrors the picture: sx = 2 and sw = -2
        // on a texture 4 wide run from 0.5 down to 0.
        const float uL = float(sx) / t.Width(), uR = float(sx + sw) / t.Width();
        const float vT = float(sy) / t.Height(), vB = float(sy + sh) / t.Height();
        // The corners go top left, bottom left, top right, bottom right, so that two triangles
        // sharing the middle pair make up the quad.
        Vertex3D q[4] = {{l, top, 0, 1, color, uL, vT},
                         {l, b, 0, 1, color, uL, vB},
                         {r, top, 0, 1, color, uR, vT},
                         {r, b, 0, 1, color, uR, vB}};
        // A failed ASSERT here leaves only this helper; the calling test is marked as failed but
        // runs on.
        ASSERT_EQ(device->DrawQuad(q), kGfxOk);
    }
    // Quads take the texture factor's colour and alpha, as the drawing layer's fills do.
    void UseTextureFactorFill() {
        TextureStage fill;
        // Selecting the second argument leaves the texture out of the result, so these fills also
        // work with no texture set.
        fill.colorOp = TextureOp::kSelectArg2;
        fill.colorArg2 = TextureArg::kTFactor;
        fill.alphaOp = TextureOp::kSelectArg2;
        fill.alphaArg2 = TextureArg::kTFactor;
        device->SetTextureStage(fill);
    }
    uint32_t Back(int x, int y) {
        // The back buffer format has no alpha, so the top byte is forced to 0xFF and expected
        // values can be written as opaque colours.
        return device->GetBackBuffer()->Pixels().PixelAt(x, y) | 0xFF000000u;
    }

    std::unique_ptr<Device3D> device;
};

std::shared_ptr<Texture3D> RowTexture(Device3D& d, PixelFormat f, std::vector<uint32_t> argb) {
    std::shared_ptr<Texture3D> t;
    EXPECT_EQ(d.CreateTexture(int(argb.size()), 1, kUsageNone, f, Pool::kManaged, &t), kGfxOk);
    for (size_t i = 0; i < argb.size(); ++i)
        t->GetSurfaceLevel(0)->Pixels().SetPixel(int(i), 0, PackArgb(f, argb[i]));
    return t;
}

TEST_F(Device3DTest, QuadsCopyMirrorStretchClipAndBlend) {
    auto t = RowTexture(*device, PixelFormat::kA8R8G8B8,
                        {0xFF000001, 0xFF000002, 0x00000003, 0x80FF0000});
    device->SetTexture(t);
    ASSERT_EQ(device->BeginScene(), kGfxOk);
    device->Clear(nullptr, 0, 0xFF0000FF);
    Blit(0, 0, 4, 1, *t, 0, 0, 4, 1);   // alpha 0 keeps the target, 0x80 blends
    Blit(0, 1, 2, 1, *t, 2, 0, -2, 1);  // negative source width mirrors
    Blit(-1, 2, 4, 1, *t, 0, 0, 4, 1);  // clipped on the left
    Blit(0, 3, 8, 1, *t, 0, 0, 4, 1);   // stretched: every column doubled
    EXPECT_EQ(Back(0, 0), 0xFF000001u);
    EXPECT_EQ(Back(1, 0), 0xFF000002u);
    EXPECT_EQ(Back(2, 0), 0xFF0000FFu);
    // Half-transparent red over blue: red is 255 × 128 / 255 = 0x80 and blue is 255 × 127 / 255 =
    // 0x7F.
    EXPECT_EQ(Back(3, 0), 0xFF80007Fu);
    EXPECT_EQ(Back(0, 1), 0xFF000002u);
    EXPECT_EQ(Back(1, 1), 0xFF000001u);
    // With the quad starting at x = -1, texel 1 lands on x = 0. The last texel lands on x = 2, so
    // x = 4 below keeps the clear colour.
    EXPECT_EQ(Back(0, 2), 0xFF000002u);
    EXPECT_EQ(Back(4, 2), 0xFF0000FFu);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(Back(x, 3), x < 2 ? 0xFF000001u : 0xFF000002u) << x;
}

TEST_F(Device3DTest, StageOperationsAndUntexturedFills) {
    auto t = RowTexture(*device, PixelFormat::kA1R5G5B5, {0xFFFFFFFF});
    device->SetTexture(t);
    ASSERT_EQ(device->BeginScene(), kGfxOk);
    Blit(0, 0, 1, 1, *t, 0, 0, 1, 1, 0xFF808080);  // modulate by the diffuse colour
    UseTextureFactorFill();
    device->SetTextureFactor(0xFF00FF00);
    device->SetTexture(nullptr);
    Blit(1, 0, 2, 1, *t, 0, 0, 1, 1);
    device->SetTextureFactor(0x00FF0000);  // alpha 0 draws nothing
    Blit(1, 0, 1, 1, *t, 0, 0, 1, 1);
    // White from a five-bit channel must widen to the full 255, or the product with 0x80 would
    // come out darker than 0x80.
    EXPECT_EQ(Back(0, 0), 0xFF808080u);
    EXPECT_EQ(Back(1, 0), 0xFF00FF00u);
    EXPECT_EQ(Back(2, 0), 0xFF00FF00u);
}

// Corners far outside the target (beyond any guard band) are clipped, not
// the quad dropped: an axis-aligned rectangle and a slanted quad drawn as
// two triangles both cover every pixel of the 8 x 4 target.
TEST_F(Device3DTest, QuadsWithFarCornersAreClipped) {
    UseTextureFactorFill();
    device->SetTexture(nullptr);
    ASSERT_EQ(device->BeginScene(), kGfxOk);
    // At 3e7 a float moves in steps of 2 and cannot hold a half pixel, and 1e30 fits no 64-bit
    // integer, so corners cannot simply be converted to whole pixels before clipping.
    const float far = 3e7f, farther = 1e30f;
    struct Case {
        const char* name;
        Vertex3D q[4];
    } cases[] = {
        {"rect", {{-far, -far}, {-far, far}, {far, -far}, {far, far}}},
        {"slanted", {{-0.5f, -0.5f}, {-0.5f, 3.5f}, {far, -0.5f}, {far + 1e6f, 3.5f}}},
        {"very far", {{-farther, -0.5f}, {-farther, 3.5f}, {farther, -0.5f}, {farther, 3.5f}}},
    };
    uint32_t colour = 0xFF000010;
    for (Case& c : cases) {
        device->Clear(nullptr, 0, 0xFF0000FF);
        // A new colour for each case, after a clear, keeps pixels of the case before from passing
        // as this one's.
        device->SetTextureFactor(++colour);
        ASSERT_EQ(device->DrawQuad(c.q), kGfxOk) << c.name;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x) ASSERT_EQ(Back(x, y), colour) << c.name << " " << x << "," << y;
    }
    // Off the target entirely: nothing drawn.
    device->Clear(nullptr, 0, 0xFF0000FF);
    Vertex3D beyond[4] = {{far, far}, {far, farther}, {farther, far}, {farther, farther}};
    ASSERT_EQ(device->DrawQuad(beyond), kGfxOk);
    EXPECT_EQ(Back(7, 3), 0xFF0000FFu);
}

TEST_F(Device3DTest, ResourceRulesAndReset) {
    std::shared_ptr<Texture3D> rt, sys;
    EXPECT_EQ(device->CreateTexture(4, 4, kUsageRenderTarget, PixelFormat::kA8R8G8B8,
                                    Pool::kSystemMem, &sys),
              kGfxInvalidCall);
    ASSERT_EQ(device->CreateTexture(4, 4, kUsageRenderTarget, PixelFormat::kA8R8G8B8,
                                    Pool::kDefault, &rt),
              kGfxOk);
    std::shared_ptr<Surface3D> copy;
    ASSERT_EQ(
        device->CreateOffscreenPlainSurface(4, 4, PixelFormat::kA8R8G8B8, Pool::kSystemMem, &copy),
        kGfxOk);
    ASSERT_EQ(device->SetRenderTarget(rt->GetSurfaceLevel(0)), kGfxOk);
    device->Clear(nullptr, 0, 0x12345678);
    ASSERT_EQ(device->GetRenderTargetData(*rt->GetSurfaceLevel(0), *copy), kGfxOk);
    EXPECT_EQ(copy->Pixels().PixelAt(3, 3), 0x12345678u);
    copy->Pixels().SetPixel(0, 0, 7);
    ASSERT_EQ(device->UpdateSurface(*copy, *rt->GetSurfaceLevel(0)), kGfxOk);
    EXPECT_EQ(rt->GetSurfaceLevel(0)->Pixels().PixelAt(0, 0), 7u);

    // The states must be passed in order: while the device is lost even Reset fails, and only once
    // it is resettable can Reset succeed, provided no default-pool resource is held.
    device->SimulateDeviceLost();
    EXPECT_EQ(device->Present(), kGfxDeviceLost);
    EXPECT_EQ(device->TestCooperativeLevel(), kGfxDeviceLost);
    EXPECT_EQ(device->Reset(device->Params()), kGfxDeviceLost);
    device->SimulateDeviceResettable();
    EXPECT_EQ(device->TestCooperativeLevel(), kGfxDeviceNotReset);
    EXPECT_EQ(device->Reset(device->Params()), kGfxInvalidCall);  // a default-pool texture is held
    // Taken before the texture handle is dropped, so that the level alone keeps the resource
    // alive. The texture was also the device's render target, yet that does not stop the last
    // Reset once both handles are gone.
    auto level = rt->GetSurfaceLevel(0);
    rt.reset();
    EXPECT_EQ(device->Reset(device->Params()), kGfxInvalidCall);  // its level still is
    level.reset();
    EXPECT_EQ(device->Reset(device->Params()), kGfxOk);
    EXPECT_EQ(copy->Pixels().PixelAt(0, 0), 7u);  // system memory survives
    EXPECT_EQ(device->Present(), kGfxOk);
}

TEST_F(Device3DTest, VideoMemoryBudgetAndFileTextures) {
    GetDevice3DSettings().videoMemoryBytes = 64;
    auto d = std::make_unique<Device3D>(device->Params());
    std::shared_ptr<Texture3D> a, b;
    // 4 x 4 pixels of 4 bytes use up exactly the 64 allowed, so the single pixel asked for next is
    // refused.
    EXPECT_EQ(d->CreateTexture(4, 4, kUsageNone, PixelFormat::kA8R8G8B8, Pool::kManaged, &a),
              kGfxOk);
    EXPECT_EQ(d->CreateTexture(1, 1, kUsageNone, PixelFormat::kA8R8G8B8, Pool::kManaged, &b),
              kGfxOutOfVideoMemory);
    // Dropping the last handle gives the memory back; the texture made below needs 4 x 2 x 2 = 16
    // bytes.
    a.reset();
    DecodedBitmap img;
    img.width = 2;
    img.height = 1;
    img.bitCount = 24;
    img.pixels = {0xFF0000FF, 0xFFFFFFFF};
    // The 2 x 1 image is placed unscaled at the top left of the 4 x 2 texture, and blue is passed
    // as the key colour.
    ASSERT_EQ(d->CreateTextureFromBitmap(img, 4, 2, kUsageNone, PixelFormat::kA1R5G5B5,
                                         Pool::kManaged, 0xFF0000FF, &b),
              kGfxOk);
    const PixelSurface& px = b->GetSurfaceLevel(0)->Pixels();
    EXPECT_EQ(px.PixelAt(0, 0), 0u);       // the key colour is transparent black
    EXPECT_EQ(px.PixelAt(1, 0), 0xFFFFu);  // the rest opaque
    EXPECT_EQ(px.PixelAt(3, 1), 0u);       // outside the image
}

}  // namespace
