#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/gfx/deferred_restore.h"
#include "platform/gfx/gfx_result.h"
#include "platform/gfx/pixel_surface.h"
#include "platform/gfx/shared_pixels.h"

namespace platform {

// The software 2-D device: a display of 8, 16 or 32 bits with a primary
// surface (and in full screen a flip chain), off-screen surfaces in video or
// system memory, 256-entry palettes, source colour keys, a clipper and
// surface loss. Stands where a hardware 2-D surface API would.

struct PaletteEntry2D {
    uint8_t red = 0, green = 0, blue = 0, flags = 0;
};
constexpr uint8_t kPaletteReserved = 1;  // entry may be animated
constexpr uint8_t kPaletteExplicit = 2;  // entry is a system colour index

class Palette2D {
public:
    explicit Palette2D(const PaletteEntry2D entries[256]);
    GfxResult SetEntries(int start, int count, const PaletteEntry2D* entries);
    GfxResult GetEntries(int start, int count, PaletteEntry2D* out) const;
    const std::array<PaletteEntry2D, 256>& Entries() const { return entries_; }
    // The entries as 0xFFRRGGBB, for read-back of 8-bit surfaces.
    std::array<uint32_t, 256> ToArgb() const;

private:
    std::array<PaletteEntry2D, 256> entries_;
};

class Clipper2D {
public:
    // Binds the clipper to a window (an opaque handle; blits are clipped to the surface).
    GfxResult SetWindow(intptr_t window);
    intptr_t Window() const { return window_; }

private:
    intptr_t window_ = 0;
};

class Graphics2D;

class Surface2D {
public:
    Surface2D(int width, int height, PixelFormat format, bool systemMemory, bool primary);

    int Width() const { return pixels_.Width(); }
    int Height() const { return pixels_.Height(); }
    PixelFormat Format() const { return pixels_.Format(); }
    bool InSystemMemory() const { return systemMemory_; }
    bool IsPrimary() const { return primary_; }
    // Channel masks and bit count of the surface's pixels.
    ChannelMasks GetPixelFormat() const { return MasksOf(pixels_.Format()); }

    GfxResult Lock(LockedRect* out);  // whole surface; kGfxSurfaceLost while lost
    GfxResult Unlock();
    bool IsLocked() const { return locked_; }

    // Surface loss: a lost surface refuses locks and blits until restored. A
    // restored video-memory surface has lost its pixels (zero); a
    // system-memory surface keeps them.
    GfxResult IsLost() const { return lost_ ? kGfxSurfaceLost : kGfxOk; }
    GfxResult Restore();
    void SimulateLost() {
        CompleteRestore();
        lost_ = true;
    }

    // Source colour key (low = high); nullopt removes it.
    GfxResult SetColorKey(std::optional<uint32_t> key);
    std::optional<uint32_t> ColorKey() const { return colorKey_; }
    GfxResult SetPalette(std::shared_ptr<Palette2D> palette);
    std::shared_ptr<Palette2D> GetPalette() const { return palette_; }
    GfxResult SetClipper(std::shared_ptr<Clipper2D> clipper);
    std::shared_ptr<Clipper2D> GetClipper() const { return clipper_; }

    // Copy of srcRect to (x, y), no stretching; with useColorKey, source
    // pixels equal to the source's colour key are skipped. Both surfaces must
    // have the same format; the part outside this surface is cut off; a
    // source rectangle outside the source is an invalid call.
    GfxResult BltFast(int x, int y, Surface2D& src, const Rect& srcRect, bool useColorKey);
    // Stretched copy of srcRect (all of src when null) to dstRect (all of
    // this surface when null), nearest pixel; cut to this surface keeping the
    // scale of the uncut rectangle.
    GfxResult Blt(const Rect* dstRect, Surface2D& src, const Rect* srcRect, bool useColorKey);
    // Fills dstRect (all when null), cut to the surface, with a raw pixel value.
    GfxResult ColorFill(const Rect* dstRect, uint32_t value);

    // Primary of a flip chain: the first back buffer becomes visible (the
    // contents rotate through the chain, the surfaces stay where they are).
    GfxResult Flip();
    std::shared_ptr<Surface2D> GetAttachedBackBuffer() const;
    int BackBufferCount() const { return int(chain_.size()); }

    // The pixels for any access (a deferred restore is completed first; that
    // leaves what the surface reads as unchanged, so the const form does it too).
    PixelSurface& Pixels() {
        CompleteRestore();
        return pixels_;
    }
    const PixelSurface& Pixels() const {
        CompleteRestore();
        return pixels_;
    }

