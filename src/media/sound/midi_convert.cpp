// Reading a Standard MIDI File into the single-track image Midi streams.
#include <queue>

#include "media/sound/midi.h"

#include "foundation/report_log.h"
#include "foundation/sjis_literal.h"

namespace {

// Big-endian, as MIDI files store numbers. The top byte is widened before the shift because a byte
// of 0x80 or more moved up 24 bits would not fit a signed int.
uint32_t Be32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}
uint16_t Be16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}

constexpr uint32_t kMaxVlq = 0x0FFFFFFF;

}  // namespace

// The thresholds give the smallest byte count, then the 7-bit groups go out highest first, each
// but the last with its top bit set. For example, 200 needs two bytes: 200 >> 7 is 1, written as
// 0x81, then the low seven bits as 0x48.
int WriteVlq(std::vector<uint8_t>& out, uint32_t value) {
    int n = value < 0x80 ? 1 : value < 0x4000 ? 2 : value < 0x200000 ? 3 : value <= kMaxVlq ? 4 : 0;
    for (int i = n - 1; i >= 0; --i) {
        auto byte = static_cast<uint8_t>((value >> (7 * i)) & 0x7F);
        out.push_back(i == 0 ? byte : byte | 0x80);
    }
    return n;
}

// Shifts in seven bits per byte until one has its top bit clear, so 0x81 0x48 gives 1 * 128 + 72 =
// 200. `value` is overwritten even on failure, so callers must test the returned count before
// using it.
int ReadVlq(const uint8_t* in, const uint8_t* end, uint32_t& value) {
    value = 0;
    for (int i = 0; i < 4; ++i) {
        if (in + i >= end) return 0;
        value = value << 7 | (in[i] & 0x7F);
        if (!(in[i] & 0x80)) return i + 1;
    }
    return 0;
}

// Checks the 14-byte header and the first chunk's tag before any event is read. Each size test
// stands before the read it guards, so short input is refused without reading past its end. The
// format is at offset 8, the track count at 10 and the division at 12. The chunk at offset 14 must
// be a track, although ParseTracks passes over other kinds later on.
std::unique_ptr<std::vector<uint8_t>> Midi::Init(std::string_view text) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const size_t size = text.size();
    const char* name = m_strFileName.c_str();
    auto refuse = [&](const char* utf8) {
        ReportPrintfAndLog(SjisLiteral(utf8).c_str(), name);
        return nullptr;
    };
    if (size < 4 || Be32(bytes) != 0x4D546864) return refuse("Midi %s Init 標準MIDIでない(4)");
    if (size < 8 || Be32(bytes + 4) != 6) return refuse("Midi %s Init 標準MIDIでない(6)");
    if (size < 14) return refuse("Midi %s Init 標準MIDIでない(6)");
    uint16_t format = Be16(bytes + 8);
    if (format == 2) return refuse("Midi %s Init 対応フォーマットが2でない");
    if (format > 2) return refuse("Midi %s Init 対応フォーマットが0または1でない");
    if (size < 18 || Be32(bytes + 14) != 0x4D54726B)
        return refuse("Midi %s Init 標準MIDIでない(4)");
    return Convert(bytes, size);
}

// The events in both lists point into `bytes` rather than owning their data, so the input must
// stay alive until WriteFormat0 has copied it into the image. Clearing `tracks` early only gives
// up the event lists; `merged` holds its own copies of the entries.
std::unique_ptr<std::vector<uint8_t>> Midi::Convert(const uint8_t* bytes, size_t size) {
    std::vector<TrackList> tracks;
    if (!ParseTracks(bytes, size, tracks)) {
        ReportPrintfAndLog("Midi %s Init format error", m_strFileName.c_str());
        return nullptr;
    }
    TrackList merged = MergeTracks(tracks);
    tracks.clear();
    auto image = std::make_unique<std::vector<uint8_t>>();
    WriteFormat0(merged, Be16(bytes + 12), *image);
    return image;
}

