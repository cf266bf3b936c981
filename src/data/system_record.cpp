/*
 * Fills, loads and saves the game-wide settings and keeps their computed battle figures and list
 * sizes usable. RegisterMembers tells the SerialRecord base which plain fields a given file
 * version holds. Load reads those, then the lists, caps the turn count and starting gauges,
 * recomputes the action counts, supplies what older versions lack and fits the lists. Save
 * recomputes the same counts and writes the lists in the order Load reads them.
 */
#include "data/system_record.h"

#include <algorithm>

#include "data/load_vector.h"
#include "data/truncate_to_int.h"

#include <cstddef>

SystemRecord SystemData;

namespace {

struct IniDefault {
    const char* key;
    int32_t value;
};

// Entry i here is entry i of m_IniSettings, so a new setting belongs at the end: FitListSizes
// fills up a shorter stored list by position.
constexpr IniDefault kIniDefaults[kIniSettingCount] = {
    {"Direct3D", 0}, {"Bgm", 1},        {"SeVolume", 0}, {"WindowMode", 1},
    {"Bpp", 0},      {"FrameRate", 60}, {"VSync", 2},    {"TestMode", 1},
};

void ResizeMenu(CheckedVector<MenuFlag>& menu, int size) {
    menu.resize(static_cast<size_t>(size));
}

void GrowTo(CheckedVector<NamedValue>& list, size_t size) {
    if (list.size() < size) list.resize(size);
}

IniSetting DefaultIniSetting(int index) {
    IniSetting setting;
    setting.m_strKey = kIniDefaults[index].key;
    setting.m_nValue = kIniDefaults[index].value;
    return setting;
}

}  // namespace

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
// RegisterMembers registers each pair by the address of its first field and a count of 2, so the
// second must follow directly; these checks stop the build if a member comes between them.
static_assert(offsetof(SystemRecord, m_nDefenderGauge) ==
              offsetof(SystemRecord, m_nAttackerGauge) + sizeof(int32_t));
static_assert(offsetof(SystemRecord, m_nDefenderSpeedRate) ==
              offsetof(SystemRecord, m_nAttackerSpeedRate) + sizeof(int32_t));
static_assert(offsetof(SystemRecord, m_dDefenderActions) ==
              offsetof(SystemRecord, m_dAttackerActions) + sizeof(double));
#pragma GCC diagnostic pop

SystemRecord::SystemRecord() {
    SystemRecord::RegisterMembers(kDataVersion);
    SetDefaults();
}

// Drops earlier registrations first, so registering again for another version lists no field
// twice. A field added later needs a gate with a new version number, and a value in Load for the
// files below it.
void SystemRecord::RegisterMembers(int nVersion) {
    ClearMembers();
    if (nVersion >= 325) RegisterInts(&m_bRouteIgnoresReach, 1);
    RegisterInts(&m_nBonusPointsMin, 1);
    RegisterInts(&m_nBonusPointsMax, 1);
    RegisterDoubles(&m_dBonusPerScout, 1);
    RegisterInts(&m_bBonusCap, 1);
    RegisterInts(&m_nAptitudeMin, 1);
    RegisterInts(&m_nAptitudeMax, 1);
    RegisterDoubles(&m_dAptitudePerScout, 1);
    RegisterInts(&m_bAptitudeCap, 1);
    RegisterInts(&m_bScoutBonus, 1);
    if (nVersion >= 91) {
        RegisterDoubles(m_dBonusWeight, 9);
        RegisterInts(m_nEnemyStatRate, 9);
    }
    RegisterInts(&m_nExpBase, 1);
    RegisterDoubles(&m_dExpPerLevel, 1);
    RegisterDoubles(&m_dExpBonusRate, 1);
    if (nVersion >= 321) RegisterInts(&m_bExtraActionOnKill, 1);
    if (nVersion >= 322) RegisterInts(&m_bAutoTurnEnd, 1);
    RegisterInts(&m_nHireBase, 1);
    RegisterInts(&m_nHirePerLevel, 1);
    RegisterInts(&m_bFallenReturn, 1);
    RegisterInts(&m_nReviveBase, 1);
    RegisterInts(&m_nRevivePerLevel, 1);
    if (nVersion >= 77) {
        RegisterInts(&m_nReleaseBase, 1);
        RegisterInts(&m_nReleasePerLevel, 1);
    }
    if (nVersion >= 84) RegisterInts(&m_nSellRate, 1);
    if (nVersion >= 74) {
        RegisterInts(&m_nBattleTurns, 1);
        RegisterInts(&m_nAttackerGauge, 2);
        RegisterInts(&m_nAttackerSpeedRate, 2);
    }
    if (nVersion >= 104) {
        RegisterInts(&m_bDefenderWaits, 1);
        RegisterInts(&m_nSpeedOffset, 1);
    }
    if (nVersion >= 74) RegisterDoubles(&m_dAttackerActions, 2);
    if (nVersion >= 88) {
        RegisterDoubles(&m_dHitRate, 1);
        RegisterDoubles(&m_dCriticalRate, 1);
        RegisterDoubles(&m_dAttackRate, 1);
        RegisterDoubles(&m_dDefenceRate, 1);
    }
    if (nVersion >= 80) {
        RegisterInts(&m_nSpreadMin, 1);
        RegisterInts(&m_nSpreadMax, 1);
    }
    if (nVersion >= 76) RegisterInts(&m_nHealRate, 1);
    if (nVersion >= 101) RegisterInts(&m_bFreeOnFail, 1);
    if (nVersion >= 77) {
        RegisterInts(&m_nStartDifficulty, 1);
        RegisterInts(&m_nMaxDifficulty, 1);
        RegisterInts(&m_bDifficultyPercent, 1);
        RegisterInts(m_nDifficultyStat, 9);
        RegisterStrings(m_strDefaultBgm, 4);
    }
    RegisterStrings(&m_strTitle, 1);
}

