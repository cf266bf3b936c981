/*
 * Streams a converted MIDI file to the output through a ring of buffers, looping at its end.
 * Creation loads the image, starts a worker thread, opens the stream and queues the first buffer;
 * playing begins with Restart. The last event of each filled buffer asks for a notice, and the
 * worker answers it by queueing the next buffer or, at the end marker, by starting over. m_Lock
 * guards the state, position and buffers shared with the worker; methods ending in Locked expect
 * it held.
 */
#include "media/sound/midi.h"

#include <cstdio>
#include <cstring>

#include "foundation/report_log.h"
#include "foundation/sjis_literal.h"
#include "platform/clock.h"
#include "platform/game_path.h"

namespace {

constexpr uint32_t kWmApp = 0x8000;
// The end-of-track bytes FF 2F 00 read as a little-endian number.
constexpr uint32_t kEndMarkerWord = 0x002FFF;

void PutLe32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}
uint32_t Le32(const uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace

Midi::Midi(std::string_view path) : m_strFileName(path) {
    Create(path);
    // Without an image nothing is opened, and the restart and stop methods return at once.
    if (m_pImage) Open();
}

Midi::~Midi() {
    Close();
}

void Midi::Create(std::string_view path) {
    m_strFileName = std::string(path);
    std::FILE* file = platform::OpenGameFile(path, "rb");
    std::string bytes;
    bool ok = file != nullptr;
    if (ok) {
        char chunk[65536];
        size_t got;
        while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
            // Tested before appending, so the string never grows past the limit. A file that is
            // too long ends with the same report as one that cannot be opened.
            if (bytes.size() + got > kMaxFileBytes) {
                ok = false;
                break;
            }
            bytes.append(chunk, got);
        }
        // Must be asked before fclose: fread returns 0 for an error as well as at the end, and
        // half a file must not be converted.
        if (std::ferror(file)) ok = false;
        std::fclose(file);
    }
    if (!ok) {
        ReportPrintfAndLog(SjisLiteral("Midi %s Create ファイルが開けません").c_str(),
                           m_strFileName.c_str());
        m_pImage.reset();
        return;
    }
    m_pImage = Init(bytes);
}

void Midi::LogResult(const char* what, uint32_t result) {
    if (result == platform::kMidiOk) return;
    ReportPrintfAndLog("Midi %s %s %s", m_strFileName.c_str(), what,
                       platform::MidiErrorText(result).c_str());
}

// The image must exist. Callers test it or the stream first, and the stream is opened only with an
// image.
uint32_t Midi::EndOfEvents() const {
    return static_cast<uint32_t>(m_pImage->size());
}

void Midi::Open() {
    std::unique_lock lock(m_Lock);
    m_nCurrentBuffer = 0;
    for (int i = 0; i < kBufferCount; ++i) {
        m_Blocks[i].assign(kBufferSize, 0);
        m_Headers[i].data = m_Blocks[i].data();
        m_Headers[i].bufferLength = kBufferSize;
        m_Headers[i].user = static_cast<uintptr_t>(i);
    }
    m_bThreadStarted = m_Thread.Start([this] { ThreadProc(); });
    if (m_bThreadStarted) {
        // Its queue exists once a post succeeds.
        while (!platform::PostThreadMessage(m_Thread.Id(), {kWmApp, 0, 0})) platform::Sleep(1);
    }
    // The worker's id goes to the stream so that notices reach its queue, which is why the thread
    // is started and its queue awaited first.
    uint32_t result = platform::MidiStream::Open(m_hStream, m_Thread.Id());
    LogResult("Open", result);
    if (m_hStream) {
        // Bytes 12 and 13 hold the division, high byte first, as in a MIDI file header: 01 E0 is
        // 480.
        uint32_t division = (*m_pImage)[12] << 8 | (*m_pImage)[13];
        LogResult("Property", m_hStream->SetTimeDivision(division));
    }
    m_nPosition = kFirstEvent;
    m_nState = 0;
    m_nCarryDelta = 0;
    QueueBuffer();
}

void Midi::QueueBuffer() {
    if (!m_hStream || m_nPosition >= EndOfEvents()) return;
    platform::MidiHeader& header = m_Headers[m_nCurrentBuffer];
    // The ring is full when its next buffer is still queued; refilling it would overwrite events
    // not yet played.
    if (header.flags & platform::MHDR_INQUEUE) return;
    const uint8_t* image = m_pImage->data();
    m_nPosition += FillBuffer(image + m_nPosition, image + EndOfEvents(), header);
    LogResult("Prepare", m_hStream->Prepare(header));
    LogResult("Out", m_hStream->Out(header));
    m_nCurrentBuffer = (m_nCurrentBuffer + 1) % kBufferCount;
}

