/*
 * Writes the sample assets once into a temporary folder and checks the resulting bitmaps, waves,
 * MIDI tunes and Ogg stream byte by byte. Small readers here parse the formats themselves, so the
 * checks don't depend on the game's loaders. The suite set-up does the writing and the tests only
 * read, each one first asserting that the writing succeeded.
 */
#include "sample_assets.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "sample_art_numbers.h"
#include "sample_palette.h"

namespace fs = std::filesystem;
using namespace sample_game;

namespace {

// A file that can't be opened gives an empty string, which the callers' size checks then report.
std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// Takes the last byte first, so bytes 0x10 0x27 give 0x27 << 8 | 0x10 = 10000. The cast to
// `uint8_t` stops a negative `char` from spreading its sign, and `at` throws past the end of the
// data.
uint32_t Le(const std::string& d, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(d.at(at + i));
    return v;
}

// The byte order of MIDI files: 0x01 0xE0 gives 480.
uint32_t Be(const std::string& d, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = v << 8 | static_cast<uint8_t>(d.at(at + i));
    return v;
}

// A bitmap read back from its headers, every field checked against the file.
struct Bitmap {
    int width = 0, height = 0, bits = 0;
    std::vector<BmpColour> table;
    std::vector<uint8_t> pixels;  // 8 bits: indices; 24 bits: red, green, blue
    // Row 0 is the top row. Valid for 8-bit pictures only, since 24-bit ones hold three entries
    // per pixel.
    int At(int x, int y) const { return pixels.at(static_cast<size_t>(y) * width + x); }
};

// Returns a value, so it can't use the ASSERT macros, which need a void function. On a broken file
// it records a failure and returns what it has so far, with no pixels.
Bitmap ReadBitmap(const fs::path& path) {
    const std::string d = ReadFile(path);
    Bitmap b;
    EXPECT_GE(d.size(), 54u) << path;
    // EXPECT doesn't stop the function, so this keeps the header reads below within the data.
    if (d.size() < 54) return b;
    EXPECT_EQ(d.substr(0, 2), "BM");
    EXPECT_EQ(Le(d, 2, 4), d.size());
    EXPECT_EQ(Le(d, 14, 4), 40u);
    b.width = static_cast<int>(Le(d, 18, 4));
    b.height = static_cast<int>(Le(d, 22, 4));
    EXPECT_EQ(Le(d, 26, 2), 1u);
    b.bits = static_cast<int>(Le(d, 28, 2));
    EXPECT_EQ(Le(d, 30, 4), 0u) << "uncompressed";
    const uint32_t colours = Le(d, 46, 4);
    const size_t offset = Le(d, 10, 4);
    // A colour table is 256 entries of four bytes, which puts 8-bit pixels at 54 + 1024 = 1078.
    EXPECT_EQ(offset, 54u + (b.bits == 8 ? 1024u : 0u));
    EXPECT_EQ(colours, b.bits == 8 ? 256u : 0u);
    // Rows are padded to a multiple of four bytes: a 24-bit row of 5 pixels is 15 bytes and takes
    // 16.
    const size_t stride = (static_cast<size_t>(b.width) * b.bits / 8 + 3) & ~size_t{3};
    EXPECT_EQ(Le(d, 34, 4), stride * b.height);
    // The loops below index without bounds checks and rely on this exact size.
    if (offset + stride * b.height != d.size()) {
        ADD_FAILURE() << path << ": pixel data does not fill the file";
        return b;
    }
    // Table entries are stored blue, green, red, unused; they are turned round to red, green, blue
    // here.
    for (uint32_t i = 0; i < colours; ++i)
        b.table.push_back({static_cast<uint8_t>(d[54 + 4 * i + 2]),
                           static_cast<uint8_t>(d[54 + 4 * i + 1]),
                           static_cast<uint8_t>(d[54 + 4 * i])});
    for (int y = 0; y < b.height; ++y) {
        // Bitmap rows run from the bottom up: in a picture 480 high, y = 0 is stored row 479.
        const size_t row = offset + (b.height - 1 - y) * stride;
        for (int x = 0; x < b.width; ++x) {
            if (b.bits == 8) {
                b.pixels.push_back(static_cast<uint8_t>(d[row + x]));
            } else {
                // Stored blue first, so counting down appends red, green, blue.
                for (int c = 2; c >= 0; --c)
                    b.pixels.push_back(static_cast<uint8_t>(d[row + 3 * x + c]));
            }
        }
    }
    return b;
}

// Whether a cell of an 8-bit sheet holds any picture.
bool CellDrawn(const Bitmap& b, int x, int y, int w, int h) {
    // One pixel of another colour is enough. A column past the sheet's width would read on into
    // the next row, so the caller checks the cell's bounds first.
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            if (b.At(i, j) != kPalTransparent) return true;
    return false;
}

// The assets are made once for the whole suite; a test that changed a file would affect the ones
// after it.
class SampleAssetsTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string name = (fs::temp_directory_path() / "quillfen-sample-assets-XXXXXX").string();
        // On failure the function returns here and `s_written` stays false, which the tests catch.
        ASSERT_NE(::mkdtemp(name.data()), nullptr);
        s_folder = name;
        s_written = WriteSampleAssets(s_folder);
    }
    static void TearDownTestSuite() { fs::remove_all(s_folder); }

    static inline fs::path s_folder;
    static inline bool s_written = false;
};

