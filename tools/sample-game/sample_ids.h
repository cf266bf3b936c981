#pragma once

// The ids by which the sample game's records name each other: table positions of the
// terrains, skills, items, classes, allies and enemies, the attribute and category lists of
// the system record, the stage numbers and the stage files.
namespace sample_game {

enum LandId { kPlain, kForest, kWater, kRock, kRoad, kBridge, kWall, kFloor, kSand, kLandCount };

enum AttributeId { kAttrNone, kAttrFire, kAttrIce, kAttrThunder, kAttributeCount };

enum SkillCategoryId { kCatSword, kCatMagic, kCatHoly, kSkillCategoryCount };

enum ItemCategoryId {
    kItemCatSword,
    kItemCatSpear,
    kItemCatBow,
    kItemCatStaff,
    kItemCatArmour,
    kItemCatRing,
    kItemCatMedicine,
    kItemCatTreasure,
    kItemCategoryCount
};

enum SkillId { kSkillNone, kHeal, kFire, kQuickSlash, kProtect, kThunder, kSkillCount };

enum ItemId {
    kItemNone,
    kBronzeSword,
    kShortBow,
    kWoodStaff,
    kLeatherArmour,
    kGuardRing,
    kHerb,
    kMagicWater,
    kGoldBar,
    kIronLance,
    kItemCount
};

enum ClassId {
    kClassNone,
    kSwordsman,
    kPriest,
    kArcher,
    kMage,
    kKnight,
    kSlimeClass,
    kGoblinClass,
    kWolfClass,
    kShamanClass,
    kDarkKnightClass,
    kSkeletonClass,
    kClassCount
};

// Allies: the three the opening event adds (the first becomes the leader), the hire
// candidate of a new game, and the knight whom the second stage offers for hire.
enum FriendId { kFriendNone, kHero, kCleric, kHunter, kHireMage, kHireKnight, kFriendCount };

enum EnemyId { kEnemyNone, kSlime, kGoblin, kWolf, kShaman, kDarkKnight, kSkeleton, kEnemyCount };

// Stage numbers (cleared-flag indices) in the order they are played.
inline constexpr int kStageCount = 3;
inline constexpr int kStageNumbers[kStageCount] = {1, 2, 3};
// The stage files as the world map names them; the files on disk carry the extension
// "stg" and the number "_000".
inline constexpr const char* kStageFiles[kStageCount] = {
    "data\\stage\\Stage1.stg", "data\\stage\\Stage2.stg", "data\\stage\\Stage3.stg"};

// Game variables the stage events use.
inline constexpr int kVarReinforced = 1;

}  // namespace sample_game
