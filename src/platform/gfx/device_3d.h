#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/gfx_result.h"
#include "platform/gfx/pixel_surface.h"

namespace platform {

struct DecodedBitmap;

// The software 3-D device: textures and render targets in memory, drawn with
// pre-transformed, alpha-blended, point-sampled quads. It stands where a
// hardware 3-D device would, with the same resource rules (pools, locks,
// render-target read-back and upload, device loss and reset).

enum class Pool : uint8_t {
    kDefault,    // video memory; lost at a reset, must be released before it
    kManaged,    // video memory with a system copy; survives a reset
    kSystemMem,  // system memory; survives a reset, cannot be a render target
};

enum TextureUsage : uint32_t {
    kUsageNone = 0,
    kUsageRenderTarget = 1,
    kUsageDynamic = 2,
};

struct SurfaceDesc {
    PixelFormat format = PixelFormat::kUnknown;
    Pool pool = Pool::kDefault;
    uint32_t usage = kUsageNone;
    int width = 0, height = 0;
};

// A 2-D pixel surface of the device: a texture level, the back buffer or an
// off-screen plain surface. Its pixels are reached only through a lock.
class Surface3D {
public:
    Surface3D(const SurfaceDesc& desc, bool isBackBuffer);

    const SurfaceDesc& Desc() const { return desc_; }
    int Width() const { return desc_.width; }
    int Height() const { return desc_.height; }
    PixelFormat Format() const { return desc_.format; }
    bool IsRenderTarget() const { return isBackBuffer_ || (desc_.usage & kUsageRenderTarget); }
    bool IsBackBuffer() const { return isBackBuffer_; }
    // A default-pool surface of a device that was reset, or a replaced back buffer.
    bool IsReleased() const { return released_; }

    // Whole surface; fails when already locked, released, or by test injection.
    GfxResult LockRect(LockedRect* out);
    GfxResult UnlockRect();
    bool IsLocked() const { return locked_; }

    // Direct pixel access for the device itself and for test read-back.
    PixelSurface& Pixels() { return pixels_; }
    const PixelSurface& Pixels() const { return pixels_; }

private:
    friend class Device3D;
    SurfaceDesc desc_;
    bool isBackBuffer_ = false;
    bool released_ = false;
    bool locked_ = false;
    PixelSurface pixels_;
};

// A texture with one level.
class Texture3D {
public:
    explicit Texture3D(const SurfaceDesc& desc);
    ~Texture3D();

