// Building units for their class and level, level-ups, skills and experience.
#include "data_test_support.h"

#include "data/truncate_to_int.h"
#include "foundation/random.h"

#include <algorithm>
#include <iterator>
#include <numeric>
#include <vector>

namespace {

// Checks how a unit's statistics, skills and experience follow from its class, its level and the
// random generator. A build turns the class's start and end values into one growth list per
// statistic, in hundredths of a point, and a level-up adds the list's entry to a carried remainder
// and moves the whole points into the base value. The tests fill the global tables ClassTable,
// SkillTable and SystemData before they call the unit, because the build reads its rules from
// there. Where draws are checked against a seed, their order and number are part of the expected
// result, so moving or adding a draw breaks those tests.
class UnitGrowthTest : public DatabaseTest {
protected:
    // Class 1 with the same start and end for every statistic.
    void SetClass(int maxLevel, int start, int end) {
        ClassRecord& unitClass = ClassTable[1];
        unitClass.m_nMaxLevel = maxLevel;
        for (int k = 0; k < 9; ++k) {
            unitClass.m_nStartStat[k] = start;
            unitClass.m_nEndStat[k] = end;
        }
    }
    // With the random flags off a build has one possible outcome: the growth remainders are 50 and
    // no bonus points are spread. No class is set here, so the callers that build the unit count
    // on it starting out with class 1.
    FriendRecord FixedUnit() {
        FriendRecord unit;
        unit.m_bRandomName = 0;
        unit.m_bRandomStats = 0;
        unit.m_bRandomSkills = 0;
        return unit;
    }
};

// The rounded growth must add up to the end value exactly. From level 1 to 30 there are 29 steps
// of 310, which with the first remainder of 50 make 9040 hundredths: 90 points on top of 10, with
// 40 left over.
TEST_F(UnitGrowthTest, LinearGrowthReachesTheMaximumLevelValues) {
    SetClass(30, 10, 100);
    FriendRecord unit = FixedUnit();
    unit.BuildFromClass(0, 0, 0);
    EXPECT_EQ(unit.m_Growth[4].size(), 30u);
    EXPECT_EQ(unit.m_Growth[4][1], 310);  // trunc(9000 / 29 + 0.5)
    EXPECT_EQ(unit.m_nGrowthRest[4], 50);
    unit.SetLevel(2, 0);
    // 50 + 310 = 360 hundredths: 3 points go to the base and 60 stay for the next level.
    EXPECT_EQ(unit.m_Stats[4].m_nBase, 13);
    EXPECT_EQ(unit.m_nGrowthRest[4], 60);
    unit.SetLevel(30, 0);
    EXPECT_EQ(unit.m_nLevel, 30);
    EXPECT_EQ(unit.m_nExp, 0);
    for (const StatEntry& stat : unit.m_Stats) EXPECT_EQ(stat.m_nBase, 100);
}

// With a single level there are no steps to divide the growth over. The requested level 5 is cut
// to 1, and the base stays at the start value of 12 although the class names an end of 50.
TEST_F(UnitGrowthTest, ClassWithOneLevelNeverGrows) {
    SetClass(1, 12, 50);
    FriendRecord unit = FixedUnit();
    unit.BuildFromClass(0, 0, 0);
    unit.SetLevel(5, 0);
    EXPECT_EQ(unit.m_nLevel, 1);
    EXPECT_EQ(unit.m_Growth[0].size(), 1u);
    EXPECT_EQ(unit.m_Stats[2].m_nBase, 12);
}

TEST_F(UnitGrowthTest, LevelUpTurnsHundredthsIntoPoints) {
    struct Case {
        int growth, rest, base, expectedBase, expectedRest;
    };
    // The sum of growth and remainder is split into points and a new remainder. A sum of 0 or more
    // divides plainly: 250 + 60 = 310 gives 3 points and 10 left. A negative sum takes one point
    // more than its truncated quotient: -150 gives -2 points and leaves 50. The limits on the base
    // do not alter the remainder, as the last two rows show.
    const Case cases[] = {
        {-100, 0, 10, 8, 100},  // an exact negative multiple costs one point more
        {-100, 100, 8, 8, 0},   {-150, 0, 10, 8, 50},
        {250, 60, 10, 13, 10},  {-300, 0, 1, 0, 100},  // never below 0
        {5000, 0, 990, 999, 0},                        // never above 999
    };
    for (const Case& c : cases) {
        FriendRecord unit = FixedUnit();
        unit.m_nMaxLevel = 5;
        unit.m_nLevel = 1;
        // 100 experience points pay for exactly one level, so the unit must end at level 2 with 0
        // left.
        unit.m_nExp = 100;
        for (int k = 0; k < 9; ++k) {
            // The list needs an entry for each level up to m_nMaxLevel, here 5, because the
            // level-up indexes it by level.
            unit.m_Growth[k].assign(5, c.growth);
            unit.m_nGrowthRest[k] = c.rest;
            unit.m_Stats[k].m_nBase = c.base;
        }
        unit.ApplyLevelUps(0);
        EXPECT_EQ(unit.m_nLevel, 2);
        EXPECT_EQ(unit.m_nExp, 0);
        EXPECT_EQ(unit.m_Stats[5].m_nBase, c.expectedBase) << c.growth << " " << c.rest;
        EXPECT_EQ(unit.m_nGrowthRest[5], c.expectedRest) << c.growth << " " << c.rest;
    }
}

TEST_F(UnitGrowthTest, LevelUpsAtTheMaximumOnlyClearExperience) {
    FriendRecord unit = FixedUnit();
    unit.m_nMaxLevel = 30;
    unit.m_nLevel = 30;
    unit.m_nExp = 70;
    unit.m_Stats[2].m_nBase = 44;
    // The value deliberately disagrees with the base of 44: if a level-up at the maximum
    // recalculated the statistics, the 3 would be lost.
    unit.m_Stats[2].m_nValue = 3;
    unit.ApplyLevelUps(0);
    EXPECT_EQ(unit.m_nExp, 0);
    EXPECT_EQ(unit.m_Stats[2].m_nValue, 3);
}

TEST_F(UnitGrowthTest, GrowthRemaindersAreDrawnInStatisticOrder) {
    FriendRecord unit;
    SRand(7);
    unit.InitGrowthRemainders(0);
    // Seeding again replays the same numbers, so each remainder can be compared with its own draw,
    // from 0 to 90. Filling the statistics in another order would fail here.
    SRand(7);
    for (int k = 0; k < 9; ++k) EXPECT_EQ(unit.m_nGrowthRest[k], Rand() % 91);
    // An enemy, or a unit being rebuilt, gets the middle value 50 instead of a draw.
    for (auto [enemy, rebuilding] : {std::pair{1, 0}, std::pair{0, 1}}) {
        unit.m_bEnemy = enemy;
        unit.InitGrowthRemainders(rebuilding);
        for (int rest : unit.m_nGrowthRest) EXPECT_EQ(rest, 50);
    }
}

TEST_F(UnitGrowthTest, BonusPointsAreSpreadOverTheGrowthLists) {
    SetClass(10, 10, 100);
    struct Case {
        int min, max;
        int perHit;  // hundredths placed per draw that hits a growing statistic
    };
    // 27 points with weight 1 place 100 hundredths per hit; an empty or
    // reversed range uses its minimum.
    const Case cases[] = {{27, 27, 100}, {27, 20, 100}, {27, 26, 100}};
    // The row 27 to 26 matters because max - min + 1 is 0 there, and taking a random number modulo
    // that span would divide by zero.
    for (const Case& c : cases) {
        SystemData.m_nBonusPointsMin = c.min;
        SystemData.m_nBonusPointsMax = c.max;
        SystemData.m_bBonusCap = 0;
        for (double& weight : SystemData.m_dBonusWeight) weight = 1.0;
        FriendRecord unit = FixedUnit();
        unit.m_bRandomStats = 1;
        unit.BuildFromClass(1, 0, 0);
        int64_t placed = 0;
        for (const CheckedVector<int32_t>& growth : unit.m_Growth) {
            // Entry 0 is skipped since growth starts with the step from level 1 to 2. The linear
            // part is trunc(9000 / 9 + 0.5) = 1000 per level, so whatever exceeds it came from
            // bonus points.
            for (int level = 1; level < 10; ++level) placed += growth[level] - 1000;  // linear 1000
        }
        // All nine statistics grow, so each of the 27 draws hits and the total is 2700, whichever
        // statistics and levels were drawn.
        EXPECT_EQ(placed, 27 * c.perHit) << c.min << ".." << c.max;
    }
}

// A whole random build from one seed, every draw followed by hand. Class 1:
// three levels; HP 20 → 40, attack, defence and speed 10 → 30 grow, the rest
// stay at 10. Two scout points. Seed 305 gives, in draw order:
// - the nine growth remainders (% 91): 1034 9183 30322 1715 9072 29801 7391
//   24202 213 → 33 83 19 77 63 44 20 87 31;
// - the bonus points: 1 + 23227 % 2 = 2, plus 2 × 0.5 = 3, capped at 2;
// - the 27 statistics (% 9): 7 1 6 8 6 4 4 0 8 3 2 3 4 6 5 1 1 5 3 7 5 1 8 6 5
//   4 6. Per hit, trunc(2 × 100 × weight / 27): HP (0.25) 1 once, attack (0.5)
//   3 once, speed (0.25) 1 three times; defence grows but weighs 0, and the
//   stats that do not grow take nothing whatever their weight;
// - the levels of those 7 hundredths (1 + d % 2): HP 23850 → 1; attack 32,
//   1600, 5963 → 1, 1, 2; speed 26773, 23394, 13098 → 2, 1, 1;
// - the aptitude points: 1 + 11959 % 3 = 2, plus 2 × 0.5 = 3 (not capped), to
//   the categories (% 3) 14608 20985 4755 → 1, 0, 0: class {0, 1, 0} becomes {2, 2, 0};
// - skill 1 (category 0, aptitude 2): 2 × 20 + 30 = 70 ≥ 21810 % 100 + 1 = 11,
//   learnt at trunc(5 + 19650 % 4 − 2 × 0.75) = trunc(5.5) = 5;
//   skill 2 (category 1): 2 × 25 + 10 = 60 ≥ 41, at trunc(2 + 16914 % 4 − 2 × 1.5)
//   = 1, raised to 2; skill 3 (category 2, aptitude 0) draws nothing;
//   skill 4 (category 1): 2 × 10 + 40 = 60 < 3266 % 100 + 1 = 67, not learnt.
TEST_F(UnitGrowthTest, RandomBuildDrawsBonusAptitudeAndSkillsInOrder) {
    ClassRecord& unitClass = ClassTable[1];
    unitClass.m_nMaxLevel = 3;
    const int32_t start[9] = {20, 10, 10, 10, 10, 10, 10, 10, 10};
    // An end of 0 under a start of 10 means no growth, not a decline: those lists stay at 0
    // throughout.
    const int32_t end[9] = {40, 0, 30, 30, 0, 0, 0, 0, 30};
    std::copy(std::begin(start), std::end(start), unitClass.m_nStartStat);
    std::copy(std::begin(end), std::end(end), unitClass.m_nEndStat);
    unitClass.m_Aptitude = {0, 1, 0};
    SystemData.m_SkillCategories.resize(3);
    SystemData.m_bScoutBonus = 1;
    SystemData.m_nBonusPointsMin = 1;
    SystemData.m_nBonusPointsMax = 2;
    SystemData.m_dBonusPerScout = 0.5;
    SystemData.m_bBonusCap = 1;
    // The full weights sit on statistics that do not grow, to show that weight alone earns
    // nothing. For the others the fraction is dropped per hit: 200 × 0.25 / 27 = 1.85 places 1,
    // and 200 × 0.5 / 27 = 3.7 places 3.
    const double weights[9] = {0.25, 1.0, 0.5, 0.0, 1.0, 1.0, 1.0, 1.0, 0.25};
    std::copy(std::begin(weights), std::end(weights), SystemData.m_dBonusWeight);
    SystemData.m_nAptitudeMin = 1;
    SystemData.m_nAptitudeMax = 3;
    SystemData.m_dAptitudePerScout = 0.5;
    SystemData.m_bAptitudeCap = 0;
    SkillTable.resize(5);
    // A skill is learnt when aptitude × perPoint + base reaches a roll from 1 to 100. Its level is
    // drawn from minLevel to maxLevel, then lowered by aptitude × cut, truncated and kept at 2 or
    // more.
    struct Learning {
        int32_t category, base, perPoint, minLevel, maxLevel;
        double cut;
    };
    const Learning learning[4] = {{0, 30, 20, 5, 8, 0.75},
                                  {1, 10, 25, 2, 5, 1.5},
                                  {2, 20, 30, 3, 3, 2.5},
                                  {1, 40, 10, 6, 9, 0.5}};
    for (int id = 1; id <= 4; ++id) {
        const Learning& l = learning[id - 1];
        SkillRecord& skill = SkillTable[static_cast<size_t>(id)];
        // The build takes a skill's category from m_nIcon and uses it as the index into the
        // aptitude list.
        skill.m_nIcon = l.category;
        skill.m_nLearnBase = l.base;
        skill.m_nLearnPerPoint = l.perPoint;
        skill.m_nLearnMinLevel = l.minLevel;
        skill.m_nLearnMaxLevel = l.maxLevel;
        skill.m_dLearnCut = l.cut;
    }
    FriendRecord unit;
    unit.m_nClass = 1;
    unit.m_bRandomName = 0;
    unit.m_bRandomStats = 1;
    unit.m_bRandomSkills = 1;
    // The 54th number of the seed: the first one the build leaves.
    SRand(305);
    // The build's draws add up to 53: 9 remainders, 1 bonus total, 27 statistics, 7 levels for the
    // hundredths, 4 for aptitude and 5 for skills.
    for (int i = 0; i < 53; ++i) Rand();
    const int afterBuild = Rand();
    SRand(305);
    unit.BuildFromClass(1, 2, 0);
    // Comparing the next number catches a surplus or missing draw even when every built value
    // happens to be right.
    EXPECT_EQ(Rand(), afterBuild) << "the build drew another count of numbers";

    EXPECT_EQ(std::vector<int32_t>(std::begin(unit.m_nGrowthRest), std::end(unit.m_nGrowthRest)),
              (std::vector<int32_t>{33, 83, 19, 77, 63, 44, 20, 87, 31}));
    // Linear growth: trunc(20 × 100 / 2 + 0.5) = 1000 for the growing stats.
    const std::vector<int32_t> growth[9] = {{0, 1001, 1000}, {0, 0, 0}, {0, 1002, 1001},
                                            {0, 1000, 1000}, {0, 0, 0}, {0, 0, 0},
                                            {0, 0, 0},       {0, 0, 0}, {0, 1002, 1001}};
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(std::vector<int32_t>(unit.m_Growth[k].begin(), unit.m_Growth[k].end()), growth[k])
            << "stat " << k;
    EXPECT_EQ(std::vector<int32_t>(unit.m_Aptitude.begin(), unit.m_Aptitude.end()),
              (std::vector<int32_t>{2, 2, 0}));
    ASSERT_EQ(unit.m_LearnSkills.size(), 2u);
    EXPECT_EQ(unit.m_LearnSkills[0].m_nSkill, 1);
    EXPECT_EQ(unit.m_LearnSkills[0].m_nLevel, 5);
    EXPECT_EQ(unit.m_LearnSkills[1].m_nSkill, 2);
    EXPECT_EQ(unit.m_LearnSkills[1].m_nLevel, 2);
    // There is a slot for each entry of SkillTable, the unused id 0 included, and the slots start
    // out empty.
    EXPECT_EQ(unit.m_Skills.size(), 5u);
    EXPECT_EQ(unit.CountSkills(), 0);  // nothing is learnt at level 1
    for (int k = 0; k < 9; ++k) EXPECT_EQ(unit.m_Stats[k].m_nBase, start[k]) << "stat " << k;
}

// A base chance of 100 meets any roll, so the outcome does not depend on the seed. Skill 1 comes
// at 6 - 2 × 1.0 = 4, and skill 3 at 9 - 2 × 5.0 = -1, raised to 2.
TEST_F(UnitGrowthTest, RandomSkillsAreLearntByAptitudeAndLevel) {
    SetClass(10, 10, 100);
    ClassTable[1].m_Aptitude = {2, 0};
    SkillTable[1].m_nIcon = 0;
    SkillTable[1].m_nLearnBase = 100;
    SkillTable[1].m_nLearnMinLevel = 6;
    SkillTable[1].m_nLearnMaxLevel = 6;
    SkillTable[1].m_dLearnCut = 1.0;
    SkillTable[2].m_nIcon = 1;  // no aptitude in its category
    SkillTable[2].m_nLearnBase = 100;
    SkillTable[3].m_nIcon = 0;
    SkillTable[3].m_nLearnBase = 100;
    SkillTable[3].m_nLearnMinLevel = 9;
    SkillTable[3].m_nLearnMaxLevel = 1;  // reversed range: the minimum
    SkillTable[3].m_dLearnCut = 5.0;     // 9 - 10 is below 2
    FriendRecord unit = FixedUnit();
    unit.m_bRandomSkills = 1;
    unit.BuildFromClass(0, 0, 0);
    ASSERT_EQ(unit.m_LearnSkills.size(), 2u);
    EXPECT_EQ(unit.m_LearnSkills[0].m_nSkill, 1);
    EXPECT_EQ(unit.m_LearnSkills[0].m_nLevel, 4);
    EXPECT_EQ(unit.m_LearnSkills[1].m_nSkill, 3);
    EXPECT_EQ(unit.m_LearnSkills[1].m_nLevel, 2);
    EXPECT_EQ(unit.m_Skills.size(), 4u);
    EXPECT_EQ(unit.CountSkills(), 0);

    unit.m_nLevel = 4;
    unit.m_bRandomSkills = 0;  // keep the learnable list as written
    unit.Relevel();
    EXPECT_EQ(unit.m_nLevel, 4);
    // Skills are learnt level by level, not in list order: skill 3 at level 2 takes the first slot
    // before skill 1 at level 4.
    EXPECT_EQ(unit.m_Skills[0].m_nSkill, 3);
    EXPECT_EQ(unit.m_Skills[1].m_nSkill, 1);
    EXPECT_TRUE(unit.m_LearnSkills.empty());
    EXPECT_EQ(unit.FindSkillSlot(1), 1);
    EXPECT_EQ(unit.FindSkillSlotOfKind(kSkillMagicAttack), 0);
}

TEST_F(UnitGrowthTest, AddSkillAndLearnSkillsUpTo) {
    FriendRecord unit;
    unit.m_Skills.assign(2, SkillSlot());
    // Up to level 3, id 0 and the second entry for skill 3 fill no slot, yet both leave the list
    // together with the entries that were learnt.
    unit.m_LearnSkills = {LearnableSkill(0, 1), LearnableSkill(2, 5), LearnableSkill(3, 1),
                          LearnableSkill(3, 2), LearnableSkill(1, 3)};
    unit.LearnSkillsUpTo(3);
    EXPECT_EQ(unit.m_Skills[0].m_nSkill, 3);
    EXPECT_EQ(unit.m_Skills[1].m_nSkill, 1);
    ASSERT_EQ(unit.m_LearnSkills.size(), 1u);  // only the level-5 entry stays
    EXPECT_EQ(unit.m_LearnSkills[0].m_nSkill, 2);
    // AddSkill answers 0 for the empty id and for a skill the unit already has, just as it does
    // when the slots are full.
    EXPECT_EQ(unit.AddSkill(0), 0);
    EXPECT_EQ(unit.AddSkill(3), 0);
    EXPECT_EQ(unit.AddSkill(2), 0);  // no free slot
    unit.m_Skills = {SkillSlot(1), SkillSlot(3)};
    EXPECT_EQ(unit.FindSkillSlotOfKind(kSkillMagicAttack), 1);
    // Neither skill is of this kind, and the answer is still 0, the same as for a match in the
    // first slot. A caller cannot tell the two apart from the result alone.
    unit.m_Skills = {SkillSlot(1), SkillSlot(2)};
    EXPECT_EQ(unit.FindSkillSlotOfKind(kSkillMagicAttack), 0);
}

TEST_F(UnitGrowthTest, ExperienceGain) {
    SystemData.m_nExpBase = 10;
    SystemData.m_dExpPerLevel = 5.0;
    SystemData.m_dExpBonusRate = 2.0;
    ClassTable[1].m_nExpRate = 150;
    struct Case {
        int opponent, level, bonus, expected;
    };
    // The gain is (base + perLevel × level difference) × class rate: (10 + 5 × 3) × 1.5 = 37.5,
    // cut to 37. Against a much weaker opponent the sum is negative and becomes 0. The bonus
    // doubles the gain before the fraction is cut, hence 75 and not 74.
    const Case cases[] = {{4, 1, 0, 37}, {1, 30, 0, 0}, {4, 1, 1, 75}, {1, 1, 0, 15}};
    for (const Case& c : cases) {
        FriendRecord unit;
        unit.m_nLevel = c.level;
        EXPECT_EQ(unit.CalcExpGain(c.opponent, c.bonus), c.expected)
            << c.opponent << " " << c.level;
    }
}

TEST_F(UnitGrowthTest, MaximumLevelIsKeptWithinRange) {
    // The class maximum is brought into 1 to 999. The unit's level and the length of its growth
    // lists must follow it, or a level could index past the end of a list.
    for (auto [classMax, unitMax] : {std::pair{5000, 999}, std::pair{0, 1}, std::pair{-4, 1}}) {
        ClassTable[1].m_nMaxLevel = classMax;
        FriendRecord unit;
        unit.m_nLevel = 1200;
        unit.FixReferences();
        EXPECT_EQ(unit.m_nMaxLevel, unitMax);
        EXPECT_EQ(unit.m_nLevel, unitMax);
        EXPECT_EQ(unit.m_Growth[8].size(), static_cast<size_t>(unitMax));
    }
}

// A stored negative level becomes 1, so that the next level-up reads the
// growth lists from their start; level 0 is kept as stored.
TEST_F(UnitGrowthTest, NegativeLevelBecomesOne) {
    ClassTable[1].m_nMaxLevel = 10;
    for (auto [stored, loaded] : {std::pair{-3, 1}, std::pair{INT32_MIN, 1}, std::pair{0, 0}}) {
        FriendRecord unit;
        unit.m_nLevel = stored;
        unit.FixReferences();
        EXPECT_EQ(unit.m_nLevel, loaded) << stored;
        // Enough for one level, so the next assertion shows that level-ups really continue from
        // the corrected level.
        unit.m_nExp = 100;
        unit.ApplyLevelUps(1);
        EXPECT_EQ(unit.m_nLevel, loaded + 1) << stored;
    }
}

TEST_F(UnitGrowthTest, StatPercentsApplyToClassStatisticsOnly) {
    FriendRecord unit;
    for (StatEntry& stat : unit.m_Stats) stat.m_nBase = 7;
    // A non-zero own start value exempts a statistic from the percentages, so entry 3 keeps its 7
    // despite the 50 percent.
    unit.m_nOwnStart[3] = 1;
    int32_t percents[9] = {50, 50, 50, 50, 200000, -10, 100, 0, 150};
    unit.ApplyStatPercents(percents);
    // Halves round up: 7 × 50 / 100 = 3.5 becomes 4, and 150 percent gives 10.5, so 11. Results
    // are then held between 0 and 999.
    EXPECT_EQ(unit.m_Stats[0].m_nBase, 4);
    EXPECT_EQ(unit.m_Stats[3].m_nBase, 7);
    EXPECT_EQ(unit.m_Stats[4].m_nBase, 999);
    EXPECT_EQ(unit.m_Stats[5].m_nBase, 0);
    EXPECT_EQ(unit.m_Stats[8].m_nBase, 11);
}

TEST_F(UnitGrowthTest, RandomRangeAndSaturation) {
    EXPECT_EQ(RandomInRange(5, 4), 5);
    EXPECT_EQ(RandomInRange(5, -100), 5);
    EXPECT_EQ(RandomInRange(3, 3), 3);
    // Converting a double outside the int range with a plain cast is undefined in C++, so the
    // function returns the nearest limit instead.
    EXPECT_EQ(TruncateToInt(1e300), 2147483647);
    // The minimum is written as a subtraction because 2147483648 does not fit an int, which would
    // give the negated literal a wider type.
    EXPECT_EQ(TruncateToInt(-1e300), -2147483647 - 1);
    EXPECT_EQ(TruncateToInt(-2.9), -2);
}

}  // namespace
