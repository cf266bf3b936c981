/*
 * Fills in the sample game's rules and characters: the global tables of lands, skills, items,
 * classes and friends, a returned list of enemies, and the system record. Small helpers turn one
 * row of arguments into a record; the builders adjust what the row leaves out and append it.
 * Records point to each other by their place in a table, so the order of the push_back calls has
 * to agree with constants such as kBronzeSword and kKnight. Except in the land table, entry 0 is a
 * placeholder, which lets 0 stand for none.
 */
#include "sample_database.h"

#include <initializer_list>

#include "data/database_tables.h"
#include "foundation/sjis_literal.h"
#include "sample_art_numbers.h"
#include "sample_ids.h"

namespace sample_game {

namespace {

using Stats = std::initializer_list<int32_t>;

// The nine values follow one fixed order, here and in the m_nModifier arrays: entry 0 is HP, 1 SP,
// 2 attack, 3 defence, 4 magic and 5 resistance. The list must hold no more than nine values, the
// size of the target; a shorter one leaves the remaining entries as they were.
void CopyStats(int32_t (&to)[9], Stats from) {
    int i = 0;
    for (int32_t v : from) to[i++] = v;
}

NamedValue Named(const char* name, int32_t value) {
    NamedValue entry;
    entry.m_strName = SjisLiteral(name);
    entry.m_nValue = value;
    return entry;
}

LandRecord Land(const char* name, int chip, int moveCost, int impassable, const char* text,
                const char* background) {
    LandRecord land;
    land.m_strName = SjisLiteral(name);
    land.m_nChip = chip;
    land.m_nMoveCost = moveCost;
    land.m_bImpassable = impassable;
    land.m_strText = SjisLiteral(text);
    land.m_strBackground = SjisLiteral(background);
    return land;
}

// Clears the table first, so a second call rebuilds it instead of appending twice. Grassland is
// entry 0 here, a real land and not a placeholder.
void BuildLands() {
    LandTable.clear();
    LandTable.push_back(Land("草原", kLandPlain, 1, 0, "ひらけた草原。", kBackGrass));
    LandRecord forest = Land("森", kLandForest, 2, 0, "木々が身を守る。まもり+3", kBackForest);
    // The bonus is written twice, here and in the help text, so both have to change together;
    // index 3 is defence.
    forest.m_nModifier[3] = 3;
    LandTable.push_back(forest);
    LandTable.push_back(Land("川", kLandWater, 1, 1, "", kBackGrass));
    LandTable.push_back(Land("岩山", kLandRock, 1, 1, "", kBackGrass));
    LandTable.push_back(Land("道", kLandRoad, 1, 0, "", kBackGrass));
    LandTable.push_back(Land("橋", kLandBridge, 1, 0, "", kBackGrass));
    LandTable.push_back(Land("城壁", kLandWall, 1, 1, "", "bmp\\back\\デフォルト.bmp"));
    LandRecord floor =
        Land("石畳", kLandFloor, 1, 0, "砦の床。HP回復+5", "bmp\\back\\デフォルト.bmp");
    floor.m_nModifier[0] = 5;
    LandTable.push_back(floor);
    // Deep sand shortens the battle: its turn limit is scaled to 80 percent.
    LandRecord sand = Land("砂地", kLandSand, 2, 0, "足をとられる。戦闘時間80%", kBackGrass);
    sand.m_nEffect = 1;
    sand.m_nEffectValue = 80;
    LandTable.push_back(sand);
}

// The category goes into m_nIcon, so that field holds a place in the system record's
// m_SkillCategories, not a picture number; the icon is the value stored there. Target 0 is used
// below for skills on allies, 1 for attacks.
SkillRecord Skill(const char* name, const char* help, int category, int effect, int target,
                  int cost, int power, int animation, const char* sound) {
    SkillRecord skill;
    skill.m_strName = SjisLiteral(name);
    skill.m_strHelp = SjisLiteral(help);
    skill.m_nIcon = category;
    skill.m_nEffect = effect;
    skill.m_nTarget = target;
    skill.m_nCost = cost;
    skill.m_nPower = power;
    skill.m_nAnimation = animation;
    skill.m_strSound = SjisLiteral(sound);
    // Units with random skills may learn it: 20 % plus 20 % per aptitude point, at a level
    // between 2 and 6, half a level earlier per point.
    skill.m_nLearnBase = 20;
    // Aptitude is counted per skill category. The priest class has 3 points in the third one,
    // holy, so these alone give Heal 20 + 3 * 20 = 80 percent and bring its level forward by 3 *
    // 0.5 = 1.5.
    skill.m_nLearnPerPoint = 20;
    skill.m_nLearnMinLevel = 2;
    skill.m_nLearnMaxLevel = 6;
    skill.m_nLearnCutOld = 0;
    skill.m_dLearnCut = 0.5;
    return skill;
}

void BuildSkills() {
    SkillTable.clear();
    // Stays first so that skill number 0 means no skill; the default argument of Order relies on
    // this.
    SkillRecord none;
    none.m_strName = SjisLiteral("なし");
    SkillTable.push_back(none);
    SkillTable.push_back(Skill("ヒール", "味方ひとりのHPを回復する。", kCatHoly, kSkillHeal, 0, 4,
                               12, kEffectHeal, "wave\\回復.wav"));
    SkillRecord fire = Skill("ファイア", "炎で敵を焼く魔法。", kCatMagic, kSkillMagicAttack, 1, 5,
                             10, kEffectFire, "wave\\攻撃.wav");
    fire.m_nAttribute = kAttrFire;
    fire.m_nColorAnim = 2;
    SkillTable.push_back(fire);
    SkillRecord quick = Skill("はやぶさ斬り", "すばやく斬りつける。クイック", kCatSword,
                              kSkillWeaponAttack, 1, 3, 4, kEffectSlash, "wave\\攻撃.wav");
    quick.m_bQuick = 1;
    quick.m_nHitRate = 0;  // the weapon's hit rate
    quick.m_nCritical = 10;
    SkillTable.push_back(quick);
    SkillRecord protect = Skill("まもりの祈り", "味方のまもりを5あげる。", kCatHoly, kSkillSupport,
                                0, 4, 0, kEffectSupport, "wave\\回復.wav");
    protect.m_nModifier[3] = 5;
    SkillTable.push_back(protect);
    SkillRecord thunder = Skill("サンダー", "雷をおとす強力な魔法。", kCatMagic, kSkillMagicAttack,
                                1, 8, 16, kEffectThunder, "wave\\必殺.wav");
    thunder.m_nAttribute = kAttrThunder;
    thunder.m_nColorAnim = 5;
    thunder.m_nHitRate = 90;
    SkillTable.push_back(thunder);
}

// What modifier means depends on the kind: weapons and equipment list the bonus they give,
// medicine the amount it restores. Hit rate, critical rate and stack size are set by the caller on
// the returned record.
ItemRecord Item(const char* name, const char* help, int category, int kind, int price,
                Stats modifier, int animation, const char* sound) {
    ItemRecord item;
    item.m_strName = SjisLiteral(name);
    item.m_strHelp = SjisLiteral(help);
    item.m_nIcon = category;
    item.m_nKind = kind;
    item.m_nPrice = price;
    CopyStats(item.m_nModifier, modifier);
    item.m_nAnimation = animation;
    item.m_strSound = SjisLiteral(sound);
    return item;
}

void BuildItems() {
    ItemTable.clear();
    ItemRecord none;
    none.m_strName = SjisLiteral("なし");
    ItemTable.push_back(none);
    ItemRecord sword = Item("ブロンズソード", "青銅の剣。こうげき+5", kItemCatSword, kItemWeapon,
                            200, {0, 0, 5, 0, 0, 0, 0, 0, 0}, kEffectSlash, "wave\\攻撃.wav");
    sword.m_nHitRate = 95;
    sword.m_nCritical = 5;
    ItemTable.push_back(sword);
    ItemRecord bow = Item("ショートボウ", "小さな弓。こうげき+4", kItemCatBow, kItemWeapon, 250,
                          {0, 0, 4, 0, 0, 0, 1, 0, 0}, kEffectArrow, "wave\\攻撃.wav");
    bow.m_nCritical = 10;
    ItemTable.push_back(bow);
    ItemRecord staff = Item("木の杖", "魔力をこめた杖。まりょく+3", kItemCatStaff, kItemWeapon, 150,
                            {0, 0, 1, 0, 3, 0, 0, 0, 0}, kEffectHit, "wave\\攻撃.wav");
    staff.m_nHitRate = 90;
    ItemTable.push_back(staff);
    ItemTable.push_back(Item("レザーアーマー", "革のよろい。まもり+3", kItemCatArmour,
                             kItemEquipment, 180, {0, 0, 0, 3, 0, 0, 0, 0, 0}, 0, ""));
    ItemTable.push_back(Item("まもりの指輪", "魔法から身を守る。ていこう+3", kItemCatRing,
                             kItemEquipment, 300, {0, 0, 0, 0, 0, 3, 0, 0, 0}, 0, ""));
    ItemRecord herb = Item("やくそう", "HPを20回復する。", kItemCatMedicine, kItemMedicine, 30,
                           {20, 0, 0, 0, 0, 0, 0, 0, 0}, kEffectHeal, "wave\\回復.wav");
    herb.m_nMaxStack = 20;
    ItemTable.push_back(herb);
    ItemRecord water =
        Item("まほうの水", "SPを最大値の半分回復する。", kItemCatMedicine, kItemMedicine, 60,
             {0, 50, 0, 0, 0, 0, 0, 0, 0}, kEffectSupport, "wave\\回復.wav");
    // Turns the 50 in the SP entry into a percentage of the maximum: with 40 SP at most, the drink
    // gives back 20. The herb lacks the flag, so its 20 is a flat amount of HP.
    water.m_bPercent = 1;
    water.m_nMaxStack = 20;
    ItemTable.push_back(water);
    ItemTable.push_back(Item("きんかい", "高く売れる宝。", kItemCatTreasure, kItemTreasure, 1000,
                             {0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, ""));
    // Also lowers the last statistic by 1, which the help text leaves out. New items belong after
    // this one, since inserting one earlier shifts the numbers behind it.
    ItemRecord lance = Item("アイアンランス", "鉄の槍。こうげき+8", kItemCatSpear, kItemWeapon, 400,
                            {0, 0, 8, 0, 0, 0, 0, 0, -1}, kEffectThrust, "wave\\攻撃.wav");
    lance.m_nHitRate = 85;
    lance.m_nAttribute = kAttrNone;
    ItemTable.push_back(lance);
}

// The start row holds the statistics at the bottom of the level range, the end row those at
// maxLevel. Aptitude has one number per skill category in the order sword, magic, holy, so the
// mage's {0, 3, 0} favours magic.
ClassRecord Class(const char* name, int chip, int move, int maxLevel, Stats start, Stats end,
                  Stats aptitude) {
    ClassRecord c;
    c.m_strName = SjisLiteral(name);
    c.m_nChip = chip;
    c.m_nMove = move;
    c.m_nMaxLevel = maxLevel;
    CopyStats(c.m_nStartStat, start);
    CopyStats(c.m_nEndStat, end);
    c.m_Aptitude.assign(aptitude.begin(), aptitude.end());
    return c;
}

void BuildClasses() {
    ClassTable.clear();
    ClassRecord none;
    none.m_strName = SjisLiteral("なし");
    ClassTable.push_back(none);
    ClassTable.push_back(Class("剣士", kChipSwordsman, 5, 30, {28, 6, 9, 6, 2, 3, 8, 6, 7},
                               {180, 40, 90, 60, 20, 35, 80, 60, 70}, {2, 0, 0}));
    ClassTable.push_back(Class("僧侶", kChipPriest, 4, 30, {22, 18, 4, 4, 8, 9, 6, 5, 5},
                               {140, 160, 40, 40, 80, 90, 60, 50, 50}, {0, 0, 3}));
    ClassTable.push_back(Class("弓使い", kChipArcher, 5, 30, {24, 8, 8, 4, 3, 4, 10, 7, 7},
                               {150, 60, 80, 45, 25, 40, 95, 70, 70}, {1, 0, 0}));
    ClassTable.push_back(Class("魔法使い", kChipMage, 4, 30, {20, 20, 3, 3, 10, 8, 6, 5, 5},
                               {130, 180, 30, 35, 95, 85, 60, 50, 55}, {0, 3, 0}));
    ClassTable.push_back(Class("騎士", kChipKnight, 6, 30, {32, 6, 10, 9, 1, 4, 6, 5, 4},
                               {200, 40, 95, 90, 15, 40, 60, 50, 45}, {1, 0, 1}));
    ClassRecord slime = Class("スライム", kChipSlime, 3, 20, {16, 0, 6, 3, 0, 2, 4, 3, 3},
                              {120, 0, 60, 40, 0, 30, 40, 30, 30}, {0, 0, 0});
    // The rates are percentages indexed by attribute: 150 turns fire damage of 20 into 30.
    slime.m_DamageRate[kAttrFire] = 150;  // slimes fear fire
    ClassTable.push_back(slime);
    ClassTable.push_back(Class("ゴブリン", kChipGoblin, 4, 20, {20, 4, 8, 4, 1, 2, 6, 4, 5},
                               {140, 30, 70, 45, 10, 30, 60, 40, 50}, {1, 0, 0}));
    ClassRecord wolf = Class("オオカミ", kChipWolf, 6, 20, {18, 0, 8, 3, 0, 2, 7, 7, 9},
                             {130, 0, 75, 35, 0, 25, 70, 70, 90}, {0, 0, 0});
    wolf.m_bFlatMove = 1;  // runs through the forest as over open ground
    ClassTable.push_back(wolf);
    ClassTable.push_back(Class("まじない師", kChipSorceress, 4, 20, {18, 20, 3, 3, 8, 7, 5, 4, 4},
                               {120, 150, 30, 30, 80, 70, 50, 40, 40}, {0, 2, 2}));
    ClassRecord boss = Class("黒騎士", kChipDarkKnight, 5, 30, {40, 10, 12, 10, 4, 6, 8, 6, 6},
                             {260, 80, 110, 100, 40, 60, 80, 60, 60}, {2, 0, 0});
    boss.m_DamageRate[kAttrThunder] = 80;
    boss.m_nExpRate = 200;
    ClassTable.push_back(boss);
    ClassRecord skeleton = Class("ガイコツ", kChipSkeleton, 4, 20, {22, 0, 9, 5, 0, 3, 6, 4, 4},
                                 {150, 0, 80, 50, 0, 30, 60, 40, 40}, {0, 0, 0});
    skeleton.m_DamageRate[kAttrFire] = 120;
    ClassTable.push_back(skeleton);
}

// Equipment slot 0 takes the weapon, slot 1 the armour or ring. Item 0 yields an empty slot with
// count 0, any other item a single piece. A caller that wants a random or hireable unit sets the
// flags afterwards, as BuildFriends does for the mage.
FriendRecord Friend(const char* name, int classId, int level, int weapon, int armour,
                    const char* memo) {
    FriendRecord unit;
    unit.m_strName = SjisLiteral(name);
    unit.m_strMemo = SjisLiteral(memo);
    unit.m_nClass = classId;
    unit.m_nLevel = level;
    unit.m_Equip[0] = ItemSlot(weapon, weapon != 0 ? 1 : 0);
    unit.m_Equip[1] = ItemSlot(armour, armour != 0 ? 1 : 0);
    // A named member: its own name and the class's statistics and skills as written.
    unit.m_bRandomName = 0;
    unit.m_bRandomStats = 0;
    unit.m_bRandomSkills = 0;
    unit.m_bInHireList = 0;
    unit.m_bStaysInHireList = 0;
    return unit;
}

void BuildFriends() {
    FriendTable.clear();
    FriendTable.push_back(FriendRecord());
    FriendRecord hero = Friend("アレン", kSwordsman, 3, kBronzeSword, kLeatherArmour,
                               "辺境の村の若き剣士。仲間をまもるため旅に出た。");
    // The second number is the level for learning the skill. The hero starts at 3, past the 2
    // given here; the cleric below starts at 2 and has yet to reach 4 for kProtect.
    hero.m_LearnSkills.push_back(LearnableSkill(kQuickSlash, 2));
    hero.m_bNoRelease = 1;
    // A little sturdier than his class, and he grows to it at the top level.
    hero.m_nOwnStart[0] = 30;
    hero.m_nOwnEnd[0] = 200;
    FriendTable.push_back(hero);
    FriendRecord cleric = Friend("リーナ", kPriest, 2, kWoodStaff, kGuardRing,
                                 "村の教会の僧侶。\nいやしの術を使う。");
    cleric.m_LearnSkills.push_back(LearnableSkill(kHeal, 1));
    cleric.m_LearnSkills.push_back(LearnableSkill(kProtect, 4));
    FriendTable.push_back(cleric);
    FriendRecord hunter = Friend("ガイ", kArcher, 2, kShortBow, 0, "森の狩人。弓の名手。");
    FriendTable.push_back(hunter);
    // The hire candidate of a new game: a mage with a random name, random growth and
    // randomly learnt magic; hiring leaves it in the list for the next one.
    FriendRecord mage = Friend("魔法使い", kMage, 2, kWoodStaff, 0, "やとわれの魔法使い。");
    mage.m_bRandomName = 1;
    mage.m_bRandomStats = 1;
    mage.m_bRandomSkills = 1;
    mage.m_bInHireList = 1;
    mage.m_bStaysInHireList = 1;
    mage.m_LearnSkills.push_back(LearnableSkill(kFire, 1));
    FriendTable.push_back(mage);
    FriendRecord knight =
        Friend("ロラン", kKnight, 5, kIronLance, kLeatherArmour, "森で出会った流れの騎士。");
    knight.m_LearnSkills.push_back(LearnableSkill(kProtect, 6));
    FriendTable.push_back(knight);
}

// Only the weapon slot is filled, with the same count rule as in Friend. Orders, rules and the
// leader mark are added by BuildSampleEnemies, which also sets m_nId once the list is complete.
EnemyRecord Enemy(const char* name, int classId, int level, int weapon) {
    EnemyRecord enemy;
    enemy.m_strName = SjisLiteral(name);
    enemy.m_nClass = classId;
    enemy.m_nLevel = level;
    enemy.m_Equip[0] = ItemSlot(weapon, weapon != 0 ? 1 : 0);
    return enemy;
}

// With percent 1 the value is a share, with 0 a plain number: the goblin's 40, 1 is 40 percent,
// the shaman's 5, 0 is simply 5.
AiCondition Condition(int side, int kind, int compare, int value, int percent) {
    AiCondition c;
    c.m_nSide = side;
    c.m_nKind = kind;
    c.m_nCompare = compare;
    c.m_nValue = value;
    c.m_bPercent = percent;
    return c;
}

// An empty list is allowed and gives a rule without conditions, as for the boss's quick slash.
AiRule Rule(int kind, int skill, int priority, int weight,
            std::initializer_list<AiCondition> conditions) {
    AiRule rule;
    rule.m_nKind = kind;
    rule.m_nSkill = skill;
    rule.m_nPriority = priority;
    rule.m_nWeight = weight;
    rule.m_Conditions.assign(conditions.begin(), conditions.end());
    return rule;
}

// Skill comes before the destination group, so an order that needs only a group must still pass a
// skill: Order(0, 8, 0, 0, 1) means skill 0, none, and group 1. Left out, the group is -1.
EnemyAiOrder Order(int range, int target, int behaviour, int skill = 0, int destGroup = -1) {
    EnemyAiOrder order;
    order.m_nRange = range;
    order.m_nTarget = target;
    order.m_nBehaviour = behaviour;
    order.m_nSkill = skill;
    order.m_nDestGroup = destGroup;
    return order;
}

}  // namespace

// Starts from a fresh record, so whatever the caller had set is lost and fields not assigned here
// keep their defaults. ComputeDerived stays at the end so that it works from the finished values.
void BuildSampleSystem(SystemRecord& system) {
    system = SystemRecord();
    system.m_strTitle = SjisLiteral("クイルフェン戦記 ～三つの戦場～");
    system.m_strDefaultBgm[0] = kBgmStage;
    system.m_strDefaultBgm[1] = kBgmBattle;
    system.m_strDefaultBgm[2] = kBgmWorldMap;
    system.m_strDefaultBgm[3] = kBgmTitleOgg;

    // Growth: a few random bonus points spread evenly, more with scout points.
    system.m_nBonusPointsMin = 2;
    system.m_nBonusPointsMax = 5;
    // At half a point each, four scout points are worth two bonus points; aptitude below takes
    // five scout points for one.
    system.m_dBonusPerScout = 0.5;
    system.m_nAptitudeMin = 0;
    system.m_nAptitudeMax = 2;
    system.m_dAptitudePerScout = 0.2;
    for (int k = 0; k < 9; ++k) {
        system.m_dBonusWeight[k] = 1.0;
        system.m_nEnemyStatRate[k] = 100;
    }
    // Has to follow the loop, which puts 100 in every entry. At 90 percent, an enemy whose class
    // gives 120 HP gets 108.
    system.m_nEnemyStatRate[0] = 90;  // enemies a little frailer than allies of their level
    system.m_nExpBase = 30;
    system.m_dExpPerLevel = 5.0;
    system.m_dExpBonusRate = 1.5;

    system.m_bAutoTurnEnd = 1;
    system.m_bExtraActionOnKill = 0;
    system.m_nHireBase = 100;
    system.m_nHirePerLevel = 50;
    system.m_nReviveBase = 200;
    system.m_nRevivePerLevel = 50;
    system.m_nReleaseBase = 50;
    system.m_nReleasePerLevel = 10;
    // A percentage of the buying price: the bronze sword costs 200 and sells for 100.
    system.m_nSellRate = 50;
    system.m_nMaxDifficulty = 2;

    // The position in each of these lists is the number that records store, so the order has to
    // agree with the kAttr, kCat and kItemCat constants. For categories the value is the icon:
    // kItemCatSpear, used by the lance, belongs to the second item entry and so leads to
    // kIconSpear.
    system.m_Attributes = {Named("なし", 0), Named("炎", 0), Named("氷", 0), Named("雷", 0)};
    system.m_SkillCategories = {Named("剣技", kIconSword), Named("魔法", kIconFire),
                                Named("神聖", kIconHeal)};
    system.m_ItemCategories = {Named("剣", kIconSword),  Named("槍", kIconSpear),
                               Named("弓", kIconBow),    Named("杖", kIconStaff),
                               Named("鎧", kIconArmour), Named("指輪", kIconRing),
                               Named("薬", kIconHerb),   Named("宝", kIconCoin)};
    system.ComputeDerived();
}

// The builders refer to other tables only through constants, so their order among themselves is
// free. AssignTableIds has to come last, since it needs the complete tables and the builders set
// no ids.
void BuildSampleTables() {
    BuildLands();
    BuildSkills();
    BuildItems();
    BuildClasses();
    BuildFriends();
    AssignTableIds();
}

// Hands the list to the caller instead of filling a global table, and numbers the entries itself.
CheckedVector<EnemyRecord> BuildSampleEnemies() {
    CheckedVector<EnemyRecord> enemies;
    EnemyRecord none;
    none.m_nClass = 0;
    enemies.push_back(none);

    EnemyRecord slime = Enemy("スライム", kSlimeClass, 1, 0);
    slime.m_Orders = {Order(1, 0, 1), Order(0, 0, 0)};
    enemies.push_back(slime);

    EnemyRecord goblin = Enemy("ゴブリン", kGoblinClass, 2, kBronzeSword);
    goblin.m_Orders = {Order(1, 3, 1), Order(0, 0, 1)};
    // Finishes off a weakened opponent with a quick slash.
    goblin.m_AiRules.push_back(Rule(2, kQuickSlash, 1, 10, {Condition(1, 0, 5, 40, 1)}));
    enemies.push_back(goblin);

    EnemyRecord wolf = Enemy("オオカミ", kWolfClass, 3, 0);
    wolf.m_Orders = {Order(0, 0, 1)};
    enemies.push_back(wolf);

    EnemyRecord shaman = Enemy("まじない師", kShamanClass, 3, kWoodStaff);
    shaman.m_Orders = {Order(2, 6, 2, kHeal), Order(1, 2, 1), Order(0, 8, 0, 0, 1)};
    shaman.m_AiRules.push_back(Rule(1, kFire, 2, 10, {Condition(0, 1, 2, 5, 0)}));
    shaman.m_AiRules.push_back(Rule(1, kHeal, 3, 10, {Condition(0, 0, 5, 40, 1)}));
    enemies.push_back(shaman);

    EnemyRecord boss = Enemy("黒騎士ヴァルド", kDarkKnightClass, 8, kIronLance);
    boss.m_bLeader = 1;
    boss.m_strMemo = SjisLiteral("砦をうばった黒騎士。");
    boss.m_Orders = {Order(2, 0, 1), Order(0, 7, 0)};
    boss.m_AiRules.push_back(Rule(2, kQuickSlash, 1, 10, {}));
    boss.m_AiRules.push_back(Rule(1, kThunder, 2, 5, {Condition(0, 13, 2, 50, 1)}));
    enemies.push_back(boss);

    EnemyRecord skeleton = Enemy("ガイコツ兵", kSkeletonClass, 5, kBronzeSword);
    skeleton.m_Orders = {Order(1, 0, 1), Order(0, 8, 0, 0, 1)};
    enemies.push_back(skeleton);
    // Numbering after the last push_back makes each id equal to its position, with 0 for the
    // placeholder. Inserting an enemy in the middle renumbers those behind it, so new ones belong
    // at the end.
    for (size_t i = 0; i < enemies.size(); ++i) enemies[i].m_nId = static_cast<int32_t>(i);
    return enemies;
}

}  // namespace sample_game