    const SurfaceDesc& Desc() const { return level0_->Desc(); }
    int Width() const { return level0_->Width(); }
    int Height() const { return level0_->Height(); }
    // Level 0 only; null for any other level.
    std::shared_ptr<Surface3D> GetSurfaceLevel(int level) const;

private:
    friend class Device3D;
    std::shared_ptr<Surface3D> level0_;
    std::shared_ptr<int64_t> budget_;  // video memory the device still has
    int64_t chargedBytes_ = 0;
};

// Pre-transformed vertex: x, y, z, rhw, ARGB diffuse, u, v (28 bytes).
struct Vertex3D {
    float x = 0, y = 0, z = 0, rhw = 1;
    uint32_t diffuse = 0xFFFFFFFF;
    float u = 0, v = 0;
};
static_assert(sizeof(Vertex3D) == 28);

class VertexBuffer3D {
public:
    explicit VertexBuffer3D(int vertexCount) : vertices_(size_t(vertexCount)) {}
    int Count() const { return int(vertices_.size()); }
    // The whole buffer; null when it cannot be locked (test injection).
    Vertex3D* Lock();
    void Unlock() {}
    const std::vector<Vertex3D>& Vertices() const { return vertices_; }

private:
    std::vector<Vertex3D> vertices_;
};

class IndexBuffer3D {
public:
    explicit IndexBuffer3D(int indexCount) : indices_(size_t(indexCount)) {}
    int Count() const { return int(indices_.size()); }
    uint16_t* Lock();
    void Unlock() {}
    const std::vector<uint16_t>& Indices() const { return indices_; }

private:
    std::vector<uint16_t> indices_;
};

// Texture-stage operations and arguments of stage 0. The numbers of the
// operations are the ones the drawing layer keeps in its blit state.
enum class TextureOp : int32_t {
    kDisable = 1,  // colour: stage off; alpha: the diffuse alpha passes
    kSelectArg1 = 2,
    kSelectArg2 = 3,
    kModulate = 4,  // arg1 × arg2 per channel
};
enum class TextureArg : uint8_t {
    kDiffuse,  // the vertex colour
    kTexture,  // the sampled texel (opaque black when no texture is set)
    kTFactor,  // the texture factor
};
struct TextureStage {
    TextureOp colorOp = TextureOp::kModulate;
    TextureArg colorArg1 = TextureArg::kTexture;
    TextureArg colorArg2 = TextureArg::kDiffuse;
    TextureOp alphaOp = TextureOp::kSelectArg1;
    TextureArg alphaArg1 = TextureArg::kTexture;
    TextureArg alphaArg2 = TextureArg::kDiffuse;
};

// The fixed-function states the drawing layer sets. Blending, when on, is
// source alpha / inverse source alpha; sampling is point sampling with
// wrapped addresses; there is no culling and no depth test.
struct RenderStates {
    bool alphaBlend = false;
};

enum class VertexProcessing : uint8_t { kHardware, kSoftware };
enum class SwapEffect : uint8_t { kDiscard, kCopy };

struct PresentParams {
    int backBufferWidth = 0;  // 0 × 0 in a window: the window's client size
    int backBufferHeight = 0;
    PixelFormat backBufferFormat = PixelFormat::kX8R8G8B8;
    int backBufferCount = 1;
    bool windowed = true;
    SwapEffect swapEffect = SwapEffect::kDiscard;
    int refreshRate = 0;
    bool waitForVSync = false;  // presentation interval default (true) or immediate
    bool lockableBackBuffer = true;
};

struct Caps3D {
    bool pow2Textures = false;
    bool squareOnlyTextures = false;
    bool dynamicTextures = true;
    bool alphaFullscreenFlipOrDiscard = true;
    int maxTextureWidth = 4096;
    int maxTextureHeight = 4096;
};

// What tests set before a device is made; ResetDevice3DSettings restores the defaults.
struct Device3DSettings {
    bool available = true;                                     // the 3-D interface can be created
    std::optional<std::string> ddiVersion = std::string("9");  // nullopt: no display device
    bool getCapsFails = false;
    Caps3D caps;
    bool hardwareVertexProcessing = true;  // device creation with each kind succeeds
    bool softwareVertexProcessing = true;
    int windowClientWidth = 640;  // the window a windowed device draws into
    int windowClientHeight = 480;
    int64_t videoMemoryBytes = int64_t(256) << 20;  // default and managed pools draw on it
    bool failDefaultPoolTextures = false;           // creation failures other than memory
    bool failManagedTextures = false;
    bool failSystemMemTextures = false;
    bool failOffscreenSurfaces = false;
    bool failVertexBuffers = false;
    bool failIndexBuffers = false;
    bool failSurfaceLocks = false;
    bool failBufferLocks = false;
    bool failReset = false;
};
Device3DSettings& GetDevice3DSettings();
void ResetDevice3DSettings();

// The display driver's interface version text, e.g. "9" or "9.1"; nullopt
// when there is no display device.
std::optional<std::string> DisplayDriverVersionText();

class Device3D;

// The 3-D interface object: capabilities and device creation.
class Graphics3D {
public:
    // Null when the interface is not available.
    static std::unique_ptr<Graphics3D> Create();
    GfxResult GetDeviceCaps(Caps3D* caps) const;
    GfxResult CreateDevice(const PresentParams& params, VertexProcessing processing,
                           std::unique_ptr<Device3D>* out);
};

enum class DeviceState : uint8_t { kOk, kLost, kNotReset };

class Device3D {
public:
    explicit Device3D(const PresentParams& params);
    ~Device3D();

    // Resources. On failure *out stays null. A default-pool or managed texture
    // beyond the video-memory budget fails with kGfxOutOfVideoMemory.
    GfxResult CreateTexture(int width, int height, uint32_t usage, PixelFormat format, Pool pool,
                            std::shared_ptr<Texture3D>* out);
    // A texture of width × height filled from a decoded image placed at its
    // top left (the rest transparent black): pixels whose ARGB equals a
    // non-zero colour key become 0; the others are opaque unless the image
    // carries alpha. Channels are truncated to the format's precision.
    GfxResult CreateTextureFromBitmap(const DecodedBitmap& image, int width, int height,
                                      uint32_t usage, PixelFormat format, Pool pool,
                                      uint32_t colorKey, std::shared_ptr<Texture3D>* out);
    GfxResult CreateOffscreenPlainSurface(int width, int height, PixelFormat format, Pool pool,
                                          std::shared_ptr<Surface3D>* out);
    GfxResult CreateVertexBuffer(int vertexCount, std::shared_ptr<VertexBuffer3D>* out);
    GfxResult CreateIndexBuffer(int indexCount, std::shared_ptr<IndexBuffer3D>* out);
    // Vertex buffers made so far (tests tell batched runs apart by it).
    int64_t VertexBuffersCreated() const { return vertexBuffersCreated_; }

