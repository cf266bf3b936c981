#pragma once

#include <string>
#include <string_view>

#include "foundation/checked_vector.h"
#include "media/sound/midi_channels.h"
#include "media/sound/vox_player.h"

// The music slots' file names (0 title, 1 world map and camp, 2 stage,
// 3 battle), game paths that BgmManager::SetFile overwrites.
extern CheckedVector<std::string> BgmOggNames;
extern CheckedVector<std::string> BgmMidiNames;
// Back to "bgm\Title.ogg" ... and "bgm\Title.mid" ...
void ResetBgmNameTables();

// Background music: four slots on two channels (0 field, 1 battle), each slot
// Ogg first and then MIDI unless its kind is fixed. Window thread only, but
// for SetFile.
class BgmManager {
public:
    ~BgmManager();

    int Init(int channels, CheckedVector<std::string>* oggNames,
             CheckedVector<std::string>* midiNames, int slots);
    void SetChannels(int n);
    int SetFile(int slot, std::string_view path);
    int Play(int channel, int slot, int pauseMidi, int force);
    void Resume(int channel, int slot, int mode, int midiMode);
    void Stop();
    void Release();

    bool IsInitialised() const { return m_nInit != 0; }
    int CurrentSlot() const { return m_nCurrentSlot; }
    int Kind(int slot) { return m_Kinds.CheckedVectorAt(slot); }
    int Playing(int channel) { return m_Playing.CheckedVectorAt(channel); }
    VoxPlayer& Vox() { return m_Vox; }
    MidiChannels& Midis() { return m_MidiChannels; }

private:
    int m_nInit = 0;
    VoxPlayer m_Vox;
    CheckedVector<std::string>* m_pOggNames = nullptr;
    MidiChannels m_MidiChannels;
    CheckedVector<std::string>* m_pMidiNames = nullptr;
    int m_nCurrentSlot = -1;
    CheckedVector<int> m_Kinds;
    CheckedVector<int> m_Playing;
};

extern BgmManager Bgm;
