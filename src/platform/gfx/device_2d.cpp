/*
 * Emulates a 2-D display in plain memory. Graphics2D holds the mode and hands out surfaces,
 * palettes and clippers as shared pointers, keeping weak ones for counting and for simulated loss.
 * Blits and fills check loss and locks, cut the rectangle to the surface, settle deferred rows
 * through PrepareRead and PrepareWrite, and only then touch pixels_. A surface takes its format
 * when it is made, so the display mode has to be set first. One shared settings object can make
 * many of these calls fail on purpose.
 */
#include "platform/gfx/device_2d.h"

#include <algorithm>

#include "platform/gfx/blitter_2d.h"

namespace platform {
namespace {

constexpr int kMaxSurfaceSide = 16384;

Device2DSettings& Settings() {
    static Device2DSettings settings;
    return settings;
}

// kUnknown marks a depth the device does not offer: with 24, SetDisplayMode refuses the call,
// while Create falls back to 32.
PixelFormat FormatForDepth(int depth) {
    switch (depth) {
        case 8:
            return PixelFormat::kP8;
        case 16:
            return PixelFormat::kR5G6B5;
        case 32:
            return PixelFormat::kX8R8G8B8;
        default:
            return PixelFormat::kUnknown;
    }
}

template <class T>
int CountLive(const std::vector<std::weak_ptr<T>>& v) {
    return int(std::count_if(v.begin(), v.end(), [](const auto& w) { return !w.expired(); }));
}

}  // namespace

Device2DSettings& GetDevice2DSettings() {
    return Settings();
}
void ResetDevice2DSettings() {
    Settings() = Device2DSettings{};
}

// --- Palette2D, Clipper2D --------------------------------------------------

Palette2D::Palette2D(const PaletteEntry2D entries[256]) {
    std::copy(entries, entries + 256, entries_.begin());
}

GfxResult Palette2D::SetEntries(int start, int count, const PaletteEntry2D* entries) {
    if (!entries || start < 0 || count < 0 || start + count > 256) return kGfxInvalidCall;
    std::copy(entries, entries + count, entries_.begin() + start);
    return kGfxOk;
}

GfxResult Palette2D::GetEntries(int start, int count, PaletteEntry2D* out) const {
    if (!out || start < 0 || count < 0 || start + count > 256) return kGfxInvalidCall;
    std::copy(entries_.begin() + start, entries_.begin() + start + count, out);
    return kGfxOk;
}

// The top byte is set to opaque and flags are left out: red 1, green 2, blue 3 gives 0xFF010203.
std::array<uint32_t, 256> Palette2D::ToArgb() const {
    std::array<uint32_t, 256> out;
    for (int i = 0; i < 256; ++i)
        out[size_t(i)] = 0xFF000000u | uint32_t(entries_[size_t(i)].red) << 16 |
                         uint32_t(entries_[size_t(i)].green) << 8 | entries_[size_t(i)].blue;
    return out;
}

GfxResult Clipper2D::SetWindow(intptr_t window) {
    if (Settings().failClipperWindow) return kGfxFailed;
    window_ = window;
    return kGfxOk;
}

// --- Surface2D -------------------------------------------------------------

Surface2D::Surface2D(int width, int height, PixelFormat format, bool systemMemory, bool primary)
    : pixels_(width, height, format), systemMemory_(systemMemory), primary_(primary) {}

Surface2D::~Surface2D() {
    // Gives back what CreateSurface charged. budget_ is null for primaries and back buffers, which
    // are made without a charge.
    if (budget_) *budget_ += chargedBytes_;
}

void Surface2D::DeferRestoreFrom(SharedPixels shown) {
    const PixelSurface& frame = shown;
    // Restore copies runs of whole pitches, so a frame can be deferred only if its pitch matches
    // as well. Otherwise an older deferral is dropped first, so that its rows cannot later be
    // copied over the pixels taken from this frame.
    if (frame.Width() != Width() || frame.Height() != Height() || frame.Format() != Format() ||
        frame.Pitch() != pixels_.Pitch()) {
        deferred_.Reset();
        pixels_.CopyFrom(frame);
        return;
    }
    deferred_.Defer(std::move(shown));
}

void Surface2D::PrepareWrite(const Rect& cut, bool opaque) {
    if (!deferred_.Pending()) return;
    // Dropping works on whole rows. On a 640-wide surface a fill from 0 to 639 leaves column 639
    // showing the old frame, so those rows are copied back. A colour-keyed blit needs the same,
    // because skipped pixels keep what was there.
    if (opaque && cut.left == 0 && cut.right == Width())
        deferred_.Drop(cut.top, cut.bottom);
    else
        deferred_.Restore(pixels_, cut.top, cut.bottom);
}

GfxResult Surface2D::Lock(LockedRect* out) {
    if (!out || locked_) return kGfxInvalidCall;
    if (lost_) return kGfxSurfaceLost;
    if (Settings().failSurfaceLocks) return kGfxFailed;
    // The caller gets a raw pointer, and writes through it cannot be tracked by row, so the whole
    // frame is copied in before the pointer is given out.
    CompleteRestore();
    locked_ = true;
    out->bits = pixels_.Bits();
    out->pitch = pixels_.Pitch();
    return kGfxOk;
}

GfxResult Surface2D::Unlock() {
    if (!locked_) return kGfxInvalidCall;
    locked_ = false;
    return kGfxOk;
}

GfxResult Surface2D::Restore() {
    // The pending frame goes first: rows copied back after the fill would put old pixels over the
    // zeros. A surface that is not lost returns before its chain is visited.
    CompleteRestore();
    if (!lost_) return kGfxOk;
    lost_ = false;
    if (!systemMemory_) pixels_.FillAll(0);
    for (auto& b : chain_) b->Restore();
    return kGfxOk;
}

GfxResult Surface2D::SetColorKey(std::optional<uint32_t> key) {
    colorKey_ = key;
    return kGfxOk;
}

GfxResult Surface2D::SetPalette(std::shared_ptr<Palette2D> palette) {
    if (Settings().failSetPalette) return kGfxFailed;
    if (Format() != PixelFormat::kP8) return kGfxInvalidCall;
    palette_ = std::move(palette);
    return kGfxOk;
}

GfxResult Surface2D::SetClipper(std::shared_ptr<Clipper2D> clipper) {
    if (Settings().failSetClipper) return kGfxFailed;
    clipper_ = std::move(clipper);
    return kGfxOk;
}

GfxResult Surface2D::BltFast(int x, int y, Surface2D& src, const Rect& srcRect, bool useColorKey) {
    if (lost_ || src.lost_) return kGfxSurfaceLost;
    if (locked_ || src.locked_ || src.Format() != Format()) return kGfxInvalidCall;
    if (srcRect.Empty() || srcRect.left < 0 || srcRect.top < 0 || srcRect.right > src.Width() ||
        srcRect.bottom > src.Height())
        return kGfxInvalidCall;
    Rect dst{x, y, x + srcRect.Width(), y + srcRect.Height()};
    Rect cut = ClipRect(dst, Width(), Height());
    if (cut.Empty()) return kGfxOk;
    // What the cut took off the left or top of the target moves the source start by the same
    // amount. With x = -10 and a source from 20 to 60, the target runs from -10 to 30, cut.left is
    // 0 and from.left is 20 + 0 + 10 = 30, leaving 30 columns.
    Rect from{srcRect.left + cut.left - x, srcRect.top + cut.top - y, 0, 0};
    from.right = from.left + cut.Width();
    from.bottom = from.top + cut.Height();
    const auto key = useColorKey ? src.colorKey_ : std::nullopt;
    // Reading is prepared before writing because src may be this surface: an opaque write could
    // otherwise drop rows that the copy still has to read.
    src.PrepareRead(from.top, from.bottom);
    PrepareWrite(cut, !key);
    BlitCopy(pixels_, cut.left, cut.top, src.pixels_, from, key);
    return kGfxOk;
}

GfxResult Surface2D::Blt(const Rect* dstRect, Surface2D& src, const Rect* srcRect,
                         bool useColorKey) {
    if (lost_ || src.lost_) return kGfxSurfaceLost;
    if (locked_ || src.locked_ || src.Format() != Format()) return kGfxInvalidCall;
    const Rect full = dstRect ? *dstRect : Rect{0, 0, Width(), Height()};
    const Rect sr = srcRect ? *srcRect : Rect{0, 0, src.Width(), src.Height()};
    if (full.Empty() || sr.Empty() || sr.left < 0 || sr.top < 0 || sr.right > src.Width() ||
        sr.bottom > src.Height())
        return kGfxInvalidCall;
    const Rect cut = ClipRect(full, Width(), Height());
    if (cut.Empty()) return kGfxOk;
    const auto key = useColorKey ? src.colorKey_ : std::nullopt;
    src.PrepareRead(sr.top, sr.bottom);
    PrepareWrite(cut, !key);
    // Equal sizes take the plain copy, with the source shifted by the cut. A stretch gets both the
    // uncut and the cut target: with 100 source columns on a 200-wide target cut to 150, the scale
    // must still come from 200.
    if (full.Width() == sr.Width() && full.Height() == sr.Height()) {
        Rect from{sr.left + cut.left - full.left, sr.top + cut.top - full.top, 0, 0};
        from.right = from.left + cut.Width();
        from.bottom = from.top + cut.Height();
        BlitCopy(pixels_, cut.left, cut.top, src.pixels_, from, key);
    } else {
        BlitStretch(pixels_, full, cut, src.pixels_, sr, key);
    }
    return kGfxOk;
}

GfxResult Surface2D::ColorFill(const Rect* dstRect, uint32_t value) {
    if (lost_) return kGfxSurfaceLost;
    if (locked_) return kGfxInvalidCall;
    const Rect cut =
        ClipRect(dstRect ? *dstRect : Rect{0, 0, Width(), Height()}, Width(), Height());
    if (cut.Empty()) return kGfxOk;
    PrepareWrite(cut, true);
    pixels_.Fill(cut, value);
    return kGfxOk;
}

GfxResult Surface2D::Flip() {
    if (!primary_ || chain_.empty()) return kGfxInvalidCall;
    if (lost_) return kGfxSurfaceLost;
    // The swaps below exchange pixels_ but not deferred_, so a frame still pending would
    // afterwards belong to the wrong buffer.
    CompleteRestore();
    for (auto& b : chain_) b->CompleteRestore();
    // front ← back 1 ← back 2 … ← old front
    std::swap(pixels_, chain_[0]->pixels_);
    // Each swap passes the old front one place down. With front F and backs A and B, the first
    // swap gives A, F, B and the loop gives A, B, F.
    for (size_t i = 1; i < chain_.size(); ++i)
        std::swap(chain_[i - 1]->pixels_, chain_[i]->pixels_);
    return kGfxOk;
}

std::shared_ptr<Surface2D> Surface2D::GetAttachedBackBuffer() const {
    if (chain_.empty() || Settings().failAttachedBackBuffer) return nullptr;
    return chain_.front();
}

// --- Graphics2D ------------------------------------------------------------

GfxResult Graphics2D::Create(int desktopBitDepth, std::unique_ptr<Graphics2D>* out) {
    if (!out) return kGfxInvalidCall;
    out->reset();
    if (Settings().failCreate) return kGfxFailed;
    std::unique_ptr<Graphics2D> g(new Graphics2D());
    g->desktopBitDepth_ = Settings().desktopBitDepth.value_or(desktopBitDepth);
    if (FormatForDepth(g->desktopBitDepth_) == PixelFormat::kUnknown) g->desktopBitDepth_ = 32;
    g->bitDepth_ = g->desktopBitDepth_;
    // The counter is shared with the surfaces charged to it, so it outlives the device if one of
    // them does. The limit is read once here; changing the setting later does not alter an
    // existing device.
    g->budget_ = std::make_shared<int64_t>(Settings().videoMemoryBytes);
    *out = std::move(g);
    return kGfxOk;
}

Graphics2D::~Graphics2D() = default;

GfxResult Graphics2D::SetCooperativeLevel(bool fullscreen) {
    if (Settings().failCooperativeLevel) return kGfxFailed;
    fullscreen_ = fullscreen;
    return kGfxOk;
}

GfxResult Graphics2D::SetDisplayMode(int width, int height, int bitDepth, int refreshRate) {
    const auto& s = Settings();
    if (s.failDisplayMode || (refreshRate != 0 && s.failDisplayModeWithRefresh)) return kGfxFailed;
    if (!fullscreen_ || width <= 0 || height <= 0 || width > kMaxSurfaceSide ||
        height > kMaxSurfaceSide || FormatForDepth(bitDepth) == PixelFormat::kUnknown)
        return kGfxInvalidCall;
    width_ = width;
    height_ = height;
    bitDepth_ = bitDepth;
    return kGfxOk;
}

GfxResult Graphics2D::RestoreDisplayMode() {
    bitDepth_ = desktopBitDepth_;
    return kGfxOk;
}

PixelFormat Graphics2D::DisplayFormat() const {
    return FormatForDepth(bitDepth_);
}

GfxResult Graphics2D::CreatePrimarySurface(int backBufferCount, std::shared_ptr<Surface2D>* out) {
    if (!out) return kGfxInvalidCall;
    out->reset();
    if (Settings().failPrimary) return kGfxFailed;
    if (backBufferCount < 0 || backBufferCount > 2 || (backBufferCount > 0 && !fullscreen_))
        return kGfxInvalidCall;
    auto primary = std::make_shared<Surface2D>(width_, height_, DisplayFormat(), false, true);
    for (int i = 0; i < backBufferCount; ++i) {
        auto back = std::make_shared<Surface2D>(width_, height_, DisplayFormat(), false, false);
        surfaces_.push_back(back);
        primary->chain_.push_back(std::move(back));
    }
    surfaces_.push_back(primary);
    *out = std::move(primary);
    return kGfxOk;
}

GfxResult Graphics2D::CreateSurface(int width, int height, bool systemMemory,
                                    std::shared_ptr<Surface2D>* out) {
    if (!out) return kGfxInvalidCall;
    // Clearing out first also releases the caller's old surface; if that was the last reference,
    // its bytes are back in the budget before the check below.
    out->reset();
    if (width <= 0 || height <= 0 || width > kMaxSurfaceSide || height > kMaxSurfaceSide)
        return kGfxInvalidCall;
    if (systemMemory && Settings().failSystemMemSurfaces) return kGfxOutOfMemory;
    // At 640 by 480 in 32 bits a surface costs 1,228,800 bytes, so the default 64 MiB holds 54 of
    // them.
    const int64_t bytes = int64_t(width) * height * BytesPerPixel(DisplayFormat());
    if (!systemMemory && bytes > *budget_) return kGfxOutOfVideoMemory;
    auto s = std::make_shared<Surface2D>(width, height, DisplayFormat(), systemMemory, false);
    if (!systemMemory) {
        *budget_ -= bytes;
        s->budget_ = budget_;
        s->chargedBytes_ = bytes;
    }
    surfaces_.push_back(s);
    *out = std::move(s);
    return kGfxOk;
}

GfxResult Graphics2D::CreatePalette(const PaletteEntry2D entries[256],
                                    std::shared_ptr<Palette2D>* out) {
    if (!out || !entries) return kGfxInvalidCall;
    out->reset();
    if (Settings().failCreatePalette) return kGfxFailed;
    *out = std::make_shared<Palette2D>(entries);
    palettes_.push_back(*out);
    return kGfxOk;
}

GfxResult Graphics2D::CreateClipper(std::shared_ptr<Clipper2D>* out) {
    if (!out) return kGfxInvalidCall;
    out->reset();
    if (Settings().failCreateClipper) return kGfxFailed;
    *out = std::make_shared<Clipper2D>();
    clippers_.push_back(*out);
    return kGfxOk;
}

GfxResult Graphics2D::FlipToGDISurface() {
    return Settings().failFlipToGdi ? kGfxFailed : kGfxOk;
}

int Graphics2D::LiveObjectCount() const {
    return CountLive(surfaces_) + CountLive(palettes_) + CountLive(clippers_);
}

void Graphics2D::SimulateSurfacesLost() {
    // lock() skips surfaces already destroyed. Back buffers are listed on their own, so they are
    // lost along with the primary, while system-memory surfaces are left alone.
    for (auto& w : surfaces_)
        if (auto s = w.lock())
            if (!s->systemMemory_) s->SimulateLost();
}

}  // namespace platform
