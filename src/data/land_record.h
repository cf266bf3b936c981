#pragma once

#include <cstdint>
#include <string>

#include "foundation/serial_record.h"

struct SD;

// One kind of terrain cell ("data\database\Land.dat").
class LandRecord : public SerialRecord {
public:
    LandRecord();

    void RegisterMembers(int nVersion) override;
    bool Load(DataFile& file) override;
    void Save(DataFile& file) override;

    void Normalize();
    void Reset();
    // The name line (with withMove: the move cost or "impassable") and the
    // description in a window sized to them; nothing for an empty text.
    void DrawInfo(SD* target, int32_t x, int32_t y, int32_t withMove);

    int32_t m_nId = 0;
    int32_t m_nMoveCost = 1;  // at least 1
    int32_t m_bImpassable = 0;
    int32_t m_nChip = 0;
    int32_t m_bPercent = 0;  // modifiers in percent of the base values
    int32_t m_nModifier[9] = {};
    int32_t m_nEffect = 0;  // 0 none, 1 battle turn limit scaled
    int32_t m_nEffectValue = 0;
    std::string m_strName;
    std::string m_strText;
    std::string m_strBackground;
};
