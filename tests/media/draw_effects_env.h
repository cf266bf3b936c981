/*
 * Brings the drawing layer up for one combination of back-end and depth per test and gives tests
 * access to single pixels. Pictures travel as rows of characters: a legend turns them into pixel
 * values on the way in and back into characters on the way out, so a failed comparison prints as a
 * small drawing. Expected values are computed from the running parameter, the palette and the
 * surface layout. The last two are globals that SetUp fills, so the colour helpers hold only after
 * it has run.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "media/draw/dd_context.h"
#include "media/draw/dd_fade.h"
#include "media/draw/dd_init.h"
#include "media/draw/dd_palette.h"
#include "media/draw/dd_surface.h"
#include "media/draw/image_file_table.h"
#include "media/draw/sd_lock.h"
#include "platform/gfx/device_2d.h"
#include "platform/gfx/device_3d.h"
#include "platform/gfx/pixel_format.h"

// A drawing layer set up windowed on one back-end and depth, with the
// palette filled by hand.
struct Backend {
    bool d3d;
    int bpp;
};

inline std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
    return std::string(info.param.d3d ? "D3D" : "DD") + std::to_string(info.param.bpp);
}

// Direct3D has no 8-bit case here, so a depth of 8 implies DirectDraw and PalPixel can test the
// depth alone.
inline const Backend kAllBackends[] = {
    {true, 16}, {true, 32}, {false, 8}, {false, 16}, {false, 32}};

class DrawEffectsTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        platform::ResetDevice3DSettings();
        platform::ResetDevice2DSettings();
        g_FadeAngles = FadeAngles{};
        const Backend b = GetParam();
        // If this fails, the test body is skipped but TearDown still runs.
        ASSERT_TRUE(DDInit(b.d3d, 1, 640, 480, b.bpp, 0, 1, 1, 60, 0, ImageBank, ImageFileTable,
                           kImageFileCount, 0));
        // Must follow DDInit, because SetColour reads SurfaceLayout. Red rises and green falls
        // with the number, so entry 10 is 0x0AF507. Neighbours can become equal once scaled to 16
        // bits.
        for (int i = 0; i < 256; ++i) SetColour(i, uint32_t(i) << 16 | uint32_t(255 - i) << 8 | 7);
        std::copy(Palette, Palette + 256, PaletteShown);
    }
    void TearDown() override {
        // Surfaces go before DDEnd, which reports DirectDraw objects that are still held.
        for (SD* sd : {&a, &b, &c}) DDReleaseSurface(sd);
        DDEnd();
    }

    static bool D3D() { return GetParam().d3d; }
    static int Bpp() { return GetParam().bpp; }

    // Palette number n gets the 8-bit colour rgb, at the precision the
    // back-end keeps its entries in.
    static void SetColour(int n, uint32_t rgb) {
        PaletteEntry e{uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), 255};
        // Integer division rounds down: with nRMax 31, a red of 200 is kept as 200 * 31 / 255 =
        // 24.
        if (!D3D() && Bpp() == 16) {
            e.peRed = uint8_t(e.peRed * SurfaceLayout.nRMax / 255);
            e.peGreen = uint8_t(e.peGreen * SurfaceLayout.nGMax / 255);
            e.peBlue = uint8_t(e.peBlue * SurfaceLayout.nBMax / 255);
        }
        Palette[n] = e;
    }
    // The pixel an opaque 8-bit colour becomes on a surface of the back-end.
    static uint32_t Opaque(uint32_t rgb) {
        // Meant for 16 and 32 bits; an 8-bit surface holds palette numbers instead. Direct3D
        // pixels carry a full alpha byte, DirectDraw ones leave it zero.
        if (Bpp() == 32) return (D3D() ? 0xFF000000u : 0u) | rgb;
        // Pure red, 0xFF0000, becomes 0xFC00 here with the alpha bit set, but 0xF800 in 565.
        if (D3D()) return platform::ArgbTo1555(0xFF000000u | rgb);
        return platform::ArgbTo565(rgb);
    }
    // The pixel palette number n gives on a surface of the back-end.
    static uint32_t PalPixel(int n) {
        const PaletteEntry& e = Palette[n];
        if (Bpp() == 8) return uint32_t(n);
        // SetColour has already scaled this entry, and Opaque expects 8-bit channels, so going
        // through Opaque would narrow it twice.
        if (!D3D() && Bpp() == 16) return DDPalToRGB16(e);
        return Opaque(uint32_t(e.peRed) << 16 | uint32_t(e.peGreen) << 8 | e.peBlue);
    }

    // Pictures as rows of characters, each standing for a pixel value.
    using Legend = std::vector<std::pair<char, uint32_t>>;
    static std::vector<std::string> MapOf(SD* sd, int w, int h, const Legend& legend) {
        std::vector<std::string> rows;
        for (int y = 0; y < h; ++y) {
            std::string row;
            for (int x = 0; x < w; ++x) row += CharOf(Pixel(sd, x, y), legend);
            rows.push_back(row);
        }
        return rows;
    }
    // The picture as MapOf would read it back (characters of equal value merge).
    static std::vector<std::string> Canon(std::vector<std::string> rows, const Legend& legend) {
        // If 'a' and 'b' both stand for 5 and 'a' is listed first, "ab" becomes "aa", just as a
        // read-back gives it.
        for (std::string& row : rows)
            for (char& ch : row) ch = CharOf(ValueOf(ch, legend), legend);
        return rows;
    }
    static void PutMap(SD* sd, const std::vector<std::string>& rows, const Legend& legend) {
        std::vector<uint32_t> values;
        for (const std::string& row : rows)
            for (char ch : row) values.push_back(ValueOf(ch, legend));
        // The first row sets the width, so there must be at least one row and all must be equally
        // long; otherwise later pixels shift.
        Put(sd, int(rows[0].size()), values);
    }
    static uint32_t ValueOf(char ch, const Legend& legend) {
        for (const auto& [c, v] : legend)
            if (c == ch) return v;
        // Marks the test as failed but lets it go on with 0.
        ADD_FAILURE() << "no legend entry for " << ch;
        return 0;
    }
    static char CharOf(uint32_t value, const Legend& legend) {
        for (const auto& [c, v] : legend)
            if (v == value) return c;
        // A value outside the legend shows up as a visible mismatch in the picture.
        return '?';
    }

    static uint32_t Pixel(SD* sd, int x, int y) {
        SdLock lock(sd);
        // The ASSERT macros need a function returning void, so a failed lock is recorded here and
        // a marker value returned.
        EXPECT_TRUE(lock.m_lpBits);
        if (!lock.m_lpBits) return 0xDEAD;
        // The pitch counts pixels, not bytes, since it indexes a typed pointer.
        const size_t at = size_t(x) + size_t(y) * size_t(lock.m_nPitch);
        switch (lock.m_nBytes) {
            case 1:
                return lock.Pixels<uint8_t>()[at];
            case 2:
                return lock.Pixels<uint16_t>()[at];
            default:
                return lock.Pixels<uint32_t>()[at];
        }
    }
    // Writes rows of pixel values (row-major, width w) at the surface's top left.
    static void Put(SD* sd, int w, const std::vector<uint32_t>& values) {
        SdLock lock(sd);
        ASSERT_TRUE(lock.m_lpBits);
        for (size_t i = 0; i < values.size(); ++i) {
            // With w 4 and a pitch of 640, value 5 lands at 1 + 1 * 640 = 641. Nothing is clipped,
            // so the rows must fit the surface.
            const size_t at = i % size_t(w) + i / size_t(w) * size_t(lock.m_nPitch);
            switch (lock.m_nBytes) {
                case 1:
                    lock.Pixels<uint8_t>()[at] = uint8_t(values[i]);
                    break;
                case 2:
                    lock.Pixels<uint16_t>()[at] = uint16_t(values[i]);
                    break;
                default:
                    lock.Pixels<uint32_t>()[at] = values[i];
            }
        }
    }
    static void FillAll(SD* sd, uint32_t value) {
        // Covers the logical size only; a texture rounded up to a larger size keeps its padding as
        // it was.
        Put(sd, sd->nWidth, std::vector<uint32_t>(size_t(sd->nWidth) * size_t(sd->nHeight), value));
    }

    SD a, b, c;  // scratch surfaces of a test
};