// Turns deltas into absolute ticks, which lets events of different tracks be compared when
// merging. Any malformed track fails the whole file, and so does a header that promises more
// tracks than there are track chunks. The caller must have checked that the first 14 bytes are
// present.
bool Midi::ParseTracks(const uint8_t* bytes, size_t size, std::vector<TrackList>& tracks) {
    const uint16_t count = Be16(bytes + 10);
    if (count == 0) return false;
    const uint8_t* fileEnd = bytes + size;
    size_t at = 14;
    uint64_t latest = 0;
    tracks.resize(count);
    for (uint16_t t = 0; t < count;) {
        // `at` never passes `size`, because a chunk end beyond it is refused below, so this
        // unsigned subtraction cannot wrap. The chunk end is summed in 64 bits for the same
        // reason.
        if (size - at < 8) return false;
        uint64_t chunkEnd64 = static_cast<uint64_t>(at) + 8 + Be32(bytes + at + 4);
        if (chunkEnd64 > size) return false;
        if (Be32(bytes + at) != 0x4D54726B) {
            // A chunk of another kind is no track: passed over by its length.
            at = static_cast<size_t>(chunkEnd64);
            continue;
        }
        const uint8_t* p = bytes + at + 8;
        const uint8_t* end = bytes + chunkEnd64;
        uint64_t tick = 0;
        uint8_t running = 0;
        TrackList& list = tracks[t];
        while (p < end) {
            uint32_t delta;
            int n = ReadVlq(p, end, delta);
            if (n == 0) return false;
            p += n;
            tick += delta;
            if (p >= end) return false;
            uint8_t status;
            if (*p & 0x80) {
                status = *p++;
            } else if (running != 0) {
                status = running;
            } else {
                return false;  // data without any status before it
            }
            running = status;
            const uint8_t* data = p;
            uint64_t length;
            if (status == 0xFF) {
                if (end - p < 1) return false;
                uint32_t len;
                int m = ReadVlq(p + 1, end, len);
                if (m == 0) return false;
                // The length covers the type byte and the length quantity as well, so the writer
                // can copy the event unchanged: FF 51 03 and three data bytes give 1 + 1 + 3 = 5.
                length = 1 + static_cast<uint64_t>(m) + len;
                if (p[0] == 0x2F) {
                    if (length > static_cast<uint64_t>(end - p)) return false;
                    // The track's own end event is not stored, since the merged track may have
                    // only one. Its delta is already in `tick`, so silence before the end still
                    // counts towards `latest`.
                    break;  // end of track
                }
            } else if (status == 0xF0 || status == 0xF7) {
                uint32_t len;
                int m = ReadVlq(p, end, len);
                if (m == 0) return false;
                length = static_cast<uint64_t>(m) + len;
            } else if (status > 0xF0) {
                // System common and real-time bytes have no place in a file:
                // dropped with their data; the absolute tick keeps their delta.
                length = status == 0xF2 ? 2 : (status == 0xF1 || status == 0xF3) ? 1 : 0;
                if (length > static_cast<uint64_t>(end - p)) return false;
                p += length;
                continue;
            } else {
                length = ((status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0) ? 1 : 2;
            }
            if (length > static_cast<uint64_t>(end - p)) return false;
            list.push_back({tick, status, data, static_cast<uint32_t>(length)});
            p += length;
        }
        latest = std::max(latest, tick);
        at = static_cast<size_t>(chunkEnd64);
        ++t;
    }
    (void)fileEnd;
    static const uint8_t kEndData[2] = {0x2F, 0x00};
    // The single end event goes at the latest tick of all tracks and into the last track. The
    // merge takes the higher track last on equal ticks, so this event comes out after all the
    // others. Its data is static because the list keeps only a pointer to it.
    tracks.back().push_back({latest, 0xFF, kEndData, 2});
    return true;
}

Midi::TrackList Midi::MergeTracks(std::vector<TrackList>& tracks) {
    // Smallest tick first; on equal ticks the lower track; file order within a track.
    using Head = std::pair<uint64_t, size_t>;  // (tick, track)
    // The heap holds at most one entry per track, its next unmerged event, and `next` holds that
    // event's index. This is enough because ticks never fall within a track. With ticks 0, 96 in
    // track 0 and 0, 48 in track 1, the order is 0 (track 0), 0 (track 1), 48, 96.
    std::priority_queue<Head, std::vector<Head>, std::greater<Head>> heads;
    std::vector<size_t> next(tracks.size(), 0);
    size_t total = 0;
    for (size_t t = 0; t < tracks.size(); ++t) {
        total += tracks[t].size();
        if (!tracks[t].empty()) heads.push({tracks[t][0].tick, t});
    }
    TrackList merged;
    merged.reserve(total);
    while (!heads.empty()) {
        size_t t = heads.top().second;
        heads.pop();
        merged.push_back(tracks[t][next[t]]);
        if (++next[t] < tracks[t].size()) heads.push({tracks[t][next[t]].tick, t});
    }
    return merged;
}

void Midi::WriteFormat0(const TrackList& merged, uint16_t division, std::vector<uint8_t>& out) {
    static const uint8_t kHead[22] = {'M', 'T', 'h', 'd', 0,   0,   0,   6, 0, 0, 0,
                                      1,   0,   0,   'M', 'T', 'r', 'k', 0, 0, 0, 0};
    // The header declares format 0 with one track. The division at 12 and the track length at 18
    // are placeholders; the length can be filled in only once the events are written.
    out.assign(kHead, kHead + 22);
    out[12] = static_cast<uint8_t>(division >> 8);
    out[13] = static_cast<uint8_t>(division);
    uint64_t previous = 0;
    for (const TrackEvent& e : merged) {
        // `merged` must be sorted by tick, or this unsigned difference would wrap.
        uint64_t delta = e.tick - previous;
        previous = e.tick;
        // A gap wider than one quantity is bridged with empty meta events,
        // which the streaming drops while it keeps their time.
        while (delta > kMaxVlq) {
            // WriteVlq writes nothing for a larger value, which would leave the event without a
            // delta. A gap of 0x10000000 becomes one filler at 0x0FFFFFFF and a remaining delta of
            // 1.
            WriteVlq(out, kMaxVlq);
            out.insert(out.end(), {0xFF, 0x7F, 0x00});
            delta -= kMaxVlq;
        }
        WriteVlq(out, static_cast<uint32_t>(delta));
        out.push_back(e.status);
        out.insert(out.end(), e.data, e.data + e.length);
    }
    uint32_t length = static_cast<uint32_t>(out.size() - 22);
    out[18] = static_cast<uint8_t>(length >> 24);
    out[19] = static_cast<uint8_t>(length >> 16);
    out[20] = static_cast<uint8_t>(length >> 8);
    out[21] = static_cast<uint8_t>(length);
}
