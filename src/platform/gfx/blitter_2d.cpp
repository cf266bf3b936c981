#include "platform/gfx/blitter_2d.h"

#include <cstring>
#include <vector>

namespace platform {
namespace {

template <class T>
void CopyRows(PixelSurface& dst, int x, int y, const PixelSurface& src, const Rect& r) {
    const size_t bytes = size_t(r.Width()) * sizeof(T);
    for (int i = 0; i < r.Height(); ++i)
        std::memmove(dst.RowAs<T>(y + i) + x, src.RowAs<T>(r.top + i) + r.left, bytes);
}

template <class T>
void CopyKeyed(PixelSurface& dst, int x, int y, const PixelSurface& src, const Rect& r, T key) {
    const int w = r.Width();
    for (int i = 0; i < r.Height(); ++i) {
        T* d = dst.RowAs<T>(y + i) + x;
        const T* s = src.RowAs<T>(r.top + i) + r.left;
        for (int j = 0; j < w; ++j)
            if (s[j] != key) d[j] = s[j];
    }
}

template <class T>
void Stretch(PixelSurface& dst, const Rect& full, const Rect& cut, const PixelSurface& src,
             const Rect& sr, const uint32_t* key) {
    const int64_t fw = full.Width(), fh = full.Height(), sw = sr.Width(), sh = sr.Height();
    std::vector<int> cols(size_t(cut.Width()));
    for (int x = cut.left; x < cut.right; ++x)
        cols[size_t(x - cut.left)] = sr.left + int(int64_t(x - full.left) * sw / fw);
    const T k = key ? T(*key) : T(0);
    for (int y = cut.top; y < cut.bottom; ++y) {
        const T* s = src.RowAs<T>(sr.top + int(int64_t(y - full.top) * sh / fh));
        T* d = dst.RowAs<T>(y) + cut.left;
        const int n = cut.Width();
        if (key) {
            for (int j = 0; j < n; ++j) {
                const T v = s[cols[size_t(j)]];
                if (v != k) d[j] = v;
            }
        } else {
            for (int j = 0; j < n; ++j) d[j] = s[cols[size_t(j)]];
        }
    }
}

}  // namespace

void BlitCopy(PixelSurface& dst, int x, int y, const PixelSurface& src, const Rect& r,
              std::optional<uint32_t> colorKey) {
    if (r.Empty()) return;
    switch (dst.BytesPerPixel()) {
        case 1:
            colorKey ? CopyKeyed<uint8_t>(dst, x, y, src, r, uint8_t(*colorKey))
                     : CopyRows<uint8_t>(dst, x, y, src, r);
            break;
        case 2:
            colorKey ? CopyKeyed<uint16_t>(dst, x, y, src, r, uint16_t(*colorKey))
                     : CopyRows<uint16_t>(dst, x, y, src, r);
            break;
        case 4:
            colorKey ? CopyKeyed<uint32_t>(dst, x, y, src, r, *colorKey)
                     : CopyRows<uint32_t>(dst, x, y, src, r);
            break;
        default:
            break;
    }
}

void BlitStretch(PixelSurface& dst, const Rect& full, const Rect& cut, const PixelSurface& src,
                 const Rect& srcRect, std::optional<uint32_t> colorKey) {
    if (full.Empty() || cut.Empty() || srcRect.Empty()) return;
    const uint32_t* key = colorKey ? &*colorKey : nullptr;
    switch (dst.BytesPerPixel()) {
        case 1:
            Stretch<uint8_t>(dst, full, cut, src, srcRect, key);
            break;
        case 2:
            Stretch<uint16_t>(dst, full, cut, src, srcRect, key);
            break;
        case 4:
            Stretch<uint32_t>(dst, full, cut, src, srcRect, key);
            break;
        default:
            break;
    }
}

}  // namespace platform
