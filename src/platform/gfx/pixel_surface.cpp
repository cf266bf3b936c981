/*
 * Keeps a pixel grid in one byte buffer and reads, writes, fills and copies it as raw packed
 * values. Every access finds its place from the pitch and the bytes per pixel set at construction,
 * and nothing here converts between formats. Coordinates are checked or clipped before a row
 * address is formed, because Row itself checks nothing.
 */
#include "platform/gfx/pixel_surface.h"

#include <algorithm>
#include <cstring>

namespace platform {

Rect ClipRect(const Rect& r, int width, int height) {
    Rect c{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, width),
           std::min(r.bottom, height)};
    // A rectangle wholly outside would keep crossed edges, such as left 10 and right 8 for width
    // 8; it becomes all zeros, so its width is never negative.
    if (c.Empty()) return Rect{};
    return c;
}

PixelSurface::PixelSurface(int width, int height, PixelFormat format) : format_(format) {
    bytesPerPixel_ = platform::BytesPerPixel(format);
    // A bad size or a format without a pixel size leaves the surface empty, with zero width,
    // height and pitch and no buffer.
    if (width <= 0 || height <= 0 || bytesPerPixel_ == 0) return;
    width_ = width;
    height_ = height;
    // Rounds up to a multiple of 4: three 16-bit pixels take 6 bytes, and (6 + 3) & ~3 gives 8.
    pitch_ = (width * bytesPerPixel_ + 3) & ~3;
    bits_.assign(size_t(pitch_) * size_t(height), 0);
}

uint32_t PixelSurface::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const uint8_t* p = Row(y) + size_t(x) * size_t(bytesPerPixel_);
    switch (bytesPerPixel_) {
        case 1:
            return *p;
        case 2: {
            uint16_t v;
            // Copying the bytes avoids an unaligned or mistyped read; the value is in host byte
            // order.
            std::memcpy(&v, p, 2);
            return v;
        }
        default: {
            uint32_t v;
            std::memcpy(&v, p, 4);
            return v;
        }
    }
}

void PixelSurface::SetPixel(int x, int y, uint32_t value) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = Row(y) + size_t(x) * size_t(bytesPerPixel_);
    switch (bytesPerPixel_) {
        case 1:
            *p = uint8_t(value);
            break;
        case 2: {
            uint16_t v = uint16_t(value);
            std::memcpy(p, &v, 2);
            break;
        }
        default:
            std::memcpy(p, &value, 4);
            break;
    }
}

void PixelSurface::Fill(const Rect& r, uint32_t value) {
    Rect c = ClipRect(r, width_, height_);
    if (c.Empty()) return;
    for (int y = c.top; y < c.bottom; ++y) {
        switch (bytesPerPixel_) {
            case 1:
                std::memset(Row(y) + c.left, int(value & 0xFF), size_t(c.Width()));
                break;
            case 2:
                std::fill_n(RowAs<uint16_t>(y) + c.left, c.Width(), uint16_t(value));
                break;
            default:
                std::fill_n(RowAs<uint32_t>(y) + c.left, c.Width(), value);
                break;
        }
    }
}

void PixelSurface::CopyFrom(const PixelSurface& other) {
    if (other.format_ != format_) return;
    int w = std::min(width_, other.width_), h = std::min(height_, other.height_);
    // Same shape: one copy of the whole buffer, much faster than row copies.
    if (w == width_ && w == other.width_ && pitch_ == other.pitch_ && h > 0) {
        // Heights may differ, so just the h shared rows are copied, padding included.
        std::memcpy(Row(0), other.Row(0), size_t(h) * size_t(pitch_));
        return;
    }
    for (int y = 0; y < h; ++y)
        std::memcpy(Row(y), other.Row(y), size_t(w) * size_t(bytesPerPixel_));
}

}  // namespace platform