// Sizes must match exactly, since the cell positions in the sheets follow from them. Only the
// world background and the pictures in "back" are 24-bit.
TEST_F(SampleAssetsTest, EveryBitmapHasTheSizeItsDrawingReads) {
    ASSERT_TRUE(s_written);
    struct Row {
        const char* path;
        int width, height, bits;
    };
    const Row rows[] = {
        {"bmp/Palette.bmp", 16, 24, 8},
        {"bmp/Debug.bmp", 128, 256, 8},
        {"bmp/Window.bmp", 640, 480, 8},
        {"bmp/Title.bmp", 640, 480, 8},
        {"bmp/TitleWord.bmp", 640, 160, 8},
        {"bmp/Symbol.bmp", 512, 16, 8},
        {"bmp/Accessory.bmp", 128, 192, 8},
        {"bmp/Character.bmp", 288, 720, 8},
        {"bmp/WorldMapChip.bmp", 160, 64, 8},
        {"bmp/WorldEvent.bmp", 64, 256, 8},
        {"bmp/WorldBack.bmp", 640, 480, 24},
        {"bmp/MapChip.bmp", 256, 64, 8},
        {"bmp/MapChara.bmp", 128, 480, 8},
        {"bmp/Event.bmp", 128, 480, 8},
        {"bmp/Time.bmp", 560, 32, 8},
        {"bmp/Effect.bmp", 256, 960, 8},
        {"bmp/Number.bmp", 160, 128, 8},
        {"bmp/Word.bmp", 320, 256, 8},
        {"bmp/back/Back_Grass.bmp", 640, 320, 24},
        {"bmp/back/Back_Forest.bmp", 640, 320, 24},
        {"bmp/back/デフォルト.bmp", 640, 320, 24},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.path);
        const Bitmap b = ReadBitmap(s_folder / r.path);
        EXPECT_EQ(b.width, r.width);
        EXPECT_EQ(b.height, r.height);
        EXPECT_EQ(b.bits, r.bits);
        if (b.bits == 8) {
            // Every 8-bit picture carries the game palette, so indices mean palette numbers.
            ASSERT_EQ(b.table.size(), 256u);
            // The size assertion above keeps this loop inside the table.
            for (int i = 0; i < 256; ++i) {
                EXPECT_EQ(b.table[i].r, SamplePalette()[i].r);
                EXPECT_EQ(b.table[i].g, SamplePalette()[i].g);
                EXPECT_EQ(b.table[i].b, SamplePalette()[i].b);
            }
        } else {
            // A 16-bit copy keys out black and the transparent colour: neither may appear.
            for (size_t i = 0; i + 2 < b.pixels.size(); i += 3) {
                // Three values make a pixel, so `i / 3` is its number: in a picture 640 wide, 641
                // is column 1 of row 1.
                const int r = b.pixels[i], g = b.pixels[i + 1], bl = b.pixels[i + 2];
                ASSERT_FALSE(r == 0 && g == 0 && bl == 0) << "black at " << i / 3;
                ASSERT_FALSE(r == 255 && g == 0 && bl == 255) << "transparent at " << i / 3;
            }
        }
    }
}

