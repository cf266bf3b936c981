#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// One track of a Standard MIDI File, built from events at absolute ticks.
class MidiTrack {
public:
    void Name(const std::string& name);
    void Tempo(uint32_t tick, uint32_t microsecondsPerQuarter);
    void TimeSignature(uint32_t tick, int numerator, int denominatorPower);
    void Program(uint32_t tick, int channel, int program);
    void Controller(uint32_t tick, int channel, int controller, int value);
    // A note from tick to tick + length (the note-off comes before any note-on at that tick).
    void Note(uint32_t tick, uint32_t length, int channel, int key, int velocity);
    // The end-of-track event; every track of a looping tune ends at the same tick.
    void End(uint32_t tick) { m_endTick = tick; }

    // The chunk "MTrk" with its events; running status is used between channel messages.
    std::string Chunk() const;

private:
    struct Event {
        uint32_t tick;
        int order;  // note-offs first, then everything else, in insertion order
        int serial;
        std::string bytes;  // status and data
    };
    void Add(uint32_t tick, int order, std::string bytes);

    std::vector<Event> m_events;
    uint32_t m_endTick = 0;
};

// A format 1 file: the first track holds the tempo map, the others the parts.
bool WriteMidiFile(const std::filesystem::path& path, int division,
                   const std::vector<MidiTrack>& tracks);

// Variable-length quantity as the file format stores delta times.
void AppendVlq(std::string& out, uint32_t value);