void SystemRecord::SetDefaults() {
    Clear();
    m_bBonusCap = 1;
    m_bAptitudeCap = 1;
    m_bScoutBonus = 1;
    m_nBattleTurns = 27;
    m_nAttackerGauge = 500;
    m_nDefenderGauge = 0;
    m_nAttackerSpeedRate = 100;
    m_nDefenderSpeedRate = 100;
    m_bDefenderWaits = 0;
    m_nSpeedOffset = 0;
    ComputeDerived();
    m_dHitRate = 5.0;
    m_dCriticalRate = 1.0;
    m_dAttackRate = 1.0;
    m_dDefenceRate = 1.0;
    m_nSpreadMin = 90;
    m_nSpreadMax = 110;
    m_nHealRate = 50;
    m_bFreeOnFail = 1;
    m_nStartDifficulty = 0;
    m_bDifficultyPercent = 1;
    for (int32_t& change : m_nDifficultyStat) change = 10;
    ResizeMenu(m_CampMenu, kCampMenuSize);
    ResizeMenu(m_PrepMenu, kPrepMenuSize);
    ResizeMenu(m_UnitMenu, kUnitMenuSize);
    ResizeMenu(m_MapMenu, kMapMenuSize);
    ResizeMenu(m_BattleMenu, kBattleMenuSize);
    GrowTo(m_Attributes, 2);
    GrowTo(m_SkillCategories, 1);
    GrowTo(m_ItemCategories, 1);
    // Emptied first, so calling SetDefaults again does not append a second set of eight.
    m_IniSettings.clear();
    for (int i = 0; i < kIniSettingCount; ++i) m_IniSettings.push_back(DefaultIniSetting(i));
}

// Each speed rate becomes its share of 200 gauge points per turn, cut to a whole number: rates 100
// and 50 give 133 and 66. Actions are the starting gauge plus step times turns, at 1000 points
// each. The defaults (27 turns, gauges 500 and 0, equal rates) give steps of 100, so 3.2 actions
// for the attacker and 2.7 for the defender.
void SystemRecord::ComputeDerived() {
    double attacker = m_nAttackerSpeedRate * 10.0;
    double defender = m_nDefenderSpeedRate * 10.0;
    double sum = attacker + defender;
    // Two zero speed rates give no steps (neither unit ever acts).
    int32_t stepA = sum != 0 ? TruncateToInt(attacker / sum * 200) : 0;
    int32_t stepD = sum != 0 ? TruncateToInt(defender / sum * 200) : 0;
    int64_t turnsD = m_nBattleTurns;
    // A waiting defender loses the turns the attacker's gauge needs to reach 1000, and one more.
    // Adding 0.99999999999 before the cut rounds up: 500 / 100 gives 5 turns, and 450 / 100 also
    // 5. With the defaults 27 - 5 - 1 = 21 turns remain, or 2.1 actions.
    if (m_bDefenderWaits) {
        // A starting unit without steps never acts, so the waiting defender never acts either.
        turnsD = stepA != 0
                     ? int64_t{m_nBattleTurns} -
                           TruncateToInt((1000.0 - m_nAttackerGauge) / stepA + 0.99999999999) - 1
                     : 0;
    }
    m_dAttackerActions =
        static_cast<double>(int64_t{stepA} * m_nBattleTurns + m_nAttackerGauge) * 0.001;
    m_dDefenderActions = static_cast<double>(stepD * turnsD + m_nDefenderGauge) * 0.001;
}

