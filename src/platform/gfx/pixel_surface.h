#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gfx/pixel_format.h"

namespace platform {

// A rectangle as left, top, right, bottom (right and bottom exclusive).
struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Empty() const { return right <= left || bottom <= top; }
};

// A locked surface's pixels.
struct LockedRect {
    uint8_t* bits = nullptr;
    int pitch = 0;  // bytes per row
};

// Cuts `r` to [0, width) × [0, height); the result may be empty.
Rect ClipRect(const Rect& r, int width, int height);

// Pixels in memory: rows of `Pitch()` bytes, top row first. Every surface and
// texture of both devices keeps its pixels in one of these.
class PixelSurface {
public:
    PixelSurface() = default;
    // Zero-filled. Rows are padded to a multiple of 4 bytes.
    PixelSurface(int width, int height, PixelFormat format);

    int Width() const { return width_; }
    int Height() const { return height_; }
    PixelFormat Format() const { return format_; }
    int Pitch() const { return pitch_; }
    int BytesPerPixel() const { return bytesPerPixel_; }
    bool Empty() const { return width_ <= 0 || height_ <= 0; }

    uint8_t* Bits() { return bits_.data(); }
    const uint8_t* Bits() const { return bits_.data(); }
    uint8_t* Row(int y) { return bits_.data() + size_t(y) * size_t(pitch_); }
    const uint8_t* Row(int y) const { return bits_.data() + size_t(y) * size_t(pitch_); }
    template <class T>
    T* RowAs(int y) {
        return reinterpret_cast<T*>(Row(y));
    }
    template <class T>
    const T* RowAs(int y) const {
        return reinterpret_cast<const T*>(Row(y));
    }

    // Raw packed value of a pixel; 0 outside the surface.
    uint32_t PixelAt(int x, int y) const;
    // Writes a raw packed value; ignored outside the surface.
    void SetPixel(int x, int y, uint32_t value);
    // Every pixel of `r` cut to the surface takes the raw value (no blending).
    void Fill(const Rect& r, uint32_t value);
    void FillAll(uint32_t value) { Fill(Rect{0, 0, width_, height_}, value); }
    // Copies the overlapping part of another surface of the same format.
    void CopyFrom(const PixelSurface& other);

private:
    int width_ = 0, height_ = 0, pitch_ = 0, bytesPerPixel_ = 0;
    PixelFormat format_ = PixelFormat::kUnknown;
    std::vector<uint8_t> bits_;
};

}  // namespace platform
