#include "platform/gfx/gdi_bitmap.h"

#include <cstdlib>
#include <vector>

namespace platform {
namespace {

// The nearest palette entry by squared RGB distance; the first one wins a tie.
uint8_t NearestIndex(const std::array<uint32_t, 256>& palette, uint32_t c) {
    int best = 0;
    int64_t bestDistance = INT64_MAX;
    const int r = int(c >> 16 & 255), g = int(c >> 8 & 255), b = int(c & 255);
    for (int i = 0; i < 256; ++i) {
        const uint32_t p = palette[size_t(i)];
        const int dr = r - int(p >> 16 & 255), dg = g - int(p >> 8 & 255), db = b - int(p & 255);
        const int64_t d = int64_t(dr) * dr + int64_t(dg) * dg + int64_t(db) * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
            if (d == 0) break;
        }
    }
    return uint8_t(best);
}

// Destination coordinates of one axis: source offset k of n lands on
// start + k × d ÷ n for a positive extent d, and start − k × |d| ÷ n … mirrored.
struct AxisMap {
    std::vector<int> dst;  // for each destination step, the source coordinate
    int first = 0;         // first destination coordinate
    int step = 1;          // +1 or −1
};

AxisMap MapAxis(int start, int extent, int src, int srcExtent) {
    AxisMap m;
    const int n = std::abs(extent);
    m.first = start;
    m.step = extent < 0 ? -1 : 1;
    m.dst.resize(size_t(n));
    for (int i = 0; i < n; ++i) m.dst[size_t(i)] = src + int(int64_t(i) * srcExtent / n);
    return m;
}

}  // namespace

void StretchBitmap(PixelSurface& dst, int dx, int dy, int dw, int dh, const DecodedBitmap& bmp,
                   int sx, int sy, int sw, int sh, const std::array<uint32_t, 256>* palette) {
    if (dst.Empty() || dw == 0 || dh == 0 || sw <= 0 || sh <= 0 || bmp.width <= 0 ||
        bmp.height <= 0 || bmp.pixels.size() != size_t(bmp.width) * size_t(bmp.height))
        return;
    if (std::abs(int64_t(dw)) > 4 * int64_t(kMaxBitmapSide) ||
        std::abs(int64_t(dh)) > 4 * int64_t(kMaxBitmapSide))
        return;
    const AxisMap mx = MapAxis(dx, dw, sx, sw), my = MapAxis(dy, dh, sy, sh);
    const PixelFormat f = dst.Format();
    const bool useIndices = f == PixelFormat::kP8 && !palette && bmp.IsIndexed();
    for (size_t i = 0; i < my.dst.size(); ++i) {
        const int y = my.first + int(i) * my.step;
        const int srcY = my.dst[i];
        if (y < 0 || y >= dst.Height() || srcY < 0 || srcY >= bmp.height) continue;
        for (size_t j = 0; j < mx.dst.size(); ++j) {
            const int x = mx.first + int(j) * mx.step;
            const int srcX = mx.dst[j];
            if (x < 0 || x >= dst.Width() || srcX < 0 || srcX >= bmp.width) continue;
            const uint32_t c = bmp.PixelAt(srcX, srcY);
            switch (f) {
                case PixelFormat::kP8:
                    dst.Row(y)[x] = useIndices ? bmp.IndexAt(srcX, srcY)
                                    : palette  ? NearestIndex(*palette, c)
                                               : 0;
                    break;
                case PixelFormat::kR5G6B5:
                    dst.RowAs<uint16_t>(y)[x] = ArgbTo565(c);
                    break;
                case PixelFormat::kA1R5G5B5:
                    dst.RowAs<uint16_t>(y)[x] = ArgbTo1555(c | 0xFF000000u);
                    break;
                case PixelFormat::kX8R8G8B8:
                case PixelFormat::kA8R8G8B8:
                    dst.RowAs<uint32_t>(y)[x] = c & 0x00FFFFFFu;
                    break;
                default:
                    return;
            }
        }
    }
}

}  // namespace platform
