#pragma once

#include <cstdint>
#include <string>

#include "foundation/checked_vector.h"
#include "foundation/serial_record.h"

class DataFile;
class UnitRecord;

// One text parameter of an event command.
class StrParam : public SerialRecord {
public:
    void RegisterMembers(int nVersion) override;
    std::string m_strValue;
};

// One int32 in a list (the goods of the shop command: item ids).
class IntRecord : public SerialRecord {
public:
    void RegisterMembers(int nVersion) override;
    int32_t m_nValue = 1;
};

// One event command with exactly the parameters its code takes.
class EventAct : public SerialRecord {
public:
    void RegisterMembers(int nVersion) override;
    bool Load(DataFile& file) override;
    void Save(DataFile& file) override;
    // Shapes the parameter lists to the code and applies its clamp.
    void Normalize();

    int32_t m_nCode = 0;
    CheckedVector<int32_t> m_nValParam;
    CheckedVector<StrParam> m_StrParams;
    CheckedVector<IntRecord> m_ItemList;
};

class EventPage : public SerialRecord {
public:
    void RegisterMembers(int nVersion) override;
    bool Load(DataFile& file) override;
    void Save(DataFile& file) override;
    // A position group the current stage does not have becomes 0.
    void ValidatePositionGroup();

    int32_t m_nGraphic = 0;
    int32_t m_nTurn = 0;
    int32_t m_bUseEventVar = 0;
    int32_t m_nEventVarValue = 0;
    int32_t m_nEventVarCompare = 0;
    int32_t m_nVarIndex = 0;
    int32_t m_nVarValue = 0;
    int32_t m_nVarCompare = 0;
    int32_t m_bFirstClearOnly = 0;
    int32_t m_nPresenceRange = 0;
    int32_t m_nPresenceWho = 0;
    int32_t m_nPresenceExists = 0;
    int32_t m_nPositionGroup = 0;
    int32_t m_nTiming = 0;
    std::string m_strLabel;
    CheckedVector<EventAct> m_Acts;
};

class MapEvent : public SerialRecord {
public:
    MapEvent();
    void RegisterMembers(int nVersion) override;
    bool Load(DataFile& file) override;
    void Save(DataFile& file) override;

    // Runs every page's group check and every command's clamp again (a stage
    // whose groups were read after its events).
    void NormalizeAll();

    int32_t m_nX = 0;
    int32_t m_nY = 0;
    int32_t m_bHeld = 0;
    // The stored int32 slot of the holder; its value is carried, never used.
    int32_t m_pHolder = 0;
    int32_t m_nEventVar = 0;
    int32_t m_bRun = 0;
    std::string m_strName;
    CheckedVector<EventPage> m_Pages;

    // Run time only: the unit carrying the event, null after loading.
    UnitRecord* m_pHolderRef = nullptr;
};

// The opening event of a new game.
extern MapEvent StartEvent;
