/*
 * Keeps a terrain kind's saved layout and holds its move cost at 1 or more. A stored cost of 0 or
 * -3 becomes 1 after each load and before each save, so saving can change the record itself.
 */
#include "data/land_record.h"

LandRecord::LandRecord() {
    LandRecord::RegisterMembers(kDataVersion);
}

void LandRecord::RegisterMembers(int nVersion) {
    ClearMembers();
    RegisterInts(&m_nId, 1);
    RegisterInts(&m_nMoveCost, 1);
    RegisterInts(&m_bImpassable, 1);
    RegisterInts(&m_nChip, 1);
    if (nVersion >= 82) RegisterInts(&m_bPercent, 1);
    RegisterInts(m_nModifier, 9);
    RegisterInts(&m_nEffect, 1);
    RegisterInts(&m_nEffectValue, 1);
    RegisterStrings(&m_strName, 1);
    RegisterStrings(&m_strText, 1);
    RegisterStrings(&m_strBackground, 1);
}

void LandRecord::Normalize() {
    if (m_nMoveCost <= 0) m_nMoveCost = 1;
}

bool LandRecord::Load(DataFile& file) {
    bool ok = SerialRecord::Load(file);
    Normalize();
    return ok;
}

void LandRecord::Save(DataFile& file) {
    Normalize();
    SerialRecord::Save(file);
}

void LandRecord::Reset() {
    Clear();
    Normalize();
    // Set outright, so the cost is 1 whatever Clear leaves there.
    m_nMoveCost = 1;
}
