/*
 * Turns events placed at absolute ticks into the bytes of a format 1 Standard MIDI File. The
 * MidiTrack methods only queue events, so calls may come in any tick order; Chunk sorts a copy,
 * turns ticks into deltas and puts the length in front. WriteMidiFile joins the header and the
 * finished chunks in memory and writes them in one go.
 */
#include "midi_writer.h"

#include <algorithm>
#include <fstream>

namespace {

void Put32Be(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out.push_back(static_cast<char>(v & 0xFF));
    return out;
}

}  // namespace

// Seven-bit groups are collected lowest first and written highest first, with the top bit set on
// all but the last byte. 480 splits into 0x60 and 0x03 and is written as 0x83 0x60. Zero still
// gives one byte, and five groups hold any 32-bit value.
void AppendVlq(std::string& out, uint32_t value) {
    char groups[5];
    int n = 0;
    do {
        groups[n++] = static_cast<char>(value & 0x7F);
        value >>= 7;
    } while (value != 0 && n < 5);
    while (n > 0) {
        --n;
        out.push_back(static_cast<char>(groups[n] | (n > 0 ? 0x80 : 0)));
    }
}

void MidiTrack::Add(uint32_t tick, int order, std::string bytes) {
    m_events.push_back({tick, order, static_cast<int>(m_events.size()), std::move(bytes)});
}

void MidiTrack::Name(const std::string& name) {
    std::string bytes = Bytes({0xFF, 0x03});
    AppendVlq(bytes, static_cast<uint32_t>(name.size()));
    Add(0, 1, bytes + name);
}

// Bytes keeps the low eight bits of each value, so the shifts alone pick the three bytes: 500000
// is 0x07A120 and gives 07 A1 20. The value must fit in 24 bits.
void MidiTrack::Tempo(uint32_t tick, uint32_t us) {
    Add(tick, 1,
        Bytes({0xFF, 0x51, 0x03, static_cast<int>(us >> 16), static_cast<int>(us >> 8),
               static_cast<int>(us)}));
}

void MidiTrack::TimeSignature(uint32_t tick, int numerator, int denominatorPower) {
    Add(tick, 1, Bytes({0xFF, 0x58, 0x04, numerator, denominatorPower, 24, 8}));
}

void MidiTrack::Program(uint32_t tick, int channel, int program) {
    Add(tick, 1, Bytes({0xC0 | channel, program}));
}

void MidiTrack::Controller(uint32_t tick, int channel, int controller, int value) {
    Add(tick, 1, Bytes({0xB0 | channel, controller, value}));
}

// Order 0 puts the note-off ahead of note-ons at the same tick, so a repeated key is not silenced
// by the end of the note before it. The length must be above zero, or the note-off would sort
// before its own note-on.
void MidiTrack::Note(uint32_t tick, uint32_t length, int channel, int key, int velocity) {
    Add(tick, 1, Bytes({0x90 | channel, key, velocity}));
    // A note-on of velocity 0 is the note-off; it keeps the running status of the note-ons.
    Add(tick + length, 0, Bytes({0x90 | channel, key, 0}));
}

std::string MidiTrack::Chunk() const {
    std::vector<Event> events = m_events;
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        if (a.tick != b.tick) return a.tick < b.tick;
        if (a.order != b.order) return a.order < b.order;
        return a.serial < b.serial;
    });
    std::string body;
    uint32_t last = 0;
    int running = 0;
    for (const Event& e : events) {
        AppendVlq(body, e.tick - last);
        last = e.tick;
        const int status = static_cast<uint8_t>(e.bytes[0]);
        // A channel message with the same status as the one before drops its status byte. Meta
        // events are written whole and reset the running status, so the next channel message
        // carries its status again.
        if (status < 0xF0 && status == running) {
            body.append(e.bytes, 1);
        } else {
            body += e.bytes;
            running = status < 0xF0 ? status : 0;
        }
    }
    // The maximum keeps the unsigned delta from wrapping when the last event lies beyond the end
    // tick.
    AppendVlq(body, std::max(m_endTick, last) - last);
    body += Bytes({0xFF, 0x2F, 0x00});
    std::string chunk = "MTrk";
    Put32Be(chunk, static_cast<uint32_t>(body.size()));
    return chunk + body;
}

bool WriteMidiFile(const std::filesystem::path& path, int division,
                   const std::vector<MidiTrack>& tracks) {
    std::string out = "MThd";
    Put32Be(out, 6);
    out += Bytes({0, 1, static_cast<int>(tracks.size() >> 8), static_cast<int>(tracks.size()),
                  division >> 8, division});
    for (const MidiTrack& track : tracks) out += track.Chunk();
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(file);
}
