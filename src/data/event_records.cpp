/*
 * Streams map events as a nested tree: an event holds pages, a page holds commands, and a command
 * holds its parameter lists. Loading also converts older layouts by file version, renumbering
 * command codes and timings to the current ones. Values that refer to the stage or the database
 * are then forced into range, which needs CurrentStage and the tables to be filled. When the
 * stage's groups are read after its events, those checks are deferred and NormalizeAll applies
 * them later.
 */
#include "data/event_records.h"

#include "data/database_tables.h"
#include "data/event_command_defs.h"
#include "data/record_lists.h"
#include "data/stage_record.h"
#include "foundation/data_file.h"

MapEvent StartEvent;

namespace {

// Below lo becomes lo; otherwise above hi becomes hi (so with hi < lo a low
// value ends on lo and a high one on hi).
void ClampParam(CheckedVector<int32_t>& params, int index, int lo, int hi) {
    int32_t& value = params.CheckedVectorAt(index);
    if (value < lo) {
        value = lo;
    } else if (value > hi) {
        value = hi;
    }
}

int Count(size_t size) {
    return static_cast<int>(size);
}

// Normalize must have sized the parameter list first, because the indexes here are fixed: code 3
// reads index 3 and so needs four values.
void ApplyClamp(EventAct& act) {
    CheckedVector<int32_t>& p = act.m_nValParam;
    const int groups = Count(CurrentStage.m_Groups.size());
    switch (act.m_nCode) {
        case 3:  // ClampMoveCursorParams
            ClampParam(p, 1, 1, groups - 1);
            ClampParam(p, 2, 0, CurrentStage.m_nWidth - 1);
            ClampParam(p, 3, 0, CurrentStage.m_nHeight - 1);
            break;
        case 7: {  // ClampMapChipParams
            const int lands = Count(LandTable.size());
            // This parameter may also be -1, one below the first land id, while the next one must
            // name a real land.
            ClampParam(p, 1, -1, lands - 1);
            ClampParam(p, 2, 0, lands - 1);
            ClampParam(p, 3, 1, groups - 1);
            break;
        }
        case 10:  // ClampStatusParams
            ClampParam(p, 3, 1, groups - 1);
            break;
        case 12:  // ClampItemParams
            // Entry 0 is the "none" item, so the range starts at 1. With 50 items, 0 becomes 1 and
            // 80 becomes 49.
            ClampParam(p, 0, 1, Count(ItemTable.size()) - 1);
            break;
        case 13: {  // ClampShopItems
            const auto items = static_cast<uint32_t>(ItemTable.size());
            // Unknown goods are removed, not clamped, so a bad id does not turn into another item
            // on sale. The unsigned cast removes negative ids as well.
            std::erase_if(act.m_ItemList, [items](const IntRecord& good) {
                return static_cast<uint32_t>(good.m_nValue) >= items;
            });
            break;
        }
        case 14:
        case 15:  // ClampCharacterParam
            ClampParam(p, 0, 1, Count(FriendTable.size()) - 1);
            break;
        default:
            break;
    }
}

}  // namespace

void StrParam::RegisterMembers(int nVersion) {
    ClearMembers();
    RegisterStrings(&m_strValue, 1);
}

void IntRecord::RegisterMembers(int nVersion) {
    ClearMembers();
    RegisterInts(&m_nValue, 1);
}

void EventAct::RegisterMembers(int nVersion) {
    ClearMembers();
    RegisterInts(&m_nCode, 1);
}

void EventAct::Normalize() {
    // The code indexes EventCommandDefs below, so an unknown one leaves the command untouched.
    if (m_nCode < 0 || m_nCode >= kEventCommandCount) return;
    const EventCommandDef& def = EventCommandDefs[m_nCode];
    // Surplus parameters are cut and missing integers are added as 0, giving exactly the counts
    // the code takes.
    m_nValParam.resize(static_cast<size_t>(def.nValParams), 0);
    m_StrParams.resize(static_cast<size_t>(def.nStrParams));
    if (!StageClampsDeferred()) ApplyClamp(*this);
}

