#pragma once

#include <string>
#include <vector>

// A small game as an older authoring program wrote it: every data file the
// player reads (the database, the world map, the opening event, one stage with
// its enemy file) and save slots of several older data versions, each written
// byte by byte from the file layouts, not through the record classes. The
// bitmaps, sounds and music are the sample game's; only the data files are old.
namespace old_game {

// The data version of each file: each lies below the version gates of its
// records (the system record below all of them, the stage below its list
// order and condition members, and so on).
inline constexpr int kSystemVersion = 70;
inline constexpr int kLandVersion = 81;
inline constexpr int kSkillVersion = 95;
inline constexpr int kItemVersion = 81;
inline constexpr int kClassVersion = 70;
inline constexpr int kFriendVersion = 71;
inline constexpr int kEnemyVersion = 71;
inline constexpr int kWorldMapVersion = 95;
inline constexpr int kStartEventVersion = 70;
inline constexpr int kStageVersion = 77;
inline constexpr int kWindowVersion = 70;

// Save slots 1 to 6 ("user_data\SaveData01.dat" on) hold these versions:
// below the text gate 77 and the block gates 85, 100, 324, the shop-goods
// list at 103 and the cleared-flag repair at 421.
inline constexpr int kSaveVersions[] = {75, 84, 99, 102, 323, 420};

// What the files hold, for the checks after a load.
inline constexpr int kLandCount = 4, kSkillCount = 3, kItemCount = 4, kClassCount = 4;
inline constexpr int kFriendCount = 4, kEnemyCount = 2;
enum FriendId { kFriendNone, kLeader, kCleric, kRecruit };
enum ItemId { kItemNone, kSword, kShield, kHerb };
inline constexpr const char* kStageFile = "data\\stage\\Old1.stg";
inline constexpr int kStageNumber = 1;
inline constexpr int kStageReward = 200;
inline constexpr int kWorldStartX = 2, kWorldStartY = 2;
inline constexpr int kWindowX = 100, kWindowY = 50;
// The opening event: money, herbs and a variable.
inline constexpr int kOpeningMoney = 300, kOpeningHerbs = 4, kOpeningVariable = 1,
                     kOpeningVariableValue = 7;
// The old saves: money 1000 + version, the version in variable 3.
inline constexpr int kSaveVariable = 3;
inline constexpr int kSaveHerbs = 5;

struct GameFile {
    std::string path;  // game path, backslashes
    std::string bytes;
};

// Every data file of the game (and the window-place file of "user_data").
std::vector<GameFile> DataFiles();
// A save file in the form of that data version.
std::string SaveFile(int version);
// The game path of save slot index `slot` (0 = "user_data\SaveData01.dat").
std::string SavePath(int slot);

}  // namespace old_game
