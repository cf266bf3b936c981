#pragma once

#include <cstdint>
#include <string>

#include "data/ini_setting.h"
#include "data/menu_flag.h"
#include "data/named_value.h"
#include "foundation/checked_vector.h"
#include "foundation/serial_record.h"

// The settings of a whole game ("data\database\System.dat"): coefficients of
// growth, experience and battle, prices, turn-flow switches, menu switches,
// the attribute and category names and the "System.ini" defaults.
class SystemRecord : public SerialRecord {
public:
    SystemRecord();

    void RegisterMembers(int nVersion) override;
    bool Load(DataFile& file) override;
    void Save(DataFile& file) override;

    void SetDefaults();
    void ComputeDerived();

    int32_t m_bRouteIgnoresReach = 0;
    int32_t m_nBonusPointsMin = 0;
    int32_t m_nBonusPointsMax = 0;
    double m_dBonusPerScout = 0;
    int32_t m_bBonusCap = 0;
    int32_t m_nAptitudeMin = 0;
    int32_t m_nAptitudeMax = 0;
    double m_dAptitudePerScout = 0;
    int32_t m_bAptitudeCap = 0;
    int32_t m_bScoutBonus = 0;
    double m_dBonusWeight[9] = {};
    int32_t m_nEnemyStatRate[9] = {};
    int32_t m_nExpBase = 0;
    double m_dExpPerLevel = 0;
    double m_dExpBonusRate = 0;
    int32_t m_bExtraActionOnKill = 0;
    int32_t m_bAutoTurnEnd = 0;
    int32_t m_nHireBase = 0;
    int32_t m_nHirePerLevel = 0;
    int32_t m_bFallenReturn = 0;
    int32_t m_nReviveBase = 0;
    int32_t m_nRevivePerLevel = 0;
    int32_t m_nReleaseBase = 0;
    int32_t m_nReleasePerLevel = 0;
    int32_t m_nSellRate = 0;
    int32_t m_nBattleTurns = 0;
    // The pairs below are one block each in the file, so they stay adjacent.
    int32_t m_nAttackerGauge = 0;
    int32_t m_nDefenderGauge = 0;
    int32_t m_nAttackerSpeedRate = 0;
    int32_t m_nDefenderSpeedRate = 0;
    int32_t m_bDefenderWaits = 0;
    int32_t m_nSpeedOffset = 0;
    double m_dAttackerActions = 0;
    double m_dDefenderActions = 0;
    double m_dHitRate = 0;
    double m_dCriticalRate = 0;
    double m_dAttackRate = 0;
    double m_dDefenceRate = 0;
    int32_t m_nSpreadMin = 0;
    int32_t m_nSpreadMax = 0;
    int32_t m_nHealRate = 0;
    int32_t m_bFreeOnFail = 0;
    int32_t m_nStartDifficulty = 0;
    int32_t m_nMaxDifficulty = 0;
    int32_t m_bDifficultyPercent = 0;
    int32_t m_nDifficultyStat[9] = {};
    // Music of the stage, battle, world-map and title slots, then the title.
    std::string m_strDefaultBgm[4];
    std::string m_strTitle;

    CheckedVector<NamedValue> m_Attributes;
    CheckedVector<NamedValue> m_SkillCategories;
    CheckedVector<NamedValue> m_ItemCategories;
    CheckedVector<MenuFlag> m_CampMenu;
    CheckedVector<MenuFlag> m_PrepMenu;
    CheckedVector<MenuFlag> m_UnitMenu;
    CheckedVector<MenuFlag> m_MapMenu;
    CheckedVector<MenuFlag> m_BattleMenu;
    CheckedVector<IniSetting> m_IniSettings;

private:
    void FitListSizes();
};

// The game's one system record; built with the defaults, replaced by the file at start-up.
extern SystemRecord SystemData;

// Sizes of the five menu lists: camp, preparation, unit, map, battle.
constexpr int kCampMenuSize = 12;
constexpr int kPrepMenuSize = 7;
constexpr int kUnitMenuSize = 5;
constexpr int kMapMenuSize = 4;
constexpr int kBattleMenuSize = 4;
// The most turns a battle can last (the count from System.dat is cut to it).
constexpr int32_t kMaxBattleTurns = 9999;
// The most a starting action gauge holds (99 actions before the first step);
// the count from System.dat is cut to it.
constexpr int32_t kMaxStartGauge = 99999;
constexpr int kIniSettingCount = 8;