TEST_F(SampleAssetsTest, PaletteImageHoldsTransparentColourAndSwatch) {
    ASSERT_TRUE(s_written);
    const Bitmap b = ReadBitmap(s_folder / "bmp/Palette.bmp");
    // Stops here if the picture couldn't be read, before `At` would throw.
    ASSERT_EQ(b.pixels.size(), 16u * 24u);
    EXPECT_EQ(b.At(0, 0), kPalTransparent);
    // The swatch is 16 colours wide and starts at row 8: number 37 sits at column 5, row 8 + 2 =
    // 10.
    for (int k = 0; k < 256; ++k) EXPECT_EQ(b.At(k % 16, 8 + k / 16), k) << k;
    // Distinct and exact at 5 bits a channel, so a 16-bit surface maps back to the number.
    std::set<int> seen;
    // A channel value passes if rounding it to 0..31 and back returns it: 98 gives 12 and then 98
    // again, while 100 also gives 12 and would come back as 98.
    for (const BmpColour& c : SamplePalette()) {
        for (int v : {c.r, c.g, c.b}) EXPECT_EQ(v, (v * 31 + 127) / 255 * 255 / 31);
        // Packs the colour into one integer; `insert` reports false for a colour already seen.
        EXPECT_TRUE(seen.insert(c.r << 16 | c.g << 8 | c.b).second);
    }
    EXPECT_EQ(SamplePalette()[kPalTransparent].r, 255);
    EXPECT_EQ(SamplePalette()[kPalTransparent].g, 0);
}

TEST_F(SampleAssetsTest, OpaqueSheetsHoldNoTransparentPixel) {
    ASSERT_TRUE(s_written);
    for (const char* path :
         {"bmp/Window.bmp", "bmp/Title.bmp", "bmp/MapChip.bmp", "bmp/Time.bmp"}) {
        // An unreadable sheet has no pixels and skips the loop, but `ReadBitmap` has already
        // recorded the failure.
        const Bitmap b = ReadBitmap(s_folder / path);
        for (size_t i = 0; i < b.pixels.size(); ++i)
            ASSERT_NE(b.pixels[i], kPalTransparent) << path << " pixel " << i;
    }
}

// Lists the source rectangle of each cell by sheet, using the sheets' own packing rules, and then
// requires every rectangle to lie inside its sheet and to hold some picture.
TEST_F(SampleAssetsTest, EveryCellTheGameReadsIsDrawn) {
    ASSERT_TRUE(s_written);
    struct Cell {
        int x, y, w, h;
    };
    std::map<std::string, std::vector<Cell>> cells;
    // Chips run down in columns of 15, three poses side by side. Chip 17 in pose 1 is at x = (1 +
    // 3) * 48 = 192, y = 2 * 48 = 96.
    for (int c = 0; c < kUnitChipCount; ++c) {
        for (int p = 0; p < 3; ++p)
            cells["bmp/Character.bmp"].push_back({(p + 3 * (c / 15)) * 48, (c % 15) * 48, 48, 48});
        // The same columns with two 32-pixel cells per chip: chip 17, side 1 is at (96, 64).
        for (int side = 0; side < 2; ++side)
            cells["bmp/MapChara.bmp"].push_back({(c / 15) * 64 + side * 32, (c % 15) * 32, 32, 32});
    }
    for (int n = 0; n < kSymbolIconCount; ++n)
        cells["bmp/Symbol.bmp"].push_back({n * 16, 0, 16, 16});
    // Five chips to a row: chip 7 is at (64, 32).
    for (int c = 0; c < kWorldChipCount; ++c)
        cells["bmp/WorldMapChip.bmp"].push_back({c % 5 * 32, c / 5 * 32, 32, 32});
    for (int n = 0; n < kWorldIconCount; ++n)
        for (int x : {0, 32}) cells["bmp/WorldEvent.bmp"].push_back({x, n * 32, 32, 32});
    // Columns of 15 graphics with two frames each: graphic 16, frame 1 is at (96, 32).
    for (int g = 0; g < kEventGraphicCount; ++g)
        for (int f = 0; f < 2; ++f)
            cells["bmp/Event.bmp"].push_back({(g / 15) * 64 + f * 32, (g % 15) * 32, 32, 32});
    // Columns of 20 animations with two 64 x 48 frames each: animation 21, frame 1 is at (192,
    // 48).
    for (int a = 0; a < kEffectAnimationCount; ++a)
        for (int f = 0; f < 2; ++f)
            cells["bmp/Effect.bmp"].push_back({(a / 20) * 128 + f * 64, (a % 20) * 48, 64, 48});
    // The top row holds one wide cell; the three rows below hold ten digits each, so digit 7 of
    // kind 2 is at (112, 64).
    cells["bmp/Number.bmp"].push_back({0, 0, 48, 32});
    for (int kind = 1; kind < 4; ++kind)
        for (int d = 0; d < 10; ++d) cells["bmp/Number.bmp"].push_back({d * 16, kind * 32, 16, 32});
    // This assignment replaces the whole list, so the eight cells of the loop below must be added
    // after it.
    cells["bmp/Accessory.bmp"] = {{0, 0, 32, 32},   {64, 0, 16, 16},  {80, 0, 16, 16},
                                  {64, 16, 16, 16}, {0, 32, 32, 32},  {32, 32, 32, 32},
                                  {0, 64, 32, 32},  {32, 64, 32, 32}, {0, 96, 32, 32},
                                  {64, 96, 16, 16}, {80, 96, 16, 16}};
    // Two rows of four from y = 128 down: k = 5 is at (32, 160).
    for (int k = 0; k < 8; ++k)
        cells["bmp/Accessory.bmp"].push_back({k % 4 * 32, 128 + k / 4 * 32, 32, 32});
    cells["bmp/TitleWord.bmp"] = {
        {0, 0, 640, 64}, {0, 64, 160, 32}, {0, 96, 160, 32}, {0, 128, 160, 32}};
    cells["bmp/Word.bmp"] = {{0, 0, 320, 128}, {0, 128, 320, 128}};
    // The character code gives the cell, 16 to a row: 'A' is 65, so x = 8 and y = 64. The range
    // also takes in the signs between '9' and 'A'.
    for (int b = '0'; b <= 'Z'; ++b)
        cells["bmp/Debug.bmp"].push_back({b % 16 * 8, b / 16 * 16, 8, 16});

    for (const auto& [path, list] : cells) {
        const Bitmap b = ReadBitmap(s_folder / path);
        for (const Cell& c : list) {
            // Asserted before drawing is checked, because `CellDrawn` relies on cells within the
            // sheet.
            ASSERT_LE(c.x + c.w, b.width) << path;
            ASSERT_LE(c.y + c.h, b.height) << path;
            EXPECT_TRUE(CellDrawn(b, c.x, c.y, c.w, c.h))
                << path << " cell (" << c.x << ", " << c.y << ")";
        }
    }
}