    // Frame hand-over without a copy: from now on the surface reads as
    // `shown`, a frame of its own size and format held elsewhere (its own
    // buffer may hold anything). Row by row, whatever overwrites whole rows
    // opaquely drops them unread; any other access first copies the rows it
    // touches into the surface's buffer.
    void DeferRestoreFrom(SharedPixels shown);
    // For a caller about to overwrite every pixel: a deferred frame is dropped unread.
    void DropDeferredRestore() { deferred_.Reset(); }
    // The frame the surface reads as while nothing has touched it since
    // DeferRestoreFrom; no storage otherwise.
    SharedPixels UntouchedDeferredFrame() const {
        return deferred_.Untouched() ? deferred_.Frame() : SharedPixels();
    }

private:
    friend class Graphics2D;
    void CompleteRestore() const { deferred_.RestoreAll(pixels_); }
    // Before a read of rows [top, bottom).
    void PrepareRead(int top, int bottom) { deferred_.Restore(pixels_, top, bottom); }
    // Before a write to `cut` (already cut to the surface): rows that an
    // opaque write covers from edge to edge are dropped, the others copied back.
    void PrepareWrite(const Rect& cut, bool opaque);

    mutable PixelSurface pixels_;
    mutable DeferredRestore deferred_;
    bool systemMemory_ = false;
    bool primary_ = false;
    bool lost_ = false;
    bool locked_ = false;
    std::optional<uint32_t> colorKey_;
    std::shared_ptr<Palette2D> palette_;
    std::shared_ptr<Clipper2D> clipper_;
    std::vector<std::shared_ptr<Surface2D>> chain_;  // back buffers of a primary
    std::shared_ptr<int64_t> budget_;
    int64_t chargedBytes_ = 0;

public:
    ~Surface2D();
};

// What tests set before the interface is made; ResetDevice2DSettings restores the defaults.
struct Device2DSettings {
    bool failCreate = false;
    bool failCooperativeLevel = false;
    bool failDisplayMode = false;             // every mode change
    bool failDisplayModeWithRefresh = false;  // only requests with a refresh rate
    bool failPrimary = false;
    bool failAttachedBackBuffer = false;
    bool failCreatePalette = false;
    bool failSetPalette = false;
    bool failCreateClipper = false;
    bool failClipperWindow = false;
    bool failSetClipper = false;
    bool failSystemMemSurfaces = false;
    bool failSurfaceLocks = false;
    bool failFlipToGdi = false;
    int64_t videoMemoryBytes = int64_t(64) << 20;  // off-screen video surfaces draw on it
    std::optional<int> desktopBitDepth;            // overrides the emulated desktop depth
};
Device2DSettings& GetDevice2DSettings();
void ResetDevice2DSettings();

class Graphics2D {
public:
    // In a window the emulated desktop has `desktopBitDepth` bits (8, 16 or 32).
    static GfxResult Create(int desktopBitDepth, std::unique_ptr<Graphics2D>* out);
    ~Graphics2D();

    GfxResult SetCooperativeLevel(bool fullscreen);
    // 640 × 480 (any size) at 8, 16 or 32 bits; refresh 0 = the default.
    GfxResult SetDisplayMode(int width, int height, int bitDepth, int refreshRate);
    GfxResult RestoreDisplayMode();
    int DisplayBitDepth() const { return bitDepth_; }
    int DisplayWidth() const { return width_; }
    int DisplayHeight() const { return height_; }
    PixelFormat DisplayFormat() const;

    // Full screen: a flip chain with backBufferCount back buffers (1 or 2);
    // windowed: 0, a primary of the display size without back buffers.
    GfxResult CreatePrimarySurface(int backBufferCount, std::shared_ptr<Surface2D>* out);
    // Off-screen plain surface in the display format. Video memory beyond the
    // budget fails with kGfxOutOfVideoMemory.
    GfxResult CreateSurface(int width, int height, bool systemMemory,
                            std::shared_ptr<Surface2D>* out);
    GfxResult CreatePalette(const PaletteEntry2D entries[256], std::shared_ptr<Palette2D>* out);
    GfxResult CreateClipper(std::shared_ptr<Clipper2D>* out);
    GfxResult FlipToGDISurface();

    // Surfaces, palettes and clippers made here that are still held elsewhere.
    int LiveObjectCount() const;
    // Test control: the primary, its chain and every video-memory surface are lost.
    void SimulateSurfacesLost();

private:
    Graphics2D() = default;
    bool fullscreen_ = false;
    int width_ = 640, height_ = 480, bitDepth_ = 32, desktopBitDepth_ = 32;
    std::shared_ptr<int64_t> budget_;
    std::vector<std::weak_ptr<Surface2D>> surfaces_;
    std::vector<std::weak_ptr<Palette2D>> palettes_;
    std::vector<std::weak_ptr<Clipper2D>> clippers_;
};

}  // namespace platform
