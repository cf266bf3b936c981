/*
 * Emulates a 3-D device in plain memory. Graphics3D answers capability queries and makes a
 * Device3D, which holds the back buffer, the bindings and a video-memory counter shared with its
 * textures. Drawing runs between BeginScene and EndScene: both strip calls cut their triangles
 * into quads for DrawQuad, which passes them with the bound texture and blend state to
 * RasteriseQuad, and Present then takes the back buffer to the front. Default-pool surfaces are
 * tracked by weak references, because Reset succeeds only once their holders have let go.
 */
#include "platform/gfx/device_3d.h"

#include <algorithm>

#include "platform/gfx/bitmap_decoder.h"
#include "platform/gfx/quad_rasteriser.h"

namespace platform {
namespace {

constexpr int kMaxTextureSide = 16384;

Device3DSettings& Settings() {
    static Device3DSettings settings;
    return settings;
}

bool IsBackBufferFormat(PixelFormat f) {
    return f == PixelFormat::kX8R8G8B8 || f == PixelFormat::kR5G6B5 || f == PixelFormat::kA1R5G5B5;
}

bool IsTextureFormat(PixelFormat f) {
    return IsBackBufferFormat(f) || f == PixelFormat::kA8R8G8B8;
}

}  // namespace

Device3DSettings& GetDevice3DSettings() {
    return Settings();
}
void ResetDevice3DSettings() {
    Settings() = Device3DSettings{};
}

std::optional<std::string> DisplayDriverVersionText() {
    return Settings().ddiVersion;
}

// --- Surface3D, Texture3D, buffers ---------------------------------------

Surface3D::Surface3D(const SurfaceDesc& desc, bool isBackBuffer)
    : desc_(desc), isBackBuffer_(isBackBuffer), pixels_(desc.width, desc.height, desc.format) {}

GfxResult Surface3D::LockRect(LockedRect* out) {
    if (!out || released_ || locked_) return kGfxInvalidCall;
    if (Settings().failSurfaceLocks) return kGfxFailed;
    locked_ = true;
    out->bits = pixels_.Bits();
    out->pitch = pixels_.Pitch();
    return kGfxOk;
}

GfxResult Surface3D::UnlockRect() {
    if (!locked_) return kGfxInvalidCall;
    locked_ = false;
    return kGfxOk;
}

Texture3D::Texture3D(const SurfaceDesc& desc) : level0_(std::make_shared<Surface3D>(desc, false)) {}

Texture3D::~Texture3D() {
    // The counter is shared, so a texture that outlives its device can still give its bytes back.
    // budget_ stays null for system-memory textures, which were not charged.
    if (budget_) *budget_ += chargedBytes_;
}

std::shared_ptr<Surface3D> Texture3D::GetSurfaceLevel(int level) const {
    return level == 0 ? level0_ : nullptr;
}

Vertex3D* VertexBuffer3D::Lock() {
    if (Settings().failBufferLocks || vertices_.empty()) return nullptr;
    return vertices_.data();
}

uint16_t* IndexBuffer3D::Lock() {
    if (Settings().failBufferLocks || indices_.empty()) return nullptr;
    return indices_.data();
}

// --- Graphics3D ------------------------------------------------------------

std::unique_ptr<Graphics3D> Graphics3D::Create() {
    if (!Settings().available) return nullptr;
    return std::make_unique<Graphics3D>();
}

GfxResult Graphics3D::GetDeviceCaps(Caps3D* caps) const {
    if (Settings().getCapsFails || !caps) return kGfxFailed;
    *caps = Settings().caps;
    return kGfxOk;
}

GfxResult Graphics3D::CreateDevice(const PresentParams& params, VertexProcessing processing,
                                   std::unique_ptr<Device3D>* out) {
    if (!out) return kGfxInvalidCall;
    out->reset();
    const auto& s = Settings();
    if (processing == VertexProcessing::kHardware ? !s.hardwareVertexProcessing
                                                  : !s.softwareVertexProcessing)
        return kGfxFailed;
    if (!IsBackBufferFormat(params.backBufferFormat) || params.backBufferCount < 1)
        return kGfxInvalidCall;
    auto device = std::make_unique<Device3D>(params);
    // The constructor cannot return a result, so a size that MakeBackBuffer refused shows here as
    // a missing back buffer.
    if (!device->GetBackBuffer()) return kGfxInvalidCall;
    *out = std::move(device);
    return kGfxOk;
}

// --- Device3D --------------------------------------------------------------

Device3D::Device3D(const PresentParams& params)
    : params_(params), budget_(std::make_shared<int64_t>(Settings().videoMemoryBytes)) {
    MakeBackBuffer();
}

Device3D::~Device3D() = default;

GfxResult Device3D::MakeBackBuffer() {
    // Others may still hold the old back buffer. The mark makes their locks and copies fail
    // instead of working on a surface the device no longer uses.
    if (backBuffer_) backBuffer_->released_ = true;
    backBuffer_.reset();
    SurfaceDesc desc;
    desc.format = params_.backBufferFormat;
    desc.pool = Pool::kDefault;
    desc.usage = kUsageRenderTarget;
    desc.width = params_.backBufferWidth;
    desc.height = params_.backBufferHeight;
    // Only a windowed 0 by 0 request takes the client size; 0 by 480 is left as it is and refused
    // below.
    if (params_.windowed && desc.width == 0 && desc.height == 0) {
        desc.width = Settings().windowClientWidth;
        desc.height = Settings().windowClientHeight;
    }
    if (desc.width <= 0 || desc.height <= 0 || desc.width > kMaxTextureSide ||
        desc.height > kMaxTextureSide)
        return kGfxInvalidCall;
    backBuffer_ = std::make_shared<Surface3D>(desc, true);
    renderTarget_ = backBuffer_;
    return kGfxOk;
}

std::shared_ptr<Texture3D> Device3D::NewTexture(const SurfaceDesc& desc, GfxResult* result) {
    const auto& s = Settings();
    *result = kGfxOk;
    if (desc.width <= 0 || desc.height <= 0 || desc.width > kMaxTextureSide ||
        desc.height > kMaxTextureSide || !IsTextureFormat(desc.format) ||
        ((desc.usage & kUsageRenderTarget) && desc.pool != Pool::kDefault)) {
        *result = kGfxInvalidCall;
        return nullptr;
    }
    if ((desc.pool == Pool::kDefault && s.failDefaultPoolTextures) ||
        (desc.pool == Pool::kManaged && s.failManagedTextures) ||
        (desc.pool == Pool::kSystemMem && s.failSystemMemTextures)) {
        *result = kGfxFailed;
        return nullptr;
    }
    const int64_t bytes = int64_t(desc.width) * desc.height * BytesPerPixel(desc.format);
    // Default and managed textures draw on the budget, system-memory ones do not. A 1024 by 1024
    // texture costs 4,194,304 bytes in a 32-bit format and half that in a 16-bit one.
    if (desc.pool != Pool::kSystemMem && bytes > *budget_) {
        *result = kGfxOutOfVideoMemory;
        return nullptr;
    }
    auto texture = std::make_shared<Texture3D>(desc);
    if (desc.pool != Pool::kSystemMem) {
        *budget_ -= bytes;
        texture->budget_ = budget_;
        texture->chargedBytes_ = bytes;
    }
    // The level surface is tracked, not the texture: a caller who keeps only the result of
    // GetSurfaceLevel must still hold up a Reset.
    if (desc.pool == Pool::kDefault) defaultPool_.push_back(texture->level0_);
    return texture;
}

GfxResult Device3D::CreateTexture(int width, int height, uint32_t usage, PixelFormat format,
                                  Pool pool, std::shared_ptr<Texture3D>* out) {
    if (!out) return kGfxInvalidCall;
    // The old texture in out is let go only when the new one is assigned, so both count against
    // the budget during the call. On failure out ends up null.
    GfxResult r;
    *out = NewTexture(SurfaceDesc{format, pool, usage, width, height}, &r);
    return r;
}

GfxResult Device3D::CreateTextureFromBitmap(const DecodedBitmap& image, int width, int height,
                                            uint32_t usage, PixelFormat format, Pool pool,
                                            uint32_t colorKey, std::shared_ptr<Texture3D>* out) {
    if (!out) return kGfxInvalidCall;
    // The pixel count must match exactly because rows are found by y times width below.
    // Multiplying as size_t keeps large sizes from overflowing int.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != size_t(image.width) * size_t(image.height))
        return kGfxInvalidData;
    GfxResult r;
    auto texture = NewTexture(SurfaceDesc{format, pool, usage, width, height}, &r);
    if (!texture) {
        out->reset();
        return r;
    }
    PixelSurface& px = texture->level0_->pixels_;
    // Nothing is scaled, only the overlap is copied. A 300 by 200 image in a 256 by 256 texture
    // loses 44 columns on the right and leaves the bottom 56 rows unwritten.
    const int w = std::min(width, image.width), h = std::min(height, image.height);
    for (int y = 0; y < h; ++y) {
        const uint32_t* src = image.pixels.data() + size_t(y) * size_t(image.width);
        for (int x = 0; x < w; ++x) {
            uint32_t c = src[x];
            // Alpha is filled in before the key test, so for an image without alpha the key must
            // carry 0xFF on top: 0x00FF00FF becomes 0xFFFF00FF, matches a key of 0xFFFF00FF and
            // turns into transparent black. A key of 0 switches the test off.
            if (!image.hasAlpha) c |= 0xFF000000u;
            if (colorKey != 0 && c == colorKey) c = 0;
            px.SetPixel(x, y, PackArgb(format, c));
        }
    }
    *out = std::move(texture);
    return kGfxOk;
}

GfxResult Device3D::CreateOffscreenPlainSurface(int width, int height, PixelFormat format,
                                                Pool pool, std::shared_ptr<Surface3D>* out) {
    if (!out) return kGfxInvalidCall;
    out->reset();
    if (width <= 0 || height <= 0 || width > kMaxTextureSide || height > kMaxTextureSide ||
        !IsTextureFormat(format) || pool == Pool::kManaged)
        return kGfxInvalidCall;
    if (Settings().failOffscreenSurfaces) return kGfxFailed;
    *out = std::make_shared<Surface3D>(SurfaceDesc{format, pool, kUsageNone, width, height}, false);
    if (pool == Pool::kDefault) defaultPool_.push_back(*out);
    return kGfxOk;
}

GfxResult Device3D::CreateVertexBuffer(int vertexCount, std::shared_ptr<VertexBuffer3D>* out) {
    if (!out) return kGfxInvalidCall;
    out->reset();
    if (vertexCount <= 0 || vertexCount > 65536 * 4) return kGfxInvalidCall;
    if (Settings().failVertexBuffers) return kGfxOutOfVideoMemory;
    *out = std::make_shared<VertexBuffer3D>(vertexCount);
    ++vertexBuffersCreated_;
    return kGfxOk;
}

GfxResult Device3D::CreateIndexBuffer(int indexCount, std::shared_ptr<IndexBuffer3D>* out) {
    if (!out) return kGfxInvalidCall;
    out->reset();
    if (indexCount <= 0 || indexCount > 65536 * 4) return kGfxInvalidCall;
    if (Settings().failIndexBuffers) return kGfxOutOfVideoMemory;
    *out = std::make_shared<IndexBuffer3D>(indexCount);
    return kGfxOk;
}

GfxResult Device3D::GetRenderTargetData(Surface3D& renderTarget, Surface3D& systemSurface) {
    // Format and size must agree on both sides. Bad arguments are reported before a lost device,
    // so kGfxDeviceLost means the arguments were accepted.
    if (!renderTarget.IsRenderTarget() || renderTarget.released_ || systemSurface.released_ ||
        systemSurface.desc_.pool != Pool::kSystemMem ||
        renderTarget.Format() != systemSurface.Format() ||
        renderTarget.Width() != systemSurface.Width() ||
        renderTarget.Height() != systemSurface.Height())
        return kGfxInvalidCall;
    if (state_ != DeviceState::kOk) return kGfxDeviceLost;
    systemSurface.pixels_.CopyFrom(renderTarget.pixels_);
    return kGfxOk;
}

GfxResult Device3D::UpdateSurface(Surface3D& systemSurface, Surface3D& target) {
    if (systemSurface.desc_.pool != Pool::kSystemMem || target.desc_.pool != Pool::kDefault ||
        systemSurface.released_ || target.released_ || systemSurface.Format() != target.Format() ||
        systemSurface.Width() > target.Width() || systemSurface.Height() > target.Height())
        return kGfxInvalidCall;
    target.pixels_.CopyFrom(systemSurface.pixels_);
    return kGfxOk;
}

GfxResult Device3D::SetRenderTarget(std::shared_ptr<Surface3D> target) {
    if (!target || !target->IsRenderTarget() || target->released_) return kGfxInvalidCall;
    renderTarget_ = std::move(target);
    return kGfxOk;
}

GfxResult Device3D::BeginScene() {
    if (inScene_) return kGfxInvalidCall;
    inScene_ = true;
    return kGfxOk;
}

GfxResult Device3D::EndScene() {
    if (!inScene_) return kGfxInvalidCall;
    inScene_ = false;
    return kGfxOk;
}

GfxResult Device3D::Clear(const Rect* rects, int count, uint32_t argb) {
    if (!renderTarget_ || renderTarget_->released_) return kGfxInvalidCall;
    PixelSurface& px = renderTarget_->pixels_;
    // The colour is packed once into the target's format. Null rects clears everything whatever
    // count says, while rects with a count of 0 clears nothing. No scene needs to be open.
    const uint32_t value = PackArgb(px.Format(), argb);
    if (!rects) {
        px.FillAll(value);
        return kGfxOk;
    }
    for (int i = 0; i < count; ++i) px.Fill(rects[i], value);
    return kGfxOk;
}

GfxResult Device3D::DrawQuad(const Vertex3D quad[4]) {
    if (!inScene_ || !renderTarget_ || renderTarget_->released_) return kGfxInvalidCall;
    QuadJob job;
    job.target = &renderTarget_->pixels_;
    if (texture_ && !texture_->level0_->released_) job.texture = &texture_->level0_->pixels_;
    job.stage = stage_;
    job.textureFactor = textureFactor_;
    job.alphaBlend = states_.alphaBlend;
    RasteriseQuad(quad, job);
    return kGfxOk;
}

GfxResult Device3D::DrawPrimitiveStrip(int startVertex, int primitiveCount) {
    // A strip of n triangles uses n + 2 vertices. With 6 in the stream and startVertex 2, two
    // triangles fit (2 + 2 + 2 = 6) and three do not. The sum is done in 64 bits so that large
    // arguments cannot wrap past the test.
    if (!stream_ || startVertex < 0 || primitiveCount <= 0 ||
        int64_t(startVertex) + primitiveCount + 2 > stream_->Count())
        return kGfxInvalidCall;
    const Vertex3D* v = stream_->Vertices().data() + startVertex;
    // Neighbouring triangles k and k + 1 share an edge and together use vertices k to k + 3, which
    // is one quad. Five triangles give quads at 0 and 2, and the one left over uses vertices 4 to
    // 6.
    for (int k = 0; k + 1 < primitiveCount; k += 2) {
        GfxResult r = DrawQuad(v + k);
        if (r != kGfxOk) return r;
    }
    if (primitiveCount % 2) {
        const Vertex3D* t = v + primitiveCount - 1;
        Vertex3D q[4] = {t[0], t[1], t[2], t[2]};  // a degenerate quad draws the triangle
        return DrawQuad(q);
    }
    return kGfxOk;
}

GfxResult Device3D::DrawIndexedPrimitiveStrip(int baseVertex, int startIndex, int primitiveCount) {
    if (!stream_ || !indices_ || startIndex < 0 || primitiveCount <= 0 ||
        int64_t(startIndex) + primitiveCount + 2 > indices_->Count())
        return kGfxInvalidCall;
    const auto& idx = indices_->Indices();
    const auto& vs = stream_->Vertices();
    auto vertex = [&](int i, Vertex3D* out) {
        // baseVertex may be negative, so the sum is checked at both ends: base -2 with index 1
        // gives -1 and is refused.
        const int64_t at = int64_t(baseVertex) + idx[size_t(startIndex + i)];
        if (at < 0 || at >= int64_t(vs.size())) return false;
        *out = vs[size_t(at)];
        return true;
    };
    for (int k = 0; k < primitiveCount; k += 2) {
        Vertex3D q[4];
        const int n = (k + 1 < primitiveCount) ? 4 : 3;
        // Indices are checked as the strip is drawn, so a bad one stops the call with the earlier
        // quads already on the target.
        for (int i = 0; i < n; ++i)
            if (!vertex(k + i, &q[i])) return kGfxInvalidCall;
        if (n == 3) q[3] = q[2];
        GfxResult r = DrawQuad(q);
        if (r != kGfxOk) return r;
    }
    return kGfxOk;
}

GfxResult Device3D::Present() {
    if (state_ != DeviceState::kOk) return kGfxDeviceLost;
    if (!backBuffer_) return kGfxInvalidCall;
    // front_ is updated before the hook runs, so the hook sees the frame just presented. The back
    // buffer is not cleared here and keeps its picture.
    front_ = backBuffer_->pixels_;
    ++presentCount_;
    if (hook_) hook_(front_);
    return kGfxOk;
}

GfxResult Device3D::TestCooperativeLevel() const {
    switch (state_) {
        case DeviceState::kOk:
            return kGfxOk;
        case DeviceState::kLost:
            return kGfxDeviceLost;
        case DeviceState::kNotReset:
            return kGfxDeviceNotReset;
    }
    return kGfxFailed;
}

GfxResult Device3D::Reset(const PresentParams& params) {
    if (state_ == DeviceState::kLost) return kGfxDeviceLost;
    if (Settings().failReset) return kGfxFailed;
    // The device's own references go first; any other default-pool resource
    // still held makes the reset fail.
    renderTarget_ = backBuffer_;
    // With the texture and target let go, a default-pool resource that nobody else holds has
    // expired by the time the loop looks. These changes stay even when the reset then fails.
    texture_.reset();
    inScene_ = false;
    // The back buffer is not on this list, so holding it does not block a reset; MakeBackBuffer
    // marks it released instead.
    for (auto& w : defaultPool_)
        if (!w.expired()) return kGfxInvalidCall;
    defaultPool_.clear();
    const PresentParams old = params_;
    params_ = params;
    // By the time a size is refused the old back buffer is already gone, so one is made again from
    // the old parameters. state_ is left as it was, so a device waiting for a reset goes on
    // waiting.
    if (MakeBackBuffer() != kGfxOk) {
        params_ = old;
        MakeBackBuffer();
        return kGfxInvalidCall;
    }
    state_ = DeviceState::kOk;
    return kGfxOk;
}

}  // namespace platform
