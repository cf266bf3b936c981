/*
 * Loads arbitrary bytes as one map event against the small shared tables. An event that loads is
 * also saved to memory, so the writer meets whatever values the loader accepted.
 */
#include <cstddef>
#include <cstdint>
#include <string>

#include "data/event_records.h"
#include "foundation/data_file.h"
#include "fuzz_database.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BuildFuzzDatabase();
    MapEvent event;
    std::unique_ptr<DataFile> file =
        OpenDataReadBytes(std::string(reinterpret_cast<const char*>(data), size));
    if (file && event.Load(*file)) {
        std::unique_ptr<DataFile> out = OpenDataWriteMemory();
        event.Save(*out);
    }
    return 0;
}