    std::shared_ptr<Surface3D> GetBackBuffer() const { return backBuffer_; }
    const PresentParams& Params() const { return params_; }

    // Render-target contents to a system-memory surface of the same size and
    // format, and a system-memory surface uploaded to a default-pool one.
    GfxResult GetRenderTargetData(Surface3D& renderTarget, Surface3D& systemSurface);
    GfxResult UpdateSurface(Surface3D& systemSurface, Surface3D& target);

    // Drawing state.
    GfxResult SetRenderTarget(std::shared_ptr<Surface3D> target);
    Surface3D* GetRenderTarget() const { return renderTarget_.get(); }
    void SetRenderStates(const RenderStates& states) { states_ = states; }
    const RenderStates& GetRenderStates() const { return states_; }
    void SetTextureStage(const TextureStage& stage) { stage_ = stage; }
    const TextureStage& GetTextureStage() const { return stage_; }
    void SetTextureFactor(uint32_t argb) { textureFactor_ = argb; }
    void SetTexture(std::shared_ptr<Texture3D> texture) { texture_ = std::move(texture); }
    void SetStreamSource(std::shared_ptr<VertexBuffer3D> vb) { stream_ = std::move(vb); }
    void SetIndices(std::shared_ptr<IndexBuffer3D> ib) { indices_ = std::move(ib); }

    GfxResult BeginScene();
    GfxResult EndScene();
    bool InScene() const { return inScene_; }

    // Fills rectangles of the render target (all of it for rects = nullptr)
    // with an ARGB colour packed to its format; no blending; clipped to it.
    GfxResult Clear(const Rect* rects, int count, uint32_t argb);
    // Triangle strips from the stream source: two triangles make a quad.
    // Only inside a scene. Every quad is clipped to the render target.
    GfxResult DrawPrimitiveStrip(int startVertex, int primitiveCount);
    GfxResult DrawIndexedPrimitiveStrip(int baseVertex, int startIndex, int primitiveCount);
    // One quad in strip order (top-left, bottom-left, top-right, bottom-right)
    // with the current state; the core of both draws above.
    GfxResult DrawQuad(const Vertex3D quad[4]);

    // Presents the back buffer: kGfxDeviceLost while the device is lost.
    GfxResult Present();
    // The last presented frame, and a hook that receives each presented frame.
    const PixelSurface& FrontBuffer() const { return front_; }
    PixelSurface& FrontBuffer() { return front_; }
    void SetPresentHook(std::function<void(const PixelSurface&)> hook) { hook_ = std::move(hook); }
    int PresentCount() const { return presentCount_; }

    // Device loss. TestCooperativeLevel: kGfxOk, kGfxDeviceLost or
    // kGfxDeviceNotReset. Reset succeeds unless the device is merely lost or a
    // default-pool resource is still held; it makes a new back buffer, marks
    // every default-pool resource released and deselects texture and target.
    GfxResult TestCooperativeLevel() const;
    GfxResult Reset(const PresentParams& params);
    // Test controls: lose the device, then let it be reset.
    void SimulateDeviceLost() { state_ = DeviceState::kLost; }
    void SimulateDeviceResettable() {
        if (state_ == DeviceState::kLost) state_ = DeviceState::kNotReset;
    }
    DeviceState State() const { return state_; }
    int64_t VideoMemoryLeft() const { return *budget_; }

private:
    GfxResult MakeBackBuffer();
    std::shared_ptr<Texture3D> NewTexture(const SurfaceDesc& desc, GfxResult* result);

    PresentParams params_;
    DeviceState state_ = DeviceState::kOk;
    std::shared_ptr<int64_t> budget_;
    std::shared_ptr<Surface3D> backBuffer_;
    std::shared_ptr<Surface3D> renderTarget_;
    std::shared_ptr<Texture3D> texture_;
    std::shared_ptr<VertexBuffer3D> stream_;
    std::shared_ptr<IndexBuffer3D> indices_;
    std::vector<std::weak_ptr<Surface3D>> defaultPool_;
    RenderStates states_;
    TextureStage stage_;
    uint32_t textureFactor_ = 0xFFFFFFFF;
    bool inScene_ = false;
    PixelSurface front_;
    std::function<void(const PixelSurface&)> hook_;
    int presentCount_ = 0;
    int64_t vertexBuffersCreated_ = 0;
};

}  // namespace platform