bool EventAct::Load(DataFile& file) {
    // Kept in a local so that every conversion below uses the version in force when this command
    // began to load.
    const int version = g_fileVersion;
    if (!SerialRecord::Load(file)) return false;
    if (!LoadIntList(file, m_nValParam)) return false;
    if (!ReadRecordList(m_StrParams, file)) return false;
    // Only files from version 84 on hold an item list; trying to read one from an older file would
    // consume the bytes of whatever follows.
    if (version >= 84) {
        if (!ReadRecordList(m_ItemList, file)) return false;
    } else {
        m_ItemList.clear();
    }
    // Command codes of older files, renumbered to the current ones.
    if (version < 84 && m_nCode >= 2) ++m_nCode;
    if (version < 89 && m_nCode >= 8) ++m_nCode;
    // Checked after renumbering, since that can push a code out of range: 16 in a version 80 file
    // ends as 18 and is refused.
    if (m_nCode < 0 || m_nCode >= kEventCommandCount) return false;
    // 13 is the current number of the command, so this has to follow the renumbering. An empty
    // list gets an element first, so that index 0 exists.
    if (version < 103 && m_nCode == 13) {
        if (m_nValParam.empty()) m_nValParam.push_back(0);
        m_nValParam.CheckedVectorAt(0) = 1;
    }
    Normalize();
    return true;
}

void EventAct::Save(DataFile& file) {
    // Normalizing first makes the written lists match the counts of the command's code.
    Normalize();
    SerialRecord::Save(file);
    SaveIntList(file, m_nValParam);
    SaveVector(file, m_StrParams);
    SaveVector(file, m_ItemList);
}

void EventPage::RegisterMembers(int nVersion) {
    ClearMembers();
    RegisterInts(&m_nGraphic, 1);
    RegisterInts(&m_nTurn, 1);
    RegisterInts(&m_bUseEventVar, 1);
    RegisterInts(&m_nEventVarValue, 1);
    RegisterInts(&m_nEventVarCompare, 1);
    RegisterInts(&m_nVarIndex, 1);
    RegisterInts(&m_nVarValue, 1);
    RegisterInts(&m_nVarCompare, 1);
    RegisterInts(&m_bFirstClearOnly, 1);
    RegisterInts(&m_nPresenceRange, 1);
    RegisterInts(&m_nPresenceWho, 1);
    // Registered only for versions that store it; the fields after it would otherwise be read out
    // of step from an older file.
    if (nVersion >= 90) RegisterInts(&m_nPresenceExists, 1);
    RegisterInts(&m_nPositionGroup, 1);
    RegisterInts(&m_nTiming, 1);
    if (nVersion >= 71) RegisterStrings(&m_strLabel, 1);
}

void EventPage::ValidatePositionGroup() {
    if (StageClampsDeferred()) return;
    // The cast makes negative group numbers fail too. With four groups, 0 to 3 are kept, and -1 or
    // 4 becomes 0.
    if (static_cast<uint32_t>(m_nPositionGroup) >= CurrentStage.m_Groups.size()) {
        m_nPositionGroup = 0;
    }
}

bool EventPage::Load(DataFile& file) {
    const int version = g_fileVersion;
    if (!SerialRecord::Load(file)) return false;
    if (!ReadRecordList(m_Acts, file)) return false;
    // Timings of older files: three battle timings were added before 7.
    if (version < 90 && m_nTiming >= 7) m_nTiming += 3;
    ValidatePositionGroup();
    return true;
}

void EventPage::Save(DataFile& file) {
    ValidatePositionGroup();
    SerialRecord::Save(file);
    SaveVector(file, m_Acts);
}

MapEvent::MapEvent() {
    // A new event has one page, so code that fills it in can start with page 0.
    m_Pages.resize(1);
}

void MapEvent::RegisterMembers(int nVersion) {
    ClearMembers();
    RegisterInts(&m_nX, 1);
    RegisterInts(&m_nY, 1);
    if (nVersion >= 72) {
        RegisterInts(&m_bHeld, 1);
        RegisterInts(&m_pHolder, 1);
    }
    RegisterInts(&m_nEventVar, 1);
    RegisterInts(&m_bRun, 1);
    RegisterStrings(&m_strName, 1);
}

bool MapEvent::Load(DataFile& file) {
    // Cleared before reading, so that even a failed load leaves no pointer to an earlier unit.
    m_pHolderRef = nullptr;
    if (!SerialRecord::Load(file)) return false;
    return ReadRecordList(m_Pages, file);
}

void MapEvent::Save(DataFile& file) {
    SerialRecord::Save(file);
    SaveVector(file, m_Pages);
}

// Has an effect on stage references only once the clamps are no longer deferred. Running it again
// is harmless to values already in range.
void MapEvent::NormalizeAll() {
    for (EventPage& page : m_Pages) {
        page.ValidatePositionGroup();
        for (EventAct& act : page.m_Acts) act.Normalize();
    }
}
