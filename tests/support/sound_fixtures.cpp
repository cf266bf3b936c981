/*
 * Builds sound test data in memory, WAV and MIDI byte strings and an encoded Ogg Vorbis tone, and
 * offers a temporary folder to put files in. The byte helpers stack up: Le16 and Le32 serve
 * PcmFormat and Chunk, Riff wraps finished chunks, and Smf uses the big-endian pair because MIDI
 * files store numbers that way. OggTone runs the whole encoder, from headers through audio to the
 * closing flush.
 */
#include "sound_fixtures.h"

#include <vorbis/vorbisenc.h>

#include <atomic>
#include <cmath>
#include <fstream>
#include <random>

namespace sound_fixtures {

TempFolder::TempFolder() {
    // The counter separates folders within one process, the random number those of different
    // processes.
    static std::atomic<int> counter{0};
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("quillfen_sound_" + std::to_string(rd()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    // The error code keeps a failed deletion from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void TempFolder::Write(const std::string& name, const std::string& bytes) const {
    std::filesystem::path file = path_ / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

std::string Le16(uint16_t v) {
    return {static_cast<char>(v), static_cast<char>(v >> 8)};
}
std::string Le32(uint32_t v) {
    return Le16(static_cast<uint16_t>(v)) + Le16(static_cast<uint16_t>(v >> 16));
}

std::string Chunk(const std::string& id, const std::string& body) {
    std::string out = id + Le32(static_cast<uint32_t>(body.size())) + body;
    // RIFF chunks start on even offsets; the pad byte is not counted in the size, so a 3-byte body
    // says 3 and takes 4.
    if (body.size() & 1) out += '\0';
    return out;
}

std::string PcmFormat(int channels, int rate, int bits) {
    int align = channels * bits / 8;
    return Le16(1) + Le16(static_cast<uint16_t>(channels)) + Le32(rate) + Le32(rate * align) +
           Le16(static_cast<uint16_t>(align)) + Le16(static_cast<uint16_t>(bits));
}

std::string Riff(const std::string& chunks) {
    return Chunk("RIFF", "WAVE" + chunks);
}

namespace {
std::string Be32(uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}
std::string Be16(uint16_t v) {
    return {static_cast<char>(v >> 8), static_cast<char>(v)};
}
}  // namespace

std::string Smf(int format, int division, const std::vector<std::string>& tracks) {
    // The header length is a fixed 6: three 16-bit numbers.
    std::string out = "MThd" + Be32(6) + Be16(static_cast<uint16_t>(format)) +
                      Be16(static_cast<uint16_t>(tracks.size())) +
                      Be16(static_cast<uint16_t>(division));
    for (const auto& t : tracks) out += "MTrk" + Be32(static_cast<uint32_t>(t.size())) + t;
    return out;
}

std::string Vlq(uint32_t value) {
    // The lowest seven bits go last and without the top bit; higher groups are put in front with
    // it set. 200 becomes 0x81 0x48, and 0 a single zero byte.
    std::string out(1, static_cast<char>(value & 0x7F));
    while (value >>= 7) out.insert(out.begin(), static_cast<char>(0x80 | (value & 0x7F)));
    return out;
}

std::string OggTone(int rate, double seconds, double frequency) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    vorbis_encode_init_vbr(&vi, 1, rate, 0.1f);
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1234);
    std::string out;
    ogg_page og;
    ogg_packet op;
    auto flushPages = [&](bool force) {
        while (force ? ogg_stream_flush(&os, &og) : ogg_stream_pageout(&os, &og)) {
            out.append(reinterpret_cast<char*>(og.header), og.header_len);
            out.append(reinterpret_cast<char*>(og.body), og.body_len);
        }
    };
    ogg_packet header, comm, code;
    vorbis_analysis_headerout(&vd, &vc, &header, &comm, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comm);
    ogg_stream_packetin(&os, &code);
    // Vorbis wants its audio to begin on a fresh page, so the three headers are forced out here.
    flushPages(true);
    long total = static_cast<long>(rate * seconds);
    long done = 0;
    while (true) {
        // At rate 8000 for half a second this gives three rounds of 1024, one of 928 and a last of
        // 0.
        long n = std::min<long>(1024, total - done);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (long i = 0; i < n; ++i)
                buffer[0][i] =
                    0.5f * static_cast<float>(std::sin(2 * M_PI * frequency * (done + i) / rate));
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            done += n;
        } else {
            // Zero samples tells the encoder that the stream ends; the drain below still runs once
            // more for what it held back.
            vorbis_analysis_wrote(&vd, 0);
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                flushPages(false);
            }
        }
        if (n <= 0) break;
    }
    flushPages(true);
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    // Cleared last, as the encoder state works from it.
    vorbis_info_clear(&vi);
    return out;
}

}  // namespace sound_fixtures
