/*
 * Plays background music by slot, each slot having an Ogg name, a MIDI name and a kind: 0 tries
 * Ogg and then MIDI, 1 is Ogg alone, 2 is MIDI alone. Play silences the other player and notes per
 * channel which one started (1 Ogg, 2 MIDI, 0 none), and Resume goes by that note. Init comes
 * first; until it succeeds, playing and file changes do nothing.
 */
#include "media/sound/bgm_manager.h"

#include "foundation/error_log.h"
#include "foundation/sjis_literal.h"
#include "foundation/text_helpers.h"

namespace {
const char* const kOggNames[4] = {"bgm\\Title.ogg", "bgm\\WorldMap.ogg", "bgm\\Stage.ogg",
                                  "bgm\\Battle.ogg"};
const char* const kMidiNames[4] = {"bgm\\Title.mid", "bgm\\WorldMap.mid", "bgm\\Stage.mid",
                                   "bgm\\Battle.mid"};
}  // namespace

CheckedVector<std::string> BgmOggNames(kOggNames, kOggNames + 4);
CheckedVector<std::string> BgmMidiNames(kMidiNames, kMidiNames + 4);
BgmManager Bgm;

void ResetBgmNameTables() {
    // The vectors are refilled in place, so the pointers BgmManager::Init took to them stay valid.
    // The slots' kinds are not touched.
    BgmOggNames.assign(kOggNames, kOggNames + 4);
    BgmMidiNames.assign(kMidiNames, kMidiNames + 4);
}

BgmManager::~BgmManager() {
    Release();
}

int BgmManager::Init(int channels, CheckedVector<std::string>* oggNames,
                     CheckedVector<std::string>* midiNames, int slots) {
    if (!m_Vox.Init()) {
        ErrorLog(SjisLiteral("m_Vox.Init失敗！"));
        return 0;
    }
    m_nInit = 1;
    SetChannels(channels);
    m_pOggNames = oggNames;
    m_pMidiNames = midiNames;
    // Kind 0 everywhere lets each slot try both files until SetFile fixes one.
    m_Kinds.assign(static_cast<size_t>(slots < 0 ? 0 : slots), 0);
    m_nCurrentSlot = -1;
    return 1;
}

// The MIDI channels, the Ogg players and m_Playing share one size, so a channel number fits all
// three. The notes are zeroed, leaving Resume nothing to resume.
void BgmManager::SetChannels(int n) {
    if (n < 0) n = 0;
    m_MidiChannels.Resize(n);
    m_Vox.CreatePlayers(n);
    m_Playing.assign(static_cast<size_t>(n), 0);
}

// A known extension replaces one name and fixes the kind; the other name stays. An unknown one
// goes into both names with kind 0, and a path without an extension empties the slot; both return
// 0. The current slot is unchanged, so hearing a new file in it takes a Play with force.
int BgmManager::SetFile(int slot, std::string_view path) {
    if (!m_nInit) return 0;
    std::string& midi = m_pMidiNames->CheckedVectorAt(slot);
    std::string& ogg = m_pOggNames->CheckedVectorAt(slot);
    int& kind = m_Kinds.CheckedVectorAt(slot);
    std::string ext;
    if (!GetExtension(ext, path)) {
        midi.clear();
        ogg.clear();
        kind = 0;
        return 0;
    }
    if (ext == "mid") {
        midi = std::string(path);
        kind = 2;
        return 1;
    }
    if (ext == "ogg") {
        ogg = std::string(path);
        kind = 1;
        return 1;
    }
    midi = std::string(path);
    ogg = std::string(path);
    kind = 0;
    return 0;
}

int BgmManager::Play(int channel, int slot, int pauseMidi, int force) {
    if (!m_nInit) return 1;
    if (slot == m_nCurrentSlot && force == 0) return 1;
    m_nCurrentSlot = slot;
    int kind = m_Kinds.CheckedVectorAt(slot);
    const std::string ogg = m_pOggNames->CheckedVectorAt(slot);
    const std::string midi = m_pMidiNames->CheckedVectorAt(slot);
    if (kind == 0 || kind == 1) {
        // When this fails, kind 0 goes on to MIDI below, while kind 1 falls through to the silent
        // ending.
        if (m_Vox.Play(channel, ogg, VoxPlayer::kEndless)) {
            m_Playing.CheckedVectorAt(channel) = 1;
            m_MidiChannels.PauseAll(kind == 0 ? pauseMidi : 0);
            return 1;
        }
    }
    if (kind == 0 || kind == 2) {
        if (m_MidiChannels.Play(channel, midi)) {
            m_Playing.CheckedVectorAt(channel) = 2;
            m_Vox.Stop();
            return 1;
        }
    }
    m_Playing.CheckedVectorAt(channel) = 0;
    // Forgetting the slot lets the next Play of it try again instead of returning early.
    m_nCurrentSlot = -1;
    m_Vox.Stop();
    m_MidiChannels.PauseAll(0);
    return 0;
}

void BgmManager::Resume(int channel, int slot, int mode, int midiMode) {
    if (!m_nInit) return;
    int playing = m_Playing.CheckedVectorAt(channel);
    if (playing == 2) {
        m_nCurrentSlot = slot;
        // MIDI is started again by file name, while the Ogg branch resumes its player.
        m_MidiChannels.Play(channel, m_pMidiNames->CheckedVectorAt(slot));
        m_Vox.Stop();
    } else if (playing == 1) {
        m_nCurrentSlot = slot;
        m_Vox.Resume(channel, mode, VoxPlayer::kEndless);
        m_MidiChannels.PauseAll(0);
    } else {
        m_nCurrentSlot = -1;
        m_Vox.Stop();
        m_MidiChannels.PauseAll(midiMode);
    }
}

// The current slot and the channel notes are kept, so Resume can still bring the music back.
void BgmManager::Stop() {
    if (!m_nInit) return;
    m_MidiChannels.PauseAll(0);
    m_Vox.Stop();
}

// There is no m_nInit test, so the destructor can call this before Init or after an earlier
// Release.
void BgmManager::Release() {
    m_Vox.Release();
    m_MidiChannels.Release();
    m_Playing.clear();
    m_nInit = 0;
    m_nCurrentSlot = -1;
}
