/*
 * Loads bank slots from real bitmap files in a temporary game folder and checks the surfaces, once
 * for each backend and colour depth listed at the end. The fixture writes small 8-bit bitmaps with
 * known palette numbers, fills the file table, starts the drawing layer with bank and table, then
 * loads the palette and sets the transparent colour, in that order. Tests read pixels back through
 * a surface lock and compare them with the value the backend stores for a palette number. Message
 * boxes are captured, so a failed load can be checked by its text.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "foundation/sjis_literal.h"
#include "media/draw/dd_context.h"
#include "media/draw/dd_init.h"
#include "media/draw/dd_palette.h"
#include "media/draw/dd_surface.h"
#include "media/draw/image_file_table.h"
#include "media/draw/sd_lock.h"
#include "platform/game_path.h"
#include "platform/gfx/device_2d.h"
#include "platform/gfx/device_3d.h"
#include "platform/message_box.h"
#include "support/bitmap_writer.h"
#include "support/foreign_images.h"

namespace fs = std::filesystem;
using testing_support::BmpSpec;

namespace {

// Palette image colours: entry i is (i mod 32, i ÷ 32, 3) in 5-bit steps, so
// every depth keeps the entries apart.
uint32_t Colour(uint32_t i) {
    // Entry 37 gives 0x280818: red 5 * 8 = 40, green 1 * 8 = 8, blue 24. The low three bits of
    // each channel are zero, so cutting to 5 bits loses nothing.
    return (i % 32) * 8 << 16 | (i / 32) * 8 << 8 | 24;
}

struct Backend {
    bool d3d;
    int bpp;
};

class ImageBankTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        platform::ResetDevice3DSettings();
        platform::ResetDevice2DSettings();
        dir = fs::temp_directory_path() /
              ("quillfen_bank_" + std::to_string(GetParam().d3d) + std::to_string(GetParam().bpp) +
               "_" + std::to_string(getpid()));
        fs::remove_all(dir);
        std::vector<uint32_t> table;
        for (uint32_t i = 0; i < 256; ++i) table.push_back(Colour(i));
        BmpSpec pal{16, 24, 8, false, std::vector<uint32_t>(16 * 24, 5), table};
        // The picture has 16 * 24 = 384 pixels. The first 8 rows (128 pixels) keep number 5, which
        // the tests expect as the transparent colour; the other 256 pixels show each palette
        // number once.
        for (int k = 0; k < 256; ++k) pal.pixels[size_t(16 * 8 + k)] = uint32_t(k);
        Write("bmp/Palette.bmp", pal);
        Write("bmp/Debug.bmp", BmpSpec{4, 2, 8, false, {1, 2, 3, 4, 5, 6, 7, 8}, table});
        // These numbers probe the recolouring: 5 and 6 stay, 7 and 181 move up by 3, and 43 stays
        // although it lies between two numbers that move.
        Write("bmp/MapChara.bmp", BmpSpec{5, 1, 8, false, {5, 7, 43, 181, 6}, table});
        BmpSpec chara{96, 2, 8, false, {}, table};
        for (int i = 0; i < 192; ++i) chara.pixels.push_back(uint32_t(10 + i % 96));
        Write("bmp/Character.bmp", chara);
        platform::SetGameFolder(dir);
        platform::InvalidateGamePathCache();
        boxes.clear();
        // The handler captures this fixture, so TearDown has to clear it before the object is
        // destroyed.
        platform::SetMessageBoxLog([this](const std::string& caption, const std::string& text) {
            captions.push_back(caption);
            boxes.push_back(text);
        });
        InitImageFileTable();
        const Backend b = GetParam();
        ASSERT_TRUE(DDInit(b.d3d, 1, 640, 480, b.bpp, 0, 1, 1, 60, 0, ImageBank, ImageFileTable,
                           kImageFileCount, 0));
        ASSERT_TRUE(DDLoadPaletteFromFile(Palette, ImageFileTable[0].szPath, 0));
        ASSERT_EQ(DDSetTransmit(ImageFileTable[0].szPath), 1);
    }
    void TearDown() override {
        DDEnd();
        platform::SetMessageBoxLog(nullptr);
        fs::remove_all(dir);
    }
    void Write(const char* name, const BmpSpec& s) {
        testing_support::WriteFile(dir / name, testing_support::MakeBmp(s));
    }
    static uint32_t Pixel(SD* sd, int x, int y) {
        SdLock lock(sd);
        // ASSERT_TRUE cannot be used in a function that returns a value, so a failed lock is
        // recorded here and 0xDEAD is returned.
        EXPECT_TRUE(lock.m_lpBits);
        if (!lock.m_lpBits) return 0xDEAD;
        // The sum indexes a typed pointer below, so the pitch counts pixels and not bytes.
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
    // The surface value palette number n takes in a loaded image.
    static uint32_t Loaded(uint32_t n) {
        // Number 37 at 32 bits gives 0xFF280818 under Direct3D, which stores opaque alpha, and
        // 0x00280818 otherwise. At 16 bits the layouts differ as well, 1555 against 565. At 8 bits
        // the pixel is the palette number itself.
        const uint32_t c = Colour(n);
        const Backend b = GetParam();
        if (b.bpp == 8) return n;
        if (b.bpp == 32) return (b.d3d ? 0xFF000000u : 0) | c;
        return b.d3d ? platform::ArgbTo1555(0xFF000000u | c) : platform::ArgbTo565(c);
    }
    fs::path dir;
    std::vector<std::string> boxes, captions;
};

TEST_P(ImageBankTest, PaletteAndTransparentColour) {
    const Backend b = GetParam();
    const uint32_t c5 = Colour(5);
    if (b.d3d) EXPECT_EQ(PalNumToRGB(0), 0u);  // palette number 0 is the transparent value
    if (b.d3d && b.bpp == 32) {
        EXPECT_EQ(Palette[37].peRed, Colour(37) >> 16);
        EXPECT_EQ(Palette[37].peFlags, 255);
        EXPECT_EQ(lpDTCon->dwTransmitOpaque, 0xFF000000u | c5);
        EXPECT_EQ(PalNumToRGB(37), 0xFF000000u | Colour(37));
    } else if (b.d3d) {
        // 5-bit channels read back at 8 bits.
        EXPECT_EQ(Palette[37].peRed, 5 * 255 / 31);
        EXPECT_EQ(lpDTCon->rgbPaletteColor0.rgbtBlue, 24);
        EXPECT_EQ(lpDTCon->rgbTransmit.rgbtRed, 5);
        EXPECT_EQ(lpDTCon->wTransmitOpaque_16, platform::ArgbTo1555(0xFF000000u | c5));
        // The opaque ARGB form packs back to the transparent colour.
        EXPECT_EQ(platform::ArgbTo1555(lpDTCon->dwTransmitOpaque), lpDTCon->wTransmitOpaque_16);
    } else {
        EXPECT_EQ(dwTransmit, Loaded(5));
        if (b.bpp == 8) EXPECT_EQ(Palette[37].peFlags, platform::kPaletteReserved);
        if (b.bpp == 8) EXPECT_EQ(Palette[3].peFlags, platform::kPaletteExplicit);
        if (b.bpp == 16) EXPECT_EQ(Palette[37].peGreen, 2);  // the display's own 6-bit precision
        EXPECT_EQ(PalNumToRGB(37), Loaded(37));
        EXPECT_EQ(lpDDCon->rgbBitmapTransmit.rgbtBlue, 24);
    }
    EXPECT_EQ(PalNumToRGB(256), 0u);
}

TEST_P(ImageBankTest, LoadsTableSlotsAndRecolours) {
    const Backend b = GetParam();
    const int32_t start[] = {1, 14, 18, 22};
    ASSERT_TRUE(DDLoadSurfaceTable(ImageBank, start, 4));
    EXPECT_EQ(ImageBank[1].nWidth, 4);
    EXPECT_EQ(ImageBank[18].nWidth, 128);
    EXPECT_EQ(ImageBank[18].nHeight, 96);
    EXPECT_EQ(ImageBank[22].nWidth, 640);
    if (b.d3d) EXPECT_EQ(ImageBank[18].szFileName, "E");
    SD* sheet = &ImageBank[14];
    EXPECT_EQ(Pixel(&ImageBank[1], 1, 1), Loaded(6));
    BuildShiftedCharaSheet(sheet);
    // 16-bit Direct3D repacks the 8-bit palette entry by truncation.
    auto shifted = [&](int n) {
        // The round trip through 8 bits can lose a step. Entry 10 has red 10 in 5 bits, which
        // reads back as 10 * 255 / 31 = 82, and 82 * 31 / 255 gives 9. Loaded(10) would keep 10,
        // so it cannot serve here.
        const PaletteEntry& e = Palette[n];
        return b.d3d && b.bpp == 16 ? uint32_t(0x8000 | (e.peRed * 31 / 255) << 10 |
                                               (e.peGreen * 31 / 255) << 5 | e.peBlue * 31 / 255)
                                    : Loaded(uint32_t(n));
    };
    EXPECT_EQ(Pixel(sheet, 1, 0), shifted(10));   // 7 → 10
    EXPECT_EQ(Pixel(sheet, 2, 0), Loaded(43));    // 43 stays
    EXPECT_EQ(Pixel(sheet, 3, 0), shifted(184));  // 181 → 184
    EXPECT_EQ(Pixel(sheet, 4, 0), Loaded(6));     // 0–6 stay
    if (b.bpp != 8) {
        // A 16-bit or 32-bit pixel no longer holds its palette number, so the sheet keeps the
        // numbers in a separate map. Recolouring has to update that map along with the pixels.
        const auto& map = b.d3d ? sheet->lpDT->lpPalIndexMap : sheet->lpDDSH->lpPalIndexMap;
        ASSERT_FALSE(map.empty());
        EXPECT_EQ(map[1], 10);
    }
}

TEST_P(ImageBankTest, MirroredSheet) {
    const Backend b = GetParam();
    if (b.d3d) SetImageBankAlias();
    const int32_t battle[] = {7, 8};
    ASSERT_TRUE(DDLoadSurfaceTable(ImageBank, battle, 2));
    SD& mirror = ImageBank[8];
    EXPECT_EQ(mirror.nWidth, 96);
    EXPECT_EQ(mirror.nMirrorWidth, 48);
    if (b.d3d) {
        EXPECT_EQ(mirror.lpAlias, &ImageBank[7]);
        EXPECT_EQ(mirror.lpDT->lpTexture, nullptr);
        for (SD* sd : ManagedSurfaces) EXPECT_NE(sd, &mirror);
        // Releasing the slot clears lpDT but leaves the alias in place, so the link to slot 7
        // outlives the surface.
        DDReleaseSurface(&mirror);
        EXPECT_EQ(mirror.lpDT, nullptr);
        EXPECT_EQ(mirror.lpAlias, &ImageBank[7]);
        return;
    }
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 96; ++x) {
            // Each 48-pixel half is mirrored within itself: x = 0 reads column 47, x = 47 reads 0,
            // x = 48 reads 95 and x = 95 reads 48. Character.bmp gives each column its own number,
            // so a misplaced column shows.
            const int m = 48 * (x / 48 + 1) - x % 48 - 1;
            ASSERT_EQ(Pixel(&mirror, x, y), Pixel(&ImageBank[7], m, y)) << x;
        }
}

TEST_P(ImageBankTest, MissingFilesAndIgnoredRows) {
    const int32_t world[] = {11};
    EXPECT_TRUE(DDLoadSurfaceTable(ImageBank, world, 1));  // row 11 ignores failures
    EXPECT_TRUE(boxes.empty());
    const int32_t title[] = {1, 3, 14};
    // SetUp writes no Title.bmp, so row 3 fails. One failed row makes the whole call return false,
    // and exactly one box names the file.
    EXPECT_FALSE(DDLoadSurfaceTable(ImageBank, title, 3));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "bmp\\Title.bmp" + SjisLiteral(" の読み込みに失敗！"));
    EXPECT_EQ(captions[0], SjisLiteral("エラー"));
    // A path written from data cannot leave the game folder.
    ImageFileTable[21].Set("..\\..\\outside.bmp", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    testing_support::WriteFile(dir.parent_path() / "outside.bmp",
                               testing_support::MakeBmp(BmpSpec{1, 1, 24, false, {0}, {}}));
    const int32_t back[] = {21};
    EXPECT_FALSE(DDLoadSurfaceTable(ImageBank, back, 1));
    fs::remove(dir.parent_path() / "outside.bmp");
    ImageFileTable[21].Set(std::string(400, 'a'), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(ImageFileTable[21].szPath.size(), 259u);
}

// A picture of another format under a bitmap's name fails as any other file
// that is not a bitmap.
TEST_P(ImageBankTest, PngOrJpegContentIsNoBitmap) {
    for (const auto& content : {testing_support::TinyPng(), testing_support::TinyJpeg()}) {
        testing_support::WriteFile(dir / "bmp/Title.bmp", content);
        platform::InvalidateGamePathCache();
        boxes.clear();
        const int32_t title[] = {3};
        EXPECT_FALSE(DDLoadSurfaceTable(ImageBank, title, 1));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], "bmp\\Title.bmp" + SjisLiteral(" の読み込みに失敗！"));
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, ImageBankTest,
                         ::testing::Values(Backend{true, 16}, Backend{true, 32}, Backend{false, 8},
                                           Backend{false, 16}, Backend{false, 32}),
                         [](const auto& info) {
                             // gtest needs unique names without punctuation, so backend and depth
                             // are simply joined, as in D3D16 or DD8.
                             return std::string(info.param.d3d ? "D3D" : "DD") +
                                    std::to_string(info.param.bpp);
                         });

}  // namespace
