#pragma once

#include <atomic>

#include "platform/gfx/pixel_surface.h"

namespace platform {

// Pixels shared between threads, read-only while shared: a frame handed to
// the window thread and still referred to by the surfaces it was drawn on.
// Copying a SharedPixels adds a holder; the storage lives until its last
// holder lets go. Only a sole holder may write it (Exclusive), so a buffer is
// reused only once nobody else can still read it.
class SharedPixels {
public:
    SharedPixels() = default;
    explicit SharedPixels(PixelSurface pixels);
    SharedPixels(const SharedPixels& other) noexcept;
    SharedPixels(SharedPixels&& other) noexcept;
    SharedPixels& operator=(SharedPixels other) noexcept;
    ~SharedPixels();

    // The shared pixels; an empty surface without storage.
    const PixelSurface& Surface() const;
    operator const PixelSurface&() const { return Surface(); }
    int Width() const { return Surface().Width(); }
    int Height() const { return Surface().Height(); }
    PixelFormat Format() const { return Surface().Format(); }
    bool Empty() const { return Surface().Empty(); }
    uint32_t PixelAt(int x, int y) const { return Surface().PixelAt(x, y); }

    bool HasStorage() const { return block_ != nullptr; }
    // The pixels for writing while this is their only holder, else null. The
    // check synchronises with every other holder's release, so whatever they
    // read of the pixels happened before the caller writes them.
    PixelSurface* Exclusive();
    void Reset();

private:
    struct Block {
        PixelSurface pixels;
        std::atomic<int> holders{1};
    };
    Block* block_ = nullptr;
};

}  // namespace platform
