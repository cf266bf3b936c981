#pragma once

// The numbers by which the sample game's records name its pictures: class chips, terrain
// chips, icons, event graphics, world-map chips and icons, and effect animations. Each number
// is the cell the drawing code takes from the matching bitmap.
namespace sample_game {

// Class chip (`m_nChip`): a 48 x 48 battle picture with three poses in "bmp\Character.bmp" and
// a 32 x 32 map chip (ally left, enemy right) in "bmp\MapChara.bmp".
enum UnitChip {
    kChipSwordsman,
    kChipKnight,
    kChipArcher,
    kChipMage,
    kChipPriest,
    kChipThief,
    kChipLancer,
    kChipFighter,
    kChipSlime,
    kChipGoblin,
    kChipSkeleton,
    kChipWolf,
    kChipBat,
    kChipDragon,
    kChipGhost,
    kChipHero,
    kChipDarkKnight,
    kChipRanger,
    kChipSorceress,
    kChipMonk,
    kChipBandit,
    kChipHalberdier,
    kChipGolem,
    kChipRedSlime,
    kChipOrc,
    kChipZombie,
    kChipLizard,
    kChipGargoyle,
    kChipWyvern,
    kChipWraith,
    kUnitChipCount
};

// Terrain chip (`LandRecord::m_nChip`) in "bmp\MapChip.bmp".
enum LandChip {
    kLandPlain,
    kLandForest,
    kLandWater,
    kLandRock,
    kLandSand,
    kLandRoad,
    kLandBridge,
    kLandWall,
    kLandHouse,
    kLandFloor,
    kLandSnow,
    kLandLava,
    kLandDeepSea,
    kLandFlowers,
    kLandSwamp,
    kLandStairs,
    kLandChipCount
};

// World terrain chip (`WorldTerrain::m_nChip`) in "bmp\WorldMapChip.bmp".
enum WorldChip {
    kWorldGrass,
    kWorldForest,
    kWorldMountain,
    kWorldSea,
    kWorldRoad,
    kWorldDesert,
    kWorldBridge,
    kWorldSnow,
    kWorldTown,
    kWorldCastle,
    kWorldChipCount
};

// Stage-entry icon (`m_nIcon`) in "bmp\WorldEvent.bmp"; the cleared form is beside it.
enum WorldIcon {
    kWorldIconCastle,
    kWorldIconTown,
    kWorldIconBattle,
    kWorldIconCave,
    kWorldIconTower,
    kWorldIconShip,
    kWorldIconStar,
    kWorldIconSkull,
    kWorldIconCount
};

// Map event graphic (`m_nGraphic`) in "bmp\Event.bmp" (two blinking frames each).
enum EventGraphic {
    kEventChest,
    kEventSparkle,
    kEventVillager,
    kEventSign,
    kEventDoor,
    kEventFlag,
    kEventExclaim,
    kEventCrystal,
    kEventGrave,
    kEventFire,
    kEventOpenChest,
    kEventWell,
    kEventStatue,
    kEventTent,
    kEventPortal,
    kEventGraphicCount = 30  // the second column repeats the first in other colours
};

// 16 x 16 icon (category value, or the letter 'a' + n in text) in "bmp\Symbol.bmp".
enum SymbolIcon {
    kIconSword,
    kIconSpear,
    kIconBow,
    kIconStaff,
    kIconArmour,
    kIconRing,
    kIconHerb,
    kIconBook,
    kIconFire,
    kIconIce,
    kIconThunder,
    kIconHeal,
    kIconStar,
    kIconBoot,
    kIconKey,
    kIconCoin,
    kIconUp,
    kIconDown,
    kIconSkull,
    kIconHeart,
    kIconWind,
    kIconEarth,
    kIconLight,
    kIconDark,
    kIconAxe,
    kIconDagger,
    kSymbolIconCount = 32
};

// Effect animation (`m_nAnimation`): a 128 x 48 strip of two frames in "bmp\Effect.bmp".
enum EffectAnimation {
    kEffectSlash,
    kEffectThrust,
    kEffectArrow,
    kEffectHit,
    kEffectFire,
    kEffectIce,
    kEffectThunder,
    kEffectHeal,
    kEffectSupport,
    kEffectDark,
    kEffectWind,
    kEffectQuake,
    kEffectDesignCount,
    kEffectAnimationCount = 40  // later strips repeat the designs in other colour ranges
};

// Battle backgrounds (`LandRecord::m_strBackground`), besides the fallback
// "bmp\back\デフォルト.bmp".
inline constexpr const char* kBackGrass = "bmp\\back\\Back_Grass.bmp";
inline constexpr const char* kBackForest = "bmp\\back\\Back_Forest.bmp";
inline constexpr const char* kWorldBackPicture = "bmp\\WorldBack.bmp";

// Music files (the four default music names and the title's Ogg form).
inline constexpr const char* kBgmTitleOgg = "bgm\\Title.ogg";
inline constexpr const char* kBgmTitle = "bgm\\Title.mid";
inline constexpr const char* kBgmWorldMap = "bgm\\WorldMap.mid";
inline constexpr const char* kBgmStage = "bgm\\Stage.mid";
inline constexpr const char* kBgmBattle = "bgm\\Battle.mid";

}  // namespace sample_game
