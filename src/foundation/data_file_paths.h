#pragma once

// Fixed game paths of the data files (relative to the game folder, '\' separators).
enum DataFileId {
    kWorldMapFile,
    kStartEventFile,
    kClassFile,
    kFriendFile,
    kEnemyFile,
    kSkillFile,
    kItemFile,
    kLandFile,
    kSystemFile,
    kBootFile,
    kWindowFile,
};

extern const char* const DataFilePaths[11];
// The extension of stage files: "stg".
extern const char* const DataFileExts;
// The prefix of the save-slot file names: "user_data\SaveData".
extern const char* const SaveDataDir;
