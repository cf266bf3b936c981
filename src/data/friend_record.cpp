/*
 * Adds the ally's hire and release fields to the unit record. The registered fields are streamed
 * first and the unit parts after them, in both Load and Save. Reset repeats the constructor's
 * steps apart from registering the members.
 */
#include "data/friend_record.h"

FriendRecord::FriendRecord() {
    FriendRecord::RegisterMembers(kDataVersion);
    Clear();
    ResetUnitParts();
    FixReferences();
    SetFriendDefaults();
}

void FriendRecord::RegisterMembers(int nVersion) {
    // The base class registers first, so the ally's own fields come after the unit's.
    UnitRecord::RegisterMembers(nVersion);
    RegisterInts(&m_nExtra1, 1);
    RegisterInts(&m_nExtra2, 1);
    RegisterInts(&m_bInHireList, 1);
    RegisterInts(&m_bStaysInHireList, 1);
    if (nVersion >= 76) RegisterInts(&m_bNoRelease, 1);
}

void FriendRecord::SetFriendDefaults() {
    m_bEnemy = 0;
    m_bRandomName = 1;
    m_bRandomStats = 1;
    m_bRandomSkills = 1;
    m_bStaysInHireList = 1;
    m_bInHireList = 1;
    m_bNoRelease = 0;
}

void FriendRecord::Reset() {
    Clear();
    ResetUnitParts();
    FixReferences();
    SetFriendDefaults();
}

bool FriendRecord::Load(DataFile& file) {
    if (!SerialRecord::Load(file)) return false;
    DropStoredEventReference();
    if (!LoadUnitParts(file)) return false;
    FixReferences();
    return true;
}

void FriendRecord::Save(DataFile& file) {
    // Repairs references before anything is written, so the file receives the corrected values.
    FixReferences();
    SerialRecord::Save(file);
    SaveUnitParts(file);
}
