#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/midi_stream.h"
#include "platform/thread.h"

// The variable-length quantity of MIDI files: 7 bits a byte, at most 4 bytes.
// WriteVlq appends and returns the bytes written (0, nothing written, above
// 0x0FFFFFFF). ReadVlq reads from [in, end) and returns the bytes read, 0 on a
// fifth byte or when the quantity runs past `end`.
int WriteVlq(std::vector<uint8_t>& out, uint32_t value);
int ReadVlq(const uint8_t* in, const uint8_t* end, uint32_t& value);

// One Standard MIDI File played in an endless loop: converted into a
// single-track image with every status written, and streamed two buffers at a
// time, refilled by a callback thread of its own.
class Midi {
public:
    static constexpr int kBufferCount = 2;
    static constexpr int kBufferSize = 24000;
    static constexpr uint32_t kFirstEvent = 22;
    // A file larger than this is not read.
    static constexpr size_t kMaxFileBytes = 16u << 20;

    explicit Midi(std::string_view path);
    ~Midi();
    Midi(const Midi&) = delete;
    Midi& operator=(const Midi&) = delete;

    void Create(std::string_view path);
    // The format-0 image of a file's bytes; null (and a log line) when refused.
    std::unique_ptr<std::vector<uint8_t>> Init(std::string_view bytes);
    void Open();
    void Restart();
    // 1 pauses, 0 stops and rewinds.
    void PauseOrStop(int mode);
    void Close();

    bool HasImage() const { return m_pImage != nullptr; }
    const std::vector<uint8_t>* Image() const { return m_pImage.get(); }
    int State() const;
    uint32_t Position() const;

    // Fills a stream buffer from the image at `source`; the image bytes consumed.
    uint32_t FillBuffer(const uint8_t* source, const uint8_t* end, platform::MidiHeader& header);

private:
    struct TrackEvent {
        uint64_t tick;
        uint8_t status;
        const uint8_t* data;
        uint32_t length;
    };
    using TrackList = std::vector<TrackEvent>;

    bool ParseTracks(const uint8_t* bytes, size_t size, std::vector<TrackList>& tracks);
    static TrackList MergeTracks(std::vector<TrackList>& tracks);
    static void WriteFormat0(const TrackList& merged, uint16_t division, std::vector<uint8_t>& out);
    std::unique_ptr<std::vector<uint8_t>> Convert(const uint8_t* bytes, size_t size);

    void QueueBuffer();
    void RestartLocked();
    void PauseOrStopLocked(int mode);
    void ThreadProc();
    void LogResult(const char* what, uint32_t result);
    uint32_t EndOfEvents() const;

    std::unique_ptr<std::vector<uint8_t>> m_pImage;
    std::string m_strFileName;
    int m_nCurrentBuffer = 0;
    std::unique_ptr<platform::MidiStream> m_hStream;
    platform::MidiHeader m_Headers[kBufferCount];
    std::vector<uint8_t> m_Blocks[kBufferCount];
    uint32_t m_nPosition = kFirstEvent;
    int m_nState = 0;
    // Delta ticks of dropped meta and oversized events, added to the next event streamed.
    uint64_t m_nCarryDelta = 0;
    platform::Thread m_Thread;
    bool m_bThreadStarted = false;
    mutable std::mutex m_Lock;
};
