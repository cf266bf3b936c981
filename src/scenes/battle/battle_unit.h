#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "data/ai_rule.h"
#include "data/item_slot.h"
#include "data/skill_slot.h"
#include "data/stat_entry.h"
#include "data/unit_record.h"
#include "foundation/checked_vector.h"
#include "foundation/serial_record.h"
#include "media/ui/anim_sequencer.h"
#include "scenes/battle/damage_popup.h"
#include "scenes/battle/timeline_entry.h"

class EnemyRecord;
class FriendRecord;
class LandRecord;
struct SD;

// A rectangle of the battle screen.
struct BattleRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// The working copy of a unit in a battle: filled from its record when the
// battle starts, changed by the actions, written back when it ends.
class BattleUnit : public SerialRecord {
public:
    BattleUnit();
    BattleUnit(const BattleUnit&) = delete;
    BattleUnit& operator=(const BattleUnit&) = delete;

    void RegisterMembers(int nVersion) override;

    void SetupFromFriend(FriendRecord& record);
    void SetupFromEnemy(EnemyRecord& record);
    // HP, SP and the down state into the record; a fallen ally leaves the
    // party (unless fallen allies return) and every fallen unit the map.
    void WriteBack();
    // Terrain modifiers on stats 2..8: the previous land's come off (when
    // given), those of land `terrain` go on.
    void ApplyModifiers(int terrain, const LandRecord* previous);
    // This unit's gauge share per turn, 0..200, against the other's speed.
    int GaugeStep(int otherSpeed) const;
    int BaseHit() const;
    int WeaponCritical() const;
    int WeaponAttribute() const;
    int HitChance(int base, int targetReaction) const;
    int CritChance(int base, int targetReaction) const;
    void RestoreHpSp();
    void Reset();

    // The picture enlarged to 96 × 96 (nothing for no unit or a hidden one).
    void DrawSprite(SD* target, int x, int y);
    // Name, level and the nine stats with the record's values in brackets.
    void DrawStatus(SD* target, int x, int y);
    // SP and `rows` skill rows from `first`; skills that cannot be paid, or
    // that are not quick while quickOnly, in the grey font.
    void DrawSkillList(SD* target, int x, int y, int first, int rows, int quickOnly);
    // The damage number falling over the body; 1 on the frame it ends.
    int DrawPopup(SD* target);

    int Value(int stat) const { return m_Stats[static_cast<size_t>(stat)].m_nValue; }
    int Base(int stat) const { return m_Stats[static_cast<size_t>(stat)].m_nBase; }
    int& ValueRef(int stat) { return m_Stats[static_cast<size_t>(stat)].m_nValue; }

    UnitRecord* m_pUnit = nullptr;
    std::string m_strName;
    int32_t m_bEnemy = 0;
    int32_t m_bLeader = 0;
    int32_t m_nClass = 0;  // 0: no unit
    std::array<StatEntry, kStatCount> m_Stats;
    std::array<ItemSlot, 2> m_Equip;
    CheckedVector<SkillSlot> m_Skills;
    CheckedVector<AiRule> m_AiRules;
    int32_t m_nActions = 0;
    int32_t m_nGauge = 0;
    CheckedVector<TimelineEntry> m_Timeline;
    int32_t m_bStarter = 0;
    int32_t m_bHasActed = 0;
    int32_t m_bQuickUsed = 0;
    // 1 once a time effect has given the unit a further action on the current
    // turn; cleared when the turn moves on.
    int32_t m_bTimeFollowUp = 0;
    int32_t m_nDamageCut = 0;
    int32_t m_nDown = 0;  // 0 standing, 1 fell in this action, 2 fell and hidden
    BattleRect m_rcBody;
    BattleRect m_rcSprite;
    AnimSequencer m_Anim;
    DamagePopup m_Popup;

private:
    void SetupFromUnit(UnitRecord& record);
};