TEST_F(SampleAssetsTest, UnitChipsGreyWhenRecoloured) {
    ASSERT_TRUE(s_written);
    // The recoloured sheet moves 7..42 and 44..181 up by three: every such pixel must be a
    // family shade, whose entry three up is its greyed form.
    const Bitmap b = ReadBitmap(s_folder / "bmp/MapChara.bmp");
    // Collects all three shades of each hue and checks that the greyed form lies exactly three
    // numbers higher.
    std::set<int> shades;
    for (int h = 0; h < kHueCount; ++h)
        for (int s = 0; s < 3; ++s) {
            shades.insert(Shade(static_cast<Hue>(h), s));
            EXPECT_EQ(GreyedShade(static_cast<Hue>(h), s), Shade(static_cast<Hue>(h), s) + 3);
        }
    for (uint8_t v : b.pixels) {
        // Number 43 lies between the two ranges and is not moved, so it needs no greyed partner.
        const bool moved = (v >= 7 && v <= 42) || (v >= 44 && v <= 181);
        if (moved) {
            ASSERT_TRUE(shades.count(v)) << "pixel of palette number " << int(v);
        }
    }
}

TEST_F(SampleAssetsTest, SystemWavesAreDistinctPcm) {
    ASSERT_TRUE(s_written);
    const char* names[11] = {"カーソル移動.wav", "決定.wav",       "キャンセル.wav", "エラー.wav",
                             "装備.wav",         "メッセージ.wav", "売買.wav",       "クリア.wav",
                             "攻撃.wav",         "必殺.wav",       "回復.wav"};
    // Holds the sample bytes of the files read so far, to find two effects with equal sound.
    std::set<std::string> bodies;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const std::string d = ReadFile(s_folder / "wave" / name);
        ASSERT_GE(d.size(), 44u);
        EXPECT_EQ(d.substr(0, 4), "RIFF");
        // The RIFF size leaves out its own eight-byte head.
        EXPECT_EQ(Le(d, 4, 4) + 8, d.size());
        EXPECT_EQ(d.substr(8, 8), "WAVEfmt ");
        EXPECT_LE(Le(d, 16, 4), 18u);
        EXPECT_EQ(Le(d, 20, 2), 1u) << "PCM";
        EXPECT_EQ(Le(d, 22, 2), 1u);
        EXPECT_EQ(Le(d, 34, 2), 16u);
        // With "data" at byte 36 the format body is 16 bytes long: 12 for the RIFF head, 8 for the
        // chunk head, 16 for the body.
        EXPECT_EQ(d.substr(36, 4), "data");
        const uint32_t bytes = Le(d, 40, 4);
        EXPECT_EQ(44u + bytes, d.size());
        // Mono 16-bit samples take two bytes each: 22050 bytes at 22050 Hz last 0.5 seconds.
        const double seconds = bytes / 2.0 / Le(d, 24, 4);
        EXPECT_GT(seconds, 0.02);
        EXPECT_LT(seconds, 1.5);
        EXPECT_TRUE(bodies.insert(d.substr(44)).second) << "two effects sound the same";
    }
}

