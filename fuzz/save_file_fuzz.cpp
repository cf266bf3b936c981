/*
 * Reads arbitrary bytes as a save file against the small shared tables, checks the party size and
 * saves the progress and units to memory.
 */
#include <cstddef>
#include <cstdint>
#include <string>

#include "data/progress_record.h"
#include "data/save_slots.h"
#include "foundation/data_file.h"
#include "fuzz_database.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BuildFuzzDatabase();
    ProgressRecord progress;
    CheckedVector<FriendRecord> party;
    std::unique_ptr<DataFile> file =
        OpenDataReadBytes(std::string(reinterpret_cast<const char*>(data), size));
    if (file && ReadSaveFile(*file, progress, party)) {
        if (party.size() != kPartySize) __builtin_trap();
        std::unique_ptr<DataFile> out = OpenDataWriteMemory();
        progress.Save(*out);
        // No party count goes before the units, since this output is never read back.
        for (FriendRecord& unit : party) unit.Save(*out);
    }
    return 0;
}
