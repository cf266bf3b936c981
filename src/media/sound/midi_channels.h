#pragma once

#include <memory>
#include <string_view>

#include "foundation/checked_vector.h"
#include "media/sound/midi.h"

// The music manager's MIDI players, one entry per channel (null when none).
// At most one player exists: starting one closes every other.
class MidiChannels {
public:
    void Resize(int channels);
    // 1 pauses, 0 stops every player there is.
    void PauseAll(int mode);
    // Closes every player, then makes one from the file for the channel and
    // starts it from the beginning; false for another extension than "mid" or
    // a file that gave no image.
    bool Play(int channel, std::string_view path);
    // Closes and frees every player and empties the entries.
    void Release();
    Midi* Player(int channel);

private:
    CheckedVector<std::unique_ptr<Midi>> m_Players;
};
