/*
 * Keeps one slot per channel and starts MIDI files on them. Play empties the slots before it looks
 * at the path, so a refused extension still ends the music that was running. Resize must come
 * first, since it makes the slots.
 */
#include "media/sound/midi_channels.h"

#include <string>

#include "foundation/text_helpers.h"

void MidiChannels::Resize(int channels) {
    Release();
    m_Players.resize(static_cast<size_t>(channels < 0 ? 0 : channels));
}

void MidiChannels::PauseAll(int mode) {
    for (auto& player : m_Players)
        if (player) player->PauseOrStop(mode);
}

bool MidiChannels::Play(int channel, std::string_view path) {
    PauseAll(1);
    for (auto& player : m_Players) player.reset();
    std::string ext;
    if (!GetExtension(ext, path) || ext != "mid") return false;
    auto& slot = m_Players.CheckedVectorAt(channel);
    slot = std::make_unique<Midi>(path);
    // A player without an image stays in its slot, so Player can return one that was never
    // started.
    if (!slot->HasImage()) return false;
    slot->Restart();
    return true;
}

void MidiChannels::Release() {
    for (auto& player : m_Players) player.reset();
    m_Players.clear();
}

Midi* MidiChannels::Player(int channel) {
    if (channel < 0 || static_cast<size_t>(channel) >= m_Players.size()) return nullptr;
    return m_Players[static_cast<size_t>(channel)].get();
}
