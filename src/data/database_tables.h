#pragma once

#include <string_view>

#include "data/class_record.h"
#include "data/friend_record.h"
#include "data/item_record.h"
#include "data/land_record.h"
#include "data/skill_record.h"
#include "foundation/checked_vector.h"
#include "foundation/data_file.h"

// The database tables, filled once at start-up and read by every subsystem.
// Table ids are positions; entry 0 of the skill, item, class and ally tables
// is the "none" entry.
extern CheckedVector<LandRecord> LandTable;
extern CheckedVector<SkillRecord> SkillTable;
extern CheckedVector<ItemRecord> ItemTable;
extern CheckedVector<ClassRecord> ClassTable;
extern CheckedVector<FriendRecord> FriendTable;

// Reads "data\database\System.dat" into SystemData, carriage returns removed.
// A file that cannot be read or is malformed shows "%s のロードに失敗！" with
// its path, posts WM_CLOSE to the main window and gives false.
bool LoadSystemData();
// Reads the five tables in their order (Land, Skill, Item, Class, Friend);
// stops at the first file that fails, with the same message. A table without
// any record fails as well.
bool LoadDatabaseTables();

// One table from an open record file whose head has been read (a game file
// or bytes in memory): the count, the records, carriage returns removed, ids
// set from positions (and the ally table's entry 0 emptied). False, with the
// table left as far as it was read, on a format error or an empty table.
bool ReadLandTable(DataFile& file);
bool ReadSkillTable(DataFile& file);
bool ReadItemTable(DataFile& file);
bool ReadClassTable(DataFile& file);
bool ReadFriendTable(DataFile& file);

// Writes a table as its file form (count, then each record) into an open file.
template <class T>
void WriteTable(DataFile& file, CheckedVector<T>& table) {
    file.WriteInt32(static_cast<int32_t>(table.size()));
    for (T& record : table) record.Save(file);
}

// Ids from positions and the ally table's empty entry 0, for tables built in
// code (tests, the sample-game builder) as after a load.
void AssignTableIds();

// Every database global back to its start state: SystemData with its
// defaults, the five tables empty.
void ResetDatabase();
