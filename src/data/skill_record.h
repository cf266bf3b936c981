#pragma once

#include <cstdint>
#include <string>

#include "foundation/serial_record.h"

class Font;
struct SD;

// Skill effect kinds (`m_nEffect`).
constexpr int32_t kSkillWeaponAttack = 0;
constexpr int32_t kSkillMagicAttack = 1;
constexpr int32_t kSkillHeal = 2;
constexpr int32_t kSkillGuard = 3;
constexpr int32_t kSkillTime = 4;
constexpr int32_t kSkillSupport = 5;
constexpr int32_t kSkillTerrain = 6;

// One skill of "data\database\Skill.dat".
class SkillRecord : public SerialRecord {
public:
    SkillRecord();

    void RegisterMembers(int nVersion) override;
    bool Load(DataFile& file) override;
    void Save(DataFile& file) override;

    // Category and attribute outside the system record's lists become 0.
    void Normalize();
    void SetDefaults();
    // The side a unit target must stand on (0 allies, 1 enemies); 2 and 3: no unit target.
    int TargetSide(int userSide) const;

    // Icon and name in the font, then with showCost the SP cost.
    void DrawRow(SD* target, int32_t x, int32_t y, Font& font, int32_t showCost);
    // The row (font 0, no cost) in a window sized to the name.
    void DrawNameBox(SD* target, int32_t x, int32_t y);
    // The help line in a 608 × 16 window.
    void DrawHelp(SD* target, int32_t x, int32_t y);

    int32_t m_nExtra = 0;
    int32_t m_nId = 0;
    int32_t m_nCost = 0;
    int32_t m_nIcon = 0;  // skill category
    int32_t m_nEffect = 0;
    int32_t m_nTarget = 0;
    int32_t m_nAttribute = 0;
    int32_t m_nHitRate = 100;  // 0 = the user's weapon hit rate
    int32_t m_nPower = 0;
    int32_t m_nCritical = 0;
    int32_t m_nModifier[9] = {};
    int32_t m_nExtra2 = 0;
    int32_t m_nExtra3 = 0;
    int32_t m_bQuick = 0;
    int32_t m_nAnimation = 0;
    int32_t m_nColorAnim = 0;
    int32_t m_nLearnBase = 0;
    int32_t m_nLearnPerPoint = 0;
    int32_t m_nLearnMinLevel = 0;
    int32_t m_nLearnMaxLevel = 0;
    int32_t m_nLearnCutOld = 0;  // the learn-level cut of files before version 96
    double m_dLearnCut = 0;
    std::string m_strName;
    std::string m_strHelp;
    std::string m_strSound;
    std::string m_strExtra;
};