// Reads one track: its end tick, the tempo events, and whether every note is closed.
struct TrackInfo {
    // `notes` counts the notes started. `balanced` turns false for a note left open and also for a
    // note-off without an open note.
    uint32_t endTick = 0;
    std::vector<uint32_t> tempos;
    int notes = 0;
    bool balanced = true;
    bool ended = false;
};

// `at` is the first event byte, just past the chunk's eight-byte head. Each round reads a delta
// time, a status and that event's data; reading past the whole file throws.
TrackInfo ReadTrack(const std::string& d, size_t at, size_t length) {
    TrackInfo info;
    size_t p = at;
    const size_t end = at + length;
    uint32_t tick = 0;
    int running = 0;
    // Notes now sounding, counted by channel and key, so that one key struck twice needs two
    // note-offs.
    std::map<int, int> open;
    // Seven bits per byte, with the high bit set while more follow: 0x81 0x48 gives 1 << 7 | 72 =
    // 200. Moves `p` past the number.
    auto vlq = [&]() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            const uint8_t b = static_cast<uint8_t>(d.at(p++));
            v = v << 7 | (b & 0x7F);
            if (!(b & 0x80)) return v;
        }
        ADD_FAILURE() << "delta longer than four bytes";
        return v;
    };
    while (p < end && !info.ended) {
        tick += vlq();
        int status = static_cast<uint8_t>(d.at(p));
        // A byte below 0x80 is already data: the event reuses the last channel status and `p`
        // stays on that byte.
        if (status & 0x80)
            ++p;
        else
            status = running;
        if (status == 0xFF) {
            const int type = static_cast<uint8_t>(d.at(p++));
            const uint32_t n = vlq();
            // Tempo is three bytes, in microseconds per quarter note. The read leaves `p` alone;
            // the step by `n` below skips the data of any meta event.
            if (type == 0x51) info.tempos.push_back(Be(d, p, 3));
            if (type == 0x2F) info.ended = true, info.endTick = tick;
            p += n;
        } else if (status == 0xF0 || status == 0xF7) {
            // The right side is evaluated first, so the length is added to the position after the
            // length bytes.
            p += vlq();
        } else {
            running = status;
            const int kind = status & 0xF0;
            const int key = static_cast<uint8_t>(d.at(p));
            // Program change and channel pressure carry one data byte, the other channel messages
            // two.
            const int data = kind == 0xC0 || kind == 0xD0 ? 1 : 2;
            const int velocity = data == 2 ? static_cast<uint8_t>(d.at(p + 1)) : 0;
            p += data;
            // Channel 2 with key 60 gives 2 << 8 | 60 = 572, so equal keys on different channels
            // stay apart.
            const int id = (status & 0x0F) << 8 | key;
            if (kind == 0x90 && velocity > 0) ++open[id], ++info.notes;
            // A note-on with velocity 0 counts as a note-off.
            if ((kind == 0x90 && velocity == 0) || kind == 0x80) {
                if (open[id] == 0)
                    info.balanced = false;
                else
                    --open[id];
            }
        }
    }
    // Catches both bytes left after the end-of-track event and an event that runs past the chunk.
    EXPECT_EQ(p, end) << "events end before or after the chunk";
    for (const auto& [id, count] : open)
        if (count != 0) info.balanced = false;
    return info;
}

