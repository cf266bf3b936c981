/*
 * Encodes mono float samples as an Ogg Vorbis file with libvorbis. Samples go into the analysis
 * state in chunks, come out as blocks, then packets, then pages, and only pages reach the disk. A
 * failed write clears the result but lets the encoder run on, so the one cleanup sequence at the
 * end still releases its state.
 */
#include "ogg_writer.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// Lets unique_ptr close the file on every return path; it is not called for a null pointer.
struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

bool WritePage(FILE* file, const ogg_page& page) {
    return std::fwrite(page.header, 1, page.header_len, file) ==
               static_cast<size_t>(page.header_len) &&
           std::fwrite(page.body, 1, page.body_len, file) == static_cast<size_t>(page.body_len);
}

}  // namespace

bool WriteOggVorbis(const std::filesystem::path& path, int sampleRate,
                    const std::vector<float>& samples, float quality) {
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) return false;

    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, sampleRate, quality) != 0) {
        // The info structure has to be cleared even when the encoder setup fails.
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "TITLE", "Title");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x51F3);  // any fixed serial keeps the file reproducible

    bool ok = true;
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    // Flushing after the three header packets makes the audio start on a fresh page, as Vorbis in
    // Ogg requires.
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) ok = ok && WritePage(file.get(), page);

    const size_t chunk = 4096;
    size_t pos = 0;
    bool ended = false;
    while (!ended) {
        // Reaches zero once all samples are in, or on the first pass for empty input; that pass
        // signals the end of the stream.
        const size_t n = std::min(chunk, samples.size() - pos);
        if (n == 0) {
            vorbis_analysis_wrote(&dsp, 0);  // end of stream
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i) buffer[0][i] = samples[pos + i];
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            pos += n;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            // With a null packet the result goes through the bitrate manager, which hands the
            // packets out below.
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                // This call gives out a page only when enough data has gathered or the stream
                // ends, so packets may wait here over several passes.
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    ok = ok && WritePage(file.get(), page);
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
        // If no end page came out of the final pass, whatever is still held is flushed and the
        // loop is made to stop.
        if (n == 0 && !ended) {
            while (ogg_stream_flush(&stream, &page) != 0) ok = ok && WritePage(file.get(), page);
            ended = true;
        }
    }

    // The block and the analysis state go before the info they were set up from, which is cleared
    // last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    // Flushing here brings out write errors still hidden in the buffer, since the closer ignores
    // the result of fclose.
    return ok && std::fflush(file.get()) == 0;
}
