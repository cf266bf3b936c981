// Bytes as System.dat and as each table file in turn, read through the
// in-memory record file, so every loader meets every malformed input.
#include "data/database_tables.h"
#include "data/system_record.h"
#include "foundation/data_file.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    ResetDatabase();
    auto read = [&bytes](auto reader) {
        std::unique_ptr<DataFile> file = OpenDataReadBytes(bytes);
        if (file != nullptr) reader(*file);
    };
    read([](DataFile& file) { SystemData.Load(file); });
    // Tables read against a valid system record and valid earlier tables.
    ResetDatabase();
    LandTable.resize(1);
    SkillTable.resize(2);
    ItemTable.resize(3);
    ClassTable.resize(2);
    AssignTableIds();
    read(ReadLandTable);
    read(ReadSkillTable);
    read(ReadItemTable);
    read(ReadClassTable);
    read(ReadFriendTable);
    // A loaded ally is saved again (the repairs must leave it consistent).
    if (!FriendTable.empty()) {
        std::unique_ptr<DataFile> out = OpenDataWriteMemory();
        FriendTable[0].Save(*out);
    }
    return 0;
}
