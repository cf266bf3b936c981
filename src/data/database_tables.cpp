/*
 * Owns the global database tables and fills them from their files. LoadTableFile opens and closes
 * a file and reports a failure, while the Read functions handle the contents through ReadTable, so
 * they also work on a file that is already open. SystemData must be loaded before the tables,
 * because class records size their lists from it.
 */
#include "data/database_tables.h"

#include "data/load_failure.h"
#include "data/load_vector.h"
#include "data/system_record.h"
#include "foundation/data_file_paths.h"

#include <memory>

CheckedVector<LandRecord> LandTable;
CheckedVector<SkillRecord> SkillTable;
CheckedVector<ItemRecord> ItemTable;
CheckedVector<ClassRecord> ClassTable;
CheckedVector<FriendRecord> FriendTable;

namespace {

// Positions overwrite whatever ids the file stored, so an id can be used directly as an index into
// its table.
template <class T>
void SetIds(CheckedVector<T>& table) {
    for (size_t i = 0; i < table.size(); ++i) table[i].m_nId = static_cast<int32_t>(i);
}

// Every table needs its entry 0 (the "none" entry, or the ordinary first
// terrain), so a table without records is refused like a malformed one.
template <class T>
bool ReadTable(DataFile& file, CheckedVector<T>& table, size_t minRecordBytes) {
    // Records go straight into the global table, so a failed read can leave it partly filled.
    if (!LoadVector(file, table, minRecordBytes)) return false;
    for (T& record : table) record.StripCR();
    SetIds(table);
    return !table.empty();
}

template <class Reader>
bool LoadTableFile(DataFileId id, Reader reader) {
    const char* path = DataFilePaths[id];
    std::unique_ptr<DataFile> file = OpenDataRead(path);
    // The null test comes first, so the reader runs only on a file that was opened.
    bool ok = file != nullptr && reader(*file);
    // Closes the file even when the reader refused its contents, and before the failure is
    // reported.
    if (file != nullptr) CloseDataFile(file);
    if (!ok) ReportLoadFailure(path);
    return ok;
}

}  // namespace

bool ReadLandTable(DataFile& file) {
    return ReadTable(file, LandTable, kMinRecordStreamBytes);
}
bool ReadSkillTable(DataFile& file) {
    return ReadTable(file, SkillTable, kMinRecordStreamBytes);
}
bool ReadItemTable(DataFile& file) {
    return ReadTable(file, ItemTable, kMinRecordStreamBytes);
}
bool ReadClassTable(DataFile& file) {
    // A unit whose class the table lacks becomes class 1, so beside the
    // "none" entry the table needs that class too.
    return ReadTable(file, ClassTable, kMinRecordStreamBytes) && ClassTable.size() >= 2;
}

bool ReadFriendTable(DataFile& file) {
    if (!ReadTable(file, FriendTable, FriendRecord::kMinStreamBytes)) return false;
    // Entry 0 must count as no unit whatever the file holds; class 0 is the mark of an empty slot.
    FriendTable[0].m_nClass = 0;
    return true;
}

bool LoadSystemData() {
    const char* path = DataFilePaths[kSystemFile];
    if (SystemData.LoadFromFile(path, true)) return true;
    ReportLoadFailure(path);
    return false;
}

bool LoadDatabaseTables() {
    return LoadTableFile(kLandFile, ReadLandTable) && LoadTableFile(kSkillFile, ReadSkillTable) &&
           LoadTableFile(kItemFile, ReadItemTable) && LoadTableFile(kClassFile, ReadClassTable) &&
           LoadTableFile(kFriendFile, ReadFriendTable);
}

void AssignTableIds() {
    SetIds(LandTable);
    SetIds(SkillTable);
    SetIds(ItemTable);
    SetIds(ClassTable);
    SetIds(FriendTable);
    // Tables built in code may still be empty, unlike loaded ones, so entry 0 is checked for
    // first.
    if (!FriendTable.empty()) FriendTable[0].m_nClass = 0;
}

void ResetDatabase() {
    SystemData = SystemRecord();
    LandTable.clear();
    SkillTable.clear();
    ItemTable.clear();
    ClassTable.clear();
    FriendTable.clear();
}