// Returns false at the first part that cannot be read, before the caps, version steps and list
// sizes are applied, so the record is ready for use only after true.
bool SystemRecord::Load(DataFile& file) {
    const int32_t version = g_fileVersion;
    if (!SerialRecord::Load(file)) return false;
    for (CheckedVector<NamedValue>* list : {&m_Attributes, &m_SkillCategories, &m_ItemCategories}) {
        if (!LoadVector(file, *list)) return false;
    }
    for (CheckedVector<MenuFlag>* menu :
         {&m_CampMenu, &m_PrepMenu, &m_UnitMenu, &m_MapMenu, &m_BattleMenu}) {
        if (!LoadVector(file, *menu)) return false;
    }
    if (version >= 326 && !LoadVector(file, m_IniSettings)) return false;
    // A battle keeps one timeline entry per turn: a damaged turn count could
    // not be held.
    m_nBattleTurns = std::min(m_nBattleTurns, kMaxBattleTurns);
    // So does one timeline entry per action: a damaged starting gauge would
    // give a battle millions of actions in its first turn.
    m_nAttackerGauge = std::min(m_nAttackerGauge, kMaxStartGauge);
    m_nDefenderGauge = std::min(m_nDefenderGauge, kMaxStartGauge);
    // Replaces the action counts read from the file, which may not match the capped turn count and
    // gauges.
    ComputeDerived();

    if (version <= 70) ResizeMenu(m_UnitMenu, kUnitMenuSize);
    if (version < 77) ResizeMenu(m_CampMenu, kCampMenuSize);
    // Camp entries 3 to 10 of these files move up to 4 to 11, and entry 3 also stays, so 3 and 4
    // start out equal. The resize makes index 11 exist first.
    if (version < 103) {
        ResizeMenu(m_CampMenu, kCampMenuSize);
        // Runs downwards so that each entry is copied on before it is overwritten; upwards, entry
        // 3 would fill all the later ones.
        for (int i = 11; i > 3; --i)
            m_CampMenu.CheckedVectorAt(i) = m_CampMenu.CheckedVectorAt(i - 1);
    }
    // RegisterMembers leaves this switch out for these versions, so it gets a fixed value here, as
    // do the later ones below.
    if (version <= 320) m_bExtraActionOnKill = 0;
    if (version < 322) m_bAutoTurnEnd = 0;
    if (version < 323) {
        ResizeMenu(m_PrepMenu, kPrepMenuSize);
        m_PrepMenu.CheckedVectorAt(6).m_bOn = 0;
    }
    if (version < 325) m_bRouteIgnoresReach = 1;
    if (version < 91) {
        // Files before the enemy percentages: enemies keep their class's
        // statistics, as they did then (a zero would leave every enemy at 0 HP).
        for (int32_t& rate : m_nEnemyStatRate) rate = 100;
    }
    FitListSizes();
    return true;
}

// Every list gets the size that the scenes index it with, whatever the file
// held: the menus their command counts, at least one attribute and category
// (index 0 is "none"), and the eight "System.ini" settings, stored ones kept.
void SystemRecord::FitListSizes() {
    ResizeMenu(m_CampMenu, kCampMenuSize);
    ResizeMenu(m_PrepMenu, kPrepMenuSize);
    ResizeMenu(m_UnitMenu, kUnitMenuSize);
    ResizeMenu(m_MapMenu, kMapMenuSize);
    ResizeMenu(m_BattleMenu, kBattleMenuSize);
    GrowTo(m_Attributes, 1);
    GrowTo(m_SkillCategories, 1);
    GrowTo(m_ItemCategories, 1);
    if (m_IniSettings.size() > static_cast<size_t>(kIniSettingCount)) {
        m_IniSettings.resize(kIniSettingCount);
    }
    // Starts at the stored size: with six stored settings, just VSync and TestMode get their
    // defaults.
    for (int i = static_cast<int>(m_IniSettings.size()); i < kIniSettingCount; ++i) {
        m_IniSettings.push_back(DefaultIniSetting(i));
    }
}

void SystemRecord::Save(DataFile& file) {
    ComputeDerived();
    SerialRecord::Save(file);
    SaveVector(file, m_Attributes);
    SaveVector(file, m_SkillCategories);
    SaveVector(file, m_ItemCategories);
    SaveVector(file, m_CampMenu);
    SaveVector(file, m_PrepMenu);
    SaveVector(file, m_UnitMenu);
    SaveVector(file, m_MapMenu);
    SaveVector(file, m_BattleMenu);
    SaveVector(file, m_IniSettings);
}
