/*
 * Loads a PCM wave file by reading it whole into memory and then walking its RIFF chunks. LoadWave
 * gathers the bytes and LoadWaveBytes parses them, with FindChunk locating the RIFF, format and
 * data chunks in turn. One offset, `at`, runs through these searches, so the data chunk is found
 * only after the format chunk. Sizes in the file are checked against the real byte count before
 * anything is copied.
 */
#include "media/sound/wave_data.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/report_log.h"
#include "foundation/sjis_literal.h"
#include "platform/game_path.h"

namespace {

// Effects are short; anything larger is not one of the game's waves.
constexpr size_t kMaxWaveFileBytes = 256u << 20;

uint32_t Le32(const uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t Le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

struct Chunk {
    uint32_t id = 0;
    size_t body = 0;  // offset of the chunk's data
    uint32_t size = 0;
};

// Packs the tag in the byte order Le32 reads, so the two compare directly: "RIFF" gives 0x46464952
// both ways.
constexpr uint32_t FourCc(const char (&s)[5]) {
    return static_cast<uint8_t>(s[0]) | static_cast<uint8_t>(s[1]) << 8 |
           static_cast<uint8_t>(s[2]) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(s[3])) << 24;
}

// Finds the chunk `id` among the chunks from `at` to `end`; each chunk is
// skipped by its size rounded up to even. `at` moves past the chunk found.
bool FindChunk(const uint8_t* data, size_t& at, size_t end, uint32_t id, Chunk& out) {
    // The first test keeps `end - 8` from wrapping when fewer than eight bytes exist, the size of
    // a chunk's tag and length.
    while (end >= 8 && at <= end - 8) {
        Chunk c{Le32(data + at), at + 8, Le32(data + at + 4)};
        // Odd-sized chunks are followed by a pad byte: a body at 20 with size 5 puts the next
        // chunk at 26. The sum is 64-bit so that a huge size cannot wrap.
        uint64_t next = static_cast<uint64_t>(c.body) + c.size + (c.size & 1);
        if (c.id == id) {
            out = c;
            // A matching chunk is returned even when its size runs past `end`, so callers must
            // bound the size themselves. An unwanted chunk that overruns ends the search instead.
            at = next > end ? end : static_cast<size_t>(next);
            return true;
        }
        if (next > end) return false;
        at = static_cast<size_t>(next);
    }
    return false;
}

void Complain(const char* utf8, std::string_view path) {
    std::string name(path);
    ReportPrintfAndLog(SjisLiteral(utf8).c_str(), name.c_str());
}

}  // namespace

bool LoadWaveBytes(std::string_view path, std::string_view bytes, WaveData& wave) {
    wave = WaveData{};
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    const size_t fileEnd = bytes.size();

    // The RIFF chunk of form "WAVE", bounded by the file.
    size_t at = 0;
    Chunk riff;
    bool found = false;
    // A RIFF chunk of another form is passed over and the search goes on behind it.
    while (FindChunk(data, at, fileEnd, FourCc("RIFF"), riff)) {
        if (riff.size >= 4 && riff.body + 4 <= fileEnd &&
            Le32(data + riff.body) == FourCc("WAVE")) {
            found = true;
            break;
        }
    }
    if (!found) {
        Complain("%s の読み込みに失敗しました…\n不正なファイルです。", path);
        return false;
    }
    uint64_t riffEnd64 = static_cast<uint64_t>(riff.body) + riff.size;
    const size_t riffEnd = riffEnd64 > fileEnd ? fileEnd : static_cast<size_t>(riffEnd64);
    // FindChunk left `at` behind the whole RIFF chunk; this moves it back inside, just past the
    // four-byte form type.
    at = riff.body + 4;

    Chunk fmt;
    if (!FindChunk(data, at, riffEnd, FourCc("fmt "), fmt)) return false;
    if (fmt.size > 18 || fmt.body + fmt.size > riffEnd) {
        Complain(
            "%s の読み込みに失敗しました…\n対応していない形式か、不正なwavファイルです。\n"
            "本ソフトではPCM形式のみ再生できます。",
            path);
        return false;
    }
    // Zero-filled because the format chunk may be shorter than 18 bytes: a 16-byte one leaves
    // cbSize at 0.
    uint8_t raw[18] = {};
    std::memcpy(raw, data + fmt.body, fmt.size);
    WAVEFORMATEX& f = wave.wfx;
    f.wFormatTag = Le16(raw);
    f.nChannels = Le16(raw + 2);
    f.nSamplesPerSec = Le32(raw + 4);
    f.nAvgBytesPerSec = Le32(raw + 8);
    f.nBlockAlign = Le16(raw + 12);
    f.wBitsPerSample = Le16(raw + 14);
    f.cbSize = Le16(raw + 16);
    wave.nFormatBytes = fmt.size;
    if (f.wFormatTag != WAVE_FORMAT_PCM) {
        Complain(
            "%s の読み込みに失敗しました…\nPCM形式以外の形式です。\n"
            "本ソフトではPCM形式のみ再生できます。",
            path);
        // Only the samples and nSize are cleared here; the format fields keep what was read.
        FreeWave(wave);
        return false;
    }

    // "data" after the format, inside the RIFF chunk.
    Chunk body;
    if (!FindChunk(data, at, riffEnd, FourCc("data"), body)) {
        FreeWave(wave);
        return false;
    }
    // A cut file yields the bytes that are there, never more.
    size_t available = fileEnd - body.body;
    size_t count = body.size < available ? body.size : available;
    wave.samples.assign(data + body.body, data + body.body + count);
    wave.nSize = static_cast<uint32_t>(count);
    return true;
}

bool LoadWave(std::string_view path, WaveData& wave) {
    FreeWave(wave);
    std::FILE* file = platform::OpenGameFile(path, "rb");
    if (file == nullptr) return false;
    std::string bytes;
    char chunk[65536];
    size_t got;
    bool tooLarge = false;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        // Tested before appending, so `bytes` never grows beyond the limit. The loop is left by
        // `break` so that the file is closed on this path too.
        if (bytes.size() + got > kMaxWaveFileBytes) {
            tooLarge = true;
            break;
        }
        bytes.append(chunk, got);
    }
    std::fclose(file);
    if (tooLarge) {
        Complain("%s の読み込みに失敗しました…\n不正なファイルです。", path);
        return false;
    }
    return LoadWaveBytes(path, bytes, wave);
}

void FreeWave(WaveData& wave) {
    wave.samples.clear();
    wave.samples.shrink_to_fit();
    wave.nSize = 0;
}