TEST_F(SampleAssetsTest, MidiTunesAreFormatOneAndLoopCleanly) {
    ASSERT_TRUE(s_written);
    for (const char* name : {"Title.mid", "WorldMap.mid", "Stage.mid", "Battle.mid"}) {
        SCOPED_TRACE(name);
        const std::string d = ReadFile(s_folder / "bgm" / name);
        ASSERT_GE(d.size(), 22u);
        EXPECT_EQ(d.substr(0, 4), "MThd");
        EXPECT_EQ(Be(d, 4, 4), 6u);
        EXPECT_EQ(Be(d, 8, 2), 1u) << "format 1";
        const uint32_t tracks = Be(d, 10, 2);
        const uint32_t division = Be(d, 12, 2);
        EXPECT_GE(tracks, 3u);
        // The tracks begin after the eight-byte chunk head and its six bytes of data.
        size_t p = 14;
        std::set<uint32_t> ends;
        std::vector<uint32_t> tempos;
        int notes = 0;
        for (uint32_t t = 0; t < tracks; ++t) {
            ASSERT_EQ(d.substr(p, 4), "MTrk");
            const uint32_t length = Be(d, p + 4, 4);
            // The track must fit in the file before `ReadTrack` walks it.
            ASSERT_LE(p + 8 + length, d.size());
            const TrackInfo info = ReadTrack(d, p + 8, length);
            EXPECT_TRUE(info.ended) << "track " << t;
            EXPECT_TRUE(info.balanced) << "track " << t << " leaves a note sounding at the loop";
            // A set, so it ends up with one value only if all tracks end on the same tick.
            ends.insert(info.endTick);
            tempos.insert(tempos.end(), info.tempos.begin(), info.tempos.end());
            notes += info.notes;
            p += 8 + length;
        }
        EXPECT_EQ(p, d.size());
        ASSERT_EQ(ends.size(), 1u) << "every track ends on the same bar line";
        ASSERT_EQ(tempos.size(), 1u);
        // Ticks over division are quarter notes: 23040 / 480 = 48 of them, at 500000 microseconds
        // each, last 24 seconds. One tempo for the whole tune makes this a single product.
        const double seconds = static_cast<double>(*ends.begin()) / division * tempos[0] / 1e6;
        EXPECT_GE(seconds, 20.0);
        EXPECT_LE(seconds, 40.0);
        EXPECT_GT(notes, 100);
    }
}

// Walks the file page by page; the start of each page follows from the sizes in the one before.
TEST_F(SampleAssetsTest, TitleOggIsACompleteVorbisStream) {
    ASSERT_TRUE(s_written);
    const std::string d = ReadFile(s_folder / "bgm/Title.ogg");
    size_t p = 0;
    int pages = 0;
    uint64_t granule = 0;
    bool eos = false;
    uint32_t rate = 0;
    // A page head has 27 fixed bytes and then its segment table. Fewer bytes left over end the
    // loop and fail the end check below.
    while (p + 27 <= d.size()) {
        ASSERT_EQ(d.substr(p, 4), "OggS") << "page " << pages;
        const int flags = static_cast<uint8_t>(d[p + 5]);
        // Overwritten on each page, so after the loop it holds the last page's position, which is
        // the stream's length in samples.
        granule = Le(d, p + 6, 4) | static_cast<uint64_t>(Le(d, p + 10, 4)) << 32;
        const int segments = static_cast<uint8_t>(d[p + 26]);
        size_t body = 0;
        // The body is as long as its segment sizes add up to: 255 + 255 + 40 = 550 bytes.
        for (int s = 0; s < segments; ++s) body += static_cast<uint8_t>(d.at(p + 27 + s));
        const size_t start = p + 27 + segments;
        // The first page holds the identification header: seven bytes of mark and four of version
        // put the channel count at 11 and the rate at 12.
        if (pages == 0) {
            ASSERT_EQ(d.substr(start, 7), std::string("\x01vorbis", 7));
            EXPECT_EQ(static_cast<uint8_t>(d[start + 11]), 1) << "mono";
            rate = Le(d, start + 12, 4);
        }
        // Also overwritten per page, so the end mark must be on the last one.
        eos = (flags & 4) != 0;
        p = start + body;
        ++pages;
    }
    EXPECT_EQ(p, d.size());
    EXPECT_TRUE(eos);
    ASSERT_GT(rate, 0u);
    const double seconds = static_cast<double>(granule) / rate;
    EXPECT_GE(seconds, 20.0);
    EXPECT_LE(seconds, 40.0);
}

}  // namespace