// Rewrites image events, each a variable-length delta and its bytes, as stream records of 12
// bytes: delta, a zero word, and the event word. Long messages add their data after the record.
// Filling stops at the first event that does not fit, and the return value is the number of image
// bytes used, so the next call starts at that event.
uint32_t Midi::FillBuffer(const uint8_t* source, const uint8_t* end, platform::MidiHeader& header) {
    uint8_t* out = header.data;
    const uint32_t capacity = header.bufferLength;
    std::memset(out, 0, capacity);
    const uint8_t* p = source;
    uint32_t used = 0;
    // Offset of the last record written, or -1 while the buffer is empty; the notice flag goes on
    // that record.
    int64_t lastEvent = -1;
    auto put = [&](uint32_t delta, uint32_t word) {
        PutLe32(out + used, delta);
        PutLe32(out + used + 4, 0);
        PutLe32(out + used + 8, word);
        lastEvent = used;
        used += 12;
    };
    bool ended = false;
    while (p < end && !ended) {
        uint32_t delta;
        int n = ReadVlq(p, end, delta);
        if (n == 0 || p + n >= end) {
            p = end;  // the image is cut: nothing more to stream
            break;
        }
        // A carried delta too wide for one event goes out in empty events first.
        if (m_nCarryDelta > UINT32_MAX - delta) {
            // For a carried 0xFFFFFFFF and a delta of 10, an empty event takes the carried part
            // and the same image event is read again with nothing carried. p does not move here.
            if (capacity - used < 12) break;
            uint32_t part =
                m_nCarryDelta > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(m_nCarryDelta);
            put(part, static_cast<uint32_t>(platform::MEVT_NOP) << 24);
            m_nCarryDelta -= part;
            continue;
        }
        const uint8_t* e = p + n;
        const uint8_t status = e[0];
        // The time of skipped events is added to the next one written: a skipped delta of 10
        // before a note at 5 gives 15. The test above keeps the sum within 32 bits.
        const uint32_t fullDelta = static_cast<uint32_t>(m_nCarryDelta + delta);
        size_t size;  // image bytes of the event after its delta
        if (status < 0xF0) {
            // Statuses C0 to DF carry one data byte, the rest below F0 two.
            bool oneByte = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0;
            size = oneByte ? 2 : 3;
            if (static_cast<size_t>(end - e) < size) {
                p = end;
                break;
            }
            // p and the carried delta stay as they are, so the next buffer begins with this event
            // and its full time.
            if (capacity - used < 12) break;
            // The bytes 90 3C 40 become 0x403C90, status lowest.
            uint32_t word = status | e[1] << 8 | (oneByte ? 0 : e[2] << 16);
            put(fullDelta, word);
            m_nCarryDelta = 0;
        } else if (status == 0xF0 || status == 0xF7) {
            uint32_t count;
            int m = ReadVlq(e + 1, end, count);
            // The sum is made in 64 bits, so a huge length from the file cannot wrap round and
            // pass the test.
            if (m == 0 || static_cast<uint64_t>(end - e) < 1 + static_cast<uint64_t>(m) + count) {
                p = end;
                break;
            }
            size = 1 + m + count;
            uint64_t total = 1 + static_cast<uint64_t>(count);
            // The status byte counts as data: 5 bytes after it make 6, padded to 8, and the record
            // takes 20 bytes in all. The length must also fit the low 24 bits of the event word.
            uint64_t padded = (total + 3) / 4 * 4;
            if (12 + padded > capacity || total > 0xFFFFFF) {
                // Never fits a buffer: skipped, its time kept.
                m_nCarryDelta += delta;
            } else {
                if (capacity - used < 12 + padded) break;
                put(fullDelta, static_cast<uint32_t>(platform::MEVT_LONGMSG) << 24 |
                                   static_cast<uint32_t>(total));
                out[used] = status;
                std::memcpy(out + used + 1, e + 1 + m, count);
                used += static_cast<uint32_t>(padded);
                m_nCarryDelta = 0;
            }
        } else if (status == 0xFF) {
            uint32_t count;
            int m = static_cast<size_t>(end - e) >= 2 ? ReadVlq(e + 2, end, count) : 0;
            if (m == 0 || static_cast<uint64_t>(end - e) < 2 + static_cast<uint64_t>(m) + count) {
                p = end;
                break;
            }
            size = 2 + m + count;
            uint8_t type = e[1];
            if (type == 0x51 && count == 3) {
                if (capacity - used < 12) break;
                const uint8_t* t = e + 2 + m;
                // The three bytes are microseconds per quarter note, high byte first: 07 A1 20 is
                // 500000, or 120 beats a minute.
                put(fullDelta, static_cast<uint32_t>(platform::MEVT_TEMPO) << 24 | t[0] << 16 |
                                   t[1] << 8 | t[2]);
                m_nCarryDelta = 0;
            } else if (type == 0x2F) {
                if (capacity - used < 12) break;
                // The marker goes into the stream as an event of its own, so its notice comes when
                // playback reaches the end, not when the buffer is filled.
                put(fullDelta, platform::MEVT_F_CALLBACK | kEndMarkerWord);
                m_nCarryDelta = 0;
                ended = true;
            } else {
                // Other meta events make no sound; they are dropped, but their time still counts.
                m_nCarryDelta += delta;
            }
        } else {
            size = 1;  // not written by the conversion; skipped with its time
            m_nCarryDelta += delta;
        }
        p = e + size;
    }
    if (lastEvent >= 0) {
        uint8_t* word = out + lastEvent + 8;
        // This notice is what brings the next refill. Without it the music would end with the
        // buffers already queued.
        PutLe32(word, Le32(word) | platform::MEVT_F_CALLBACK);
    }
    header.bytesRecorded = used;
    header.flags = 0;
    header.offset = 0;
    return static_cast<uint32_t>(p - source);
}

