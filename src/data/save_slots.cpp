#include "data/save_slots.h"

#include <memory>

#include "data/progress_record.h"
#include "data/record_lists.h"
#include "foundation/data_file.h"
#include "foundation/data_file_paths.h"
#include "foundation/text_helpers.h"

CheckedVector<SaveSlotSummary> SaveSlots(kSaveSlotCount);

namespace {

bool ValidSlot(int slot) {
    return slot >= 0 && slot < kSaveSlotCount;
}

// The party part of a save: int32 count, then that many units. The roster
// always has 64 slots, so a longer party is a damaged file and a shorter one
// is filled up with empty slots.
bool ReadParty(DataFile& file, CheckedVector<FriendRecord>& party) {
    int32_t count = 0;
    if (!file.ReadCount(count, FriendRecord::kMinStreamBytes)) return false;
    if (count > kPartySize) return false;
    party.resize(static_cast<size_t>(count), ClearedFriendRecord());
    for (FriendRecord& unit : party) {
        if (!unit.Load(file)) return false;
    }
    party.resize(kPartySize, ClearedFriendRecord());
    return true;
}

// Progress and party of one slot file; false when it cannot be opened or
// read whole.
bool ReadSlot(int slot, ProgressRecord& progress, CheckedVector<FriendRecord>& party) {
    std::string path;
    SaveSlotPath(path, slot);
    std::unique_ptr<DataFile> file = OpenDataRead(path);
    if (file == nullptr) return false;
    const bool ok = ReadSaveFile(*file, progress, party);
    CloseDataFile(file);
    return ok;
}

}  // namespace

bool ReadSaveFile(DataFile& file, ProgressRecord& progress, CheckedVector<FriendRecord>& party) {
    return progress.Load(file) && ReadParty(file, party);
}

void SaveSlotSummary::RegisterMembers(int nVersion) {
    ClearMembers();
    RegisterInts(&m_bPresent, 1);
    RegisterInts(&m_nMoney, 1);
    RegisterInts(&m_nScoutPoints, 1);
}

void SaveSlotSummary::Set(const ProgressRecord& progress) {
    m_bPresent = 1;
    m_nMoney = progress.m_nMoney;
    m_nScoutPoints = progress.m_nScoutPoints;
}

void SaveSlotPath(std::string& out, int slot) {
    std::string digits;
    FormatFixedWidth(digits, slot + 1, 2, 1, 0);
    FormatString(out, "%s%s.dat", SaveDataDir, digits.c_str());
}

void ScanSaveSlots(CheckedVector<SaveSlotSummary>& summaries) {
    ProgressRecord progress;
    CheckedVector<FriendRecord> party;
    for (size_t i = 0; i < summaries.size(); ++i) {
        SaveSlotSummary& summary = summaries[i];
        summary.m_bPresent = 0;
        party.clear();
        if (ReadSlot(static_cast<int>(i), progress, party)) summary.Set(progress);
    }
}

bool SaveGame(int slot) {
    if (!ValidSlot(slot)) return false;
    std::string path;
    SaveSlotPath(path, slot);
    std::unique_ptr<DataFile> file = OpenDataWrite(path);
    if (file == nullptr) return false;
    Progress.Save(*file);
    file->WriteInt32(static_cast<int32_t>(PartyRoster.size()));
    for (FriendRecord& unit : PartyRoster) unit.Save(*file);
    if (!CloseDataFile(file)) return false;
    SaveSlots.CheckedVectorAt(slot).Set(Progress);
    return true;
}

int LoadGame(int slot) {
    if (!ValidSlot(slot)) return 0;
    // Read into copies, so that a damaged file changes nothing; members an
    // older file lacks keep the values they had, as with a load in place.
    ProgressRecord progress = Progress;
    CheckedVector<FriendRecord> party = PartyRoster;
    if (!ReadSlot(slot, progress, party)) return 0;
    Progress = progress;
    Progress.m_pStageEntryRef = nullptr;
    PartyRoster = party;
    return 1;
}

void FormatFixedWidth(std::string& out, int value, int digits, int leadingZero, int plusSign) {
    const int64_t magnitude = value < 0 ? -static_cast<int64_t>(value) : value;
    std::string text = std::to_string(magnitude);
    const int n = static_cast<int>(text.size());
    if (digits <= 0 || digits < n) digits = n;
    text.insert(0, static_cast<size_t>(digits - n), '0');
    if (!leadingZero) {
        for (size_t i = 0; i + 1 < text.size() && text[i] == '0'; ++i) text[i] = ' ';
    }
    if (value < 0) {
        text.insert(0, 1, '-');
    } else if (plusSign) {
        text.insert(0, 1, '+');
    }
    out = text;
}
