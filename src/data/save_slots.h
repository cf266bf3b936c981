#pragma once

#include <cstdint>
#include <string>

#include "foundation/checked_vector.h"
#include "foundation/serial_record.h"

class DataFile;
class FriendRecord;
class ProgressRecord;
struct SD;

// What the save lists show of one slot.
class SaveSlotSummary : public SerialRecord {
public:
    void RegisterMembers(int nVersion) override;
    void Set(const ProgressRecord& progress);
    // "%dS %dP" (money, scout points) with font 0 when present.
    void Draw(SD* target, int x, int y) const;

    int32_t m_bPresent = 0;
    int32_t m_nMoney = 0;
    int32_t m_nScoutPoints = 0;
};

// The 99 summaries, all not present until scanned.
extern CheckedVector<SaveSlotSummary> SaveSlots;

// "user_data\SaveDataNN.dat" with NN = slot + 1 in two digits.
void SaveSlotPath(std::string& out, int slot);
// Refreshes every summary of the list from its slot file; a file that cannot
// be read whole (progress and party) is not present.
void ScanSaveSlots(CheckedVector<SaveSlotSummary>& summaries);
// Writes the slot from Progress and PartyRoster through a temporary file that
// replaces the old one only when everything was written; then refreshes the
// slot's summary. False, the old file and the summary unchanged, on failure.
bool SaveGame(int slot);
// Reads the slot into Progress and PartyRoster; 1, or 0 when the file cannot
// be opened or read whole, and then neither is changed.
int LoadGame(int slot);

// The save file's payload from an open file (head read): the progress
// record, then the party, which always ends with exactly 64 slots.
bool ReadSaveFile(DataFile& file, ProgressRecord& progress, CheckedVector<FriendRecord>& party);

// The number as text with at least `digits` digits (never cut), leading zeros
// or blanks, and a "-" or (when plusSign is set) "+" in front.
void FormatFixedWidth(std::string& out, int value, int digits, int leadingZero, int plusSign);
