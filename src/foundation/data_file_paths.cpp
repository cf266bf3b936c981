/*
 * Holds the fixed game paths of the data files as constant strings.
 */
#include "foundation/data_file_paths.h"

// The order must match DataFileId, which indexes the table: kBootFile is 9 and gives Boot.dat.
const char* const DataFilePaths[11] = {
    "data\\database\\WorldMap.dat", "data\\database\\StartEvent.dat", "data\\database\\Class.dat",
    "data\\database\\Friend.dat",   "data\\database\\Enemy.dat",      "data\\database\\Skill.dat",
    "data\\database\\Item.dat",     "data\\database\\Land.dat",       "data\\database\\System.dat",
    "user_data\\Boot.dat",          "user_data\\Window.dat",
};

const char* const DataFileExts = "stg";

const char* const SaveDataDir = "user_data\\SaveData";