void Midi::RestartLocked() {
    if (!m_pImage || m_nState == 1) return;
    if (m_hStream) LogResult("Restart", m_hStream->Restart());
    int before = m_nState;
    m_nState = 1;
    // From a stop, one buffer is already queued, and this adds a second so that one can play while
    // the other is refilled. After a pause the queued buffers are still in place.
    if (before != 2 && m_nPosition < EndOfEvents()) QueueBuffer();
}

void Midi::Restart() {
    std::lock_guard lock(m_Lock);
    RestartLocked();
}

// Mode 1 pauses, and only while playing. Other modes stop, rewind and queue the opening buffer
// again, ready for the next restart.
void Midi::PauseOrStopLocked(int mode) {
    if (!m_pImage) return;
    if (mode == 1) {
        if (m_nState != 1) return;
        if (m_hStream) LogResult("Pause", m_hStream->Pause());
        m_nState = 2;
        return;
    }
    if (m_hStream) LogResult("Stop", m_hStream->Stop());
    m_nState = 0;
    m_nPosition = kFirstEvent;
    // The carried time belongs to the old position and would delay the first event after the
    // rewind.
    m_nCarryDelta = 0;
    QueueBuffer();
}

void Midi::PauseOrStop(int mode) {
    std::lock_guard lock(m_Lock);
    PauseOrStopLocked(mode);
}

int Midi::State() const {
    std::lock_guard lock(m_Lock);
    return m_nState;
}

uint32_t Midi::Position() const {
    std::lock_guard lock(m_Lock);
    return m_nPosition;
}

void Midi::ThreadProc() {
    platform::EnsureMessageQueue();
    platform::Message msg;
    // The quit message posted by Close ends this loop.
    while (platform::GetMessage(msg)) {
        if (msg.message != platform::MM_MOM_POSITIONCB) continue;
        std::lock_guard lock(m_Lock);
        // A notice from before a stop or reset is stale.
        if (!m_hStream || msg.wParam != m_hStream->Epoch()) continue;
        auto* header = reinterpret_cast<platform::MidiHeader*>(msg.lParam);
        uint32_t offset = header->offset;
        // The whole 12-byte record must lie inside the buffer before its event word is read.
        if (offset + 12 > header->bufferLength) continue;
        uint32_t word = Le32(header->data + offset + 8);
        // The top byte holds the event type and the notice flag, so it is masked off before
        // comparing.
        if ((word & 0xFFFFFF) == kEndMarkerWord) {
            // Loop from the beginning, but only while still playing.
            if (m_nState == 1) {
                // Stopping sets the state to 0; RestartLocked would otherwise return at once
                // because it is still 1.
                PauseOrStopLocked(0);
                RestartLocked();
            }
        } else if (m_nPosition < EndOfEvents()) {
            QueueBuffer();
        }
    }
}

void Midi::Close() {
    // The thread ends first, so nothing refills or loops while the stream goes.
    if (m_bThreadStarted) {
        platform::PostThreadMessage(m_Thread.Id(), {platform::WM_QUIT, 0, 0});
        // m_Lock is taken only after the join. The worker may be waiting for it, and holding it
        // here would leave both threads stuck.
        m_Thread.Join();
        m_bThreadStarted = false;
    }
    std::lock_guard lock(m_Lock);
    if (m_hStream) {
        // The reset takes the buffers back from the queue. Only then can the headers be unprepared
        // and the blocks behind them freed.
        LogResult("Reset", m_hStream->Reset());
        for (auto& header : m_Headers) LogResult("Unprepare", m_hStream->Unprepare(header));
        m_hStream.reset();
    }
    for (auto& block : m_Blocks) {
        block.clear();
        block.shrink_to_fit();
    }
    for (auto& header : m_Headers) {
        header.data = nullptr;
        header.bufferLength = 0;
        header.bytesRecorded = 0;
        header.flags = 0;
    }
    // With no image left, later restart and stop calls do nothing, and a second Close finds
    // neither thread nor stream.
    m_pImage.reset();
    m_nState = 0;
}
