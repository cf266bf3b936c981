/*
 * Loads arbitrary bytes into the global CurrentStage, probes cells just outside its edges and
 * saves it to memory.
 */
#include <cstddef>
#include <cstdint>
#include <string>

#include "data/stage_record.h"
#include "foundation/data_file.h"
#include "fuzz_database.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BuildFuzzDatabase();
    std::unique_ptr<DataFile> file =
        OpenDataReadBytes(std::string(reinterpret_cast<const char*>(data), size));
    if (file && CurrentStage.Load(*file)) {
        // A loaded stage is safe to address through the cell operations.
        for (int y = -1; y <= CurrentStage.m_nHeight; ++y) TileAt(CurrentStage.m_nWidth, y);
        std::unique_ptr<DataFile> out = OpenDataWriteMemory();
        CurrentStage.Save(*out);
    }
    // Runs after failed loads too, so that no input starts from the stage the previous one left
    // behind.
    CurrentStage.SetDefaults();
    return 0;
}
