#include "media/draw/fade_rows.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The blend of one channel, pixel by pixel, as the fades define it.
uint8_t Mix(int32_t colour, int32_t weight, int32_t value) {
    return uint8_t((colour * (256 - weight) + weight * value) >> 8);
}

void LiteralFade32(uint32_t* d, size_t dp, const uint32_t* s, size_t sp, int32_t w, int32_t h,
                   int32_t weight, int32_t r, int32_t g, int32_t b) {
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t v = s[size_t(y) * sp + size_t(x)];
            uint32_t& o = d[size_t(y) * dp + size_t(x)];
            o = (o & 0xFF000000u) | uint32_t(Mix(r, weight, int32_t(v >> 16) & 255)) << 16 |
                uint32_t(Mix(g, weight, int32_t(v >> 8) & 255)) << 8 |
                Mix(b, weight, int32_t(v) & 255);
        }
}

void LiteralFade16(uint16_t* d, size_t dp, const uint16_t* s, size_t sp, int32_t w, int32_t h,
                   int32_t weight, int32_t r, int32_t g, int32_t b, const PixelLayout& l) {
    const uint32_t mask = uint32_t(l.nRMax) << l.nRShift | uint32_t(l.nGMax) << l.nGShift |
                          uint32_t(l.nBMax) << l.nBShift;
    auto channel = [weight](uint32_t v, int32_t shift, int32_t max, int32_t colour) {
        if (max <= 0) return 0u;
        const int32_t c8 = int32_t((v >> shift) & uint32_t(max)) * 255 / max;
        return uint32_t(Mix(colour, weight, c8) * max / 255) << shift;
    };
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t v = s[size_t(y) * sp + size_t(x)];
            uint16_t& o = d[size_t(y) * dp + size_t(x)];
            o = uint16_t((o & ~mask) | channel(v, l.nRShift, l.nRMax, r) |
                         channel(v, l.nGShift, l.nGMax, g) | channel(v, l.nBShift, l.nBMax, b));
        }
}

struct Area {
    int32_t w, h;
    size_t dstPitch, srcPitch;
};
// Odd widths on both sides of a four-pixel group, pitches wider than the
// area (the columns past it must stay), and a single column.
constexpr Area kAreas[] = {{1, 3, 1, 2}, {7, 2, 9, 7}, {13, 3, 16, 21}, {36, 2, 37, 40}};

struct Colour {
    int32_t r, g, b;
};
// Black as every scene fades; other colours; values no channel can hold.
constexpr Colour kColours[] = {{0, 0, 0}, {255, 255, 255}, {17, 200, 99}, {-3, 300, 1000}};

// Every weight a fade draws (256 × sin of 0..90 degrees), and some beyond.
std::vector<int32_t> EveryWeight() {
    std::vector<int32_t> out;
    for (int32_t w = 0; w <= 256; ++w) out.push_back(w);
    for (int32_t w : {-1, -256, 257, 300, 100000}) out.push_back(w);
    return out;
}
const std::vector<int32_t> kSomeWeights = {0, 1, 127, 255, 256, -1, 300};

template <class T>
std::vector<T> Noise(size_t n, uint32_t seed) {
    std::vector<T> v(n);
    for (T& p : v) {
        seed = seed * 1664525u + 1013904223u;
        p = T(seed >> 7 ^ seed << 9);
    }
    return v;
}

// Runs `fast` and `literal` on the same pixels for every area, colour and
// weight and compares the whole target, padding included.
template <class T, class Fast, class Literal>
void CompareEverywhere(Fast fast, Literal literal, const std::vector<int32_t>& weights) {
    for (const Area& a : kAreas)
        for (const Colour& c : kColours)
            for (int32_t weight : weights) {
                const std::vector<T> src = Noise<T>(a.srcPitch * size_t(a.h), uint32_t(weight));
                std::vector<T> want = Noise<T>(a.dstPitch * size_t(a.h), uint32_t(a.w));
                std::vector<T> got = want;
                literal(want.data(), a.dstPitch, src.data(), a.srcPitch, a.w, a.h, weight, c.r, c.g,
                        c.b);
                fast(got.data(), a.dstPitch, src.data(), a.srcPitch, a.w, a.h, weight, c.r, c.g,
                     c.b);
                ASSERT_EQ(got, want) << "width " << a.w << " weight " << weight << " colour " << c.r
                                     << "," << c.g << "," << c.b;
            }
}

TEST(FadeRows, ThirtyTwoBitsMatchThePixelByPixelBlend) {
    CompareEverywhere<uint32_t>(FadeRows32, LiteralFade32, EveryWeight());
}

TEST(FadeRows, SixteenBitsMatchThePixelByPixelBlendInEveryLayout) {
    struct Case {
        PixelLayout layout;
        bool everyWeight;
    };
    const Case cases[] = {
        {{11, 5, 0, 16, 31, 63, 31, 0}, true},       // 5-6-5, as the display gives it
        {{10, 5, 0, 15, 31, 31, 31, 1}, true},       // 1-5-5-5
        {{8, 4, 0, 12, 15, 15, 15, 15}, false},      // 4-4-4-4
        {{0, 5, 11, 16, 31, 63, 31, 0}, false},      // 5-6-5 with red and blue swapped
        {{2, 5, 0, 0, 2047, 2047, 1023, 0}, false},  // wide overlapping channels
        {{4, 16, 0, 0, 31, 5, 0, 0}, false},         // a channel above the pixel, one missing
    };
    for (const Case& c : cases) {
        const PixelLayout& l = c.layout;
        SCOPED_TRACE(testing::Message() << "red at " << l.nRShift << ", green at " << l.nGShift);
        CompareEverywhere<uint16_t>(
            [&l](uint16_t* d, size_t dp, const uint16_t* s, size_t sp, int32_t w, int32_t h,
                 int32_t weight, int32_t r, int32_t g,
                 int32_t b) { FadeRows16(d, dp, s, sp, w, h, weight, r, g, b, l); },
            [&l](uint16_t* d, size_t dp, const uint16_t* s, size_t sp, int32_t w, int32_t h,
                 int32_t weight, int32_t r, int32_t g,
                 int32_t b) { LiteralFade16(d, dp, s, sp, w, h, weight, r, g, b, l); },
            c.everyWeight ? EveryWeight() : kSomeWeights);
    }
}

}  // namespace
