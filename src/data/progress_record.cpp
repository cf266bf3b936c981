/*
 * Keeps the state of a running game and moves units between the hire list, the fallen list and the
 * party roster. Loading reads the registered fields, then the item, unit and integer lists in the
 * order Save writes them, pads the integer lists and lets Normalize fit the result to the world
 * map and item table. Those two therefore have to be loaded before a progress file. The roster is
 * a global of its own, which Load and Save here do not touch.
 */
#include "data/progress_record.h"

#include <algorithm>

#include "data/database_tables.h"
#include "data/item_list.h"
#include "data/party_link.h"
#include "data/record_lists.h"
#include "data/variable_ops.h"
#include "data/world_map_record.h"
#include "foundation/data_file.h"

ProgressRecord Progress;
// The functions here put a unit into the first slot with class 0 and do not append to the roster.
CheckedVector<FriendRecord> PartyRoster(kPartySize, ClearedFriendRecord());

namespace {

// Unit operations reach the party's inventory and scout points through the
// party link; only the global record is linked.
const bool g_partyLinked = (SetPartyLink(&Progress.m_Inventory, &Progress.m_nScoutPoints), true);

// Entries that exist keep their values, and a list that is already longer is not cut.
void PadTo(CheckedVector<int32_t>& list, int size) {
    if (list.size() < static_cast<size_t>(size)) list.resize(static_cast<size_t>(size), 0);
}

// Index of `entry` in `list`, or -1 when it is not one of its elements.
int IndexIn(const CheckedVector<FriendRecord>& list, const FriendRecord* entry) {
    // Addresses are compared, not contents, so two identical units are told apart.
    for (size_t i = 0; i < list.size(); ++i) {
        if (&list[i] == entry) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

FriendRecord ClearedFriendRecord() {
    FriendRecord record;
    record.Clear();
    return record;
}

int FirstEmptyPartySlot() {
    for (size_t i = 0; i < PartyRoster.size(); ++i) {
        if (PartyRoster[i].m_nClass == 0) return static_cast<int>(i);
    }
    return -1;
}

int AddUnitToRoster(const FriendRecord& unit) {
    const int slot = FirstEmptyPartySlot();
    if (slot < 0) return 0;
    FriendRecord& member = PartyRoster.CheckedVectorAt(slot);
    member = unit;
    // Relevel works on the roster's copy, and the caller's unit stays as it was.
    member.Relevel();
    return 1;
}

void ResetProgress() {
    // Init pads the integer lists without rewriting entries that exist. Emptied first, they come
    // back as zeros, apart from cleared flag 0.
    Progress.m_HireList.clear();
    Progress.m_FallenList.clear();
    Progress.m_Inventory.clear();
    Progress.m_ShopGoods.clear();
    Progress.m_ReservedInts.clear();
    Progress.m_ClearedFlags.clear();
    Progress.m_Variables.clear();
    Progress.Init();
    Progress.m_pStageEntryRef = nullptr;
    PartyRoster.assign(kPartySize, ClearedFriendRecord());
}

ProgressRecord::ProgressRecord() {
    RegisterMembers(kDataVersion);
    Init();
}

void ProgressRecord::RegisterMembers(int nVersion) {
    ClearMembers();
    RegisterInts(&m_nMoney, 1);
    RegisterInts(&m_nScoutPoints, 1);
    RegisterInts(&m_nWorldX, 1);
    RegisterInts(&m_nWorldY, 1);
    RegisterInts(&m_nStageNumber, 1);
    // The version tests stand in field order, not in ascending order. Version 90, for example,
    // registers this group and the music names, but neither the facing group nor the overlay
    // group.
    if (nVersion >= 85) {
        RegisterInts(&m_pStageEntry, 1);
        RegisterInts(&m_nRound, 1);
    }
    if (nVersion >= 324) {
        RegisterInts(&m_nFacing, 1);
        RegisterInts(&m_bBackFromStage, 1);
        RegisterInts(&m_nPrevWorldX, 1);
        RegisterInts(&m_nPrevWorldY, 1);
    }
    if (nVersion >= 100) {
        RegisterInts(&m_bShowOverlay, 1);
        RegisterInts(&m_nLastSlot, 1);
        RegisterInts(&m_nDifficulty, 1);
    }
    if (nVersion >= 77) RegisterStrings(m_BgmNames, 4);
}

void ProgressRecord::Init() {
    Clear();
    PadTo(m_ReservedInts, kReservedIntCount);
    PadTo(m_ClearedFlags, kClearedFlagCount);
    PadTo(m_Variables, kVariableCount);
    // Flag 0 starts out set; StartNextRound sets it again after wiping the flags.
    m_ClearedFlags.CheckedVectorAt(0) = 1;
    m_bShowOverlay = 1;
}

bool ProgressRecord::Load(DataFile& file) {
    // The version is kept from the start, so all tests below use the same value while nested
    // records are loaded.
    const int version = g_fileVersion;
    // The old pointer is dropped before anything is read, so it does not survive a failed load
    // either.
    m_pStageEntryRef = nullptr;
    if (!SerialRecord::Load(file)) return false;

    // Stored lists grow by cleared elements and keep the ones they reuse.
    auto readSlots = [&file](CheckedVector<ItemSlot>& list) {
        int32_t count = 0;
        if (!file.ReadCount(count, kMinRecordStreamBytes)) return false;
        list.resize(static_cast<size_t>(count));
        for (ItemSlot& slot : list) {
            if (!slot.Load(file)) return false;
        }
        return true;
    };
    auto readUnits = [&file](CheckedVector<FriendRecord>& list) {
        int32_t count = 0;
        if (!file.ReadCount(count, FriendRecord::kMinStreamBytes)) return false;
        list.resize(static_cast<size_t>(count), ClearedFriendRecord());
        for (FriendRecord& unit : list) {
            if (!unit.Load(file)) return false;
        }
        return true;
    };
    if (!readSlots(m_Inventory)) return false;
    // A file below version 103 goes straight from the inventory to the hire list; reading a shop
    // list there would shift everything after it.
    if (version >= 103 && !readSlots(m_ShopGoods)) return false;
    // A failure from here on returns before the padding and Normalize, and leaves a record that is
    // only partly replaced.
    if (!readUnits(m_HireList) || !readUnits(m_FallenList)) return false;
    if (!LoadIntList(file, m_ReservedInts)) return false;
    if (!LoadIntList(file, m_ClearedFlags)) return false;
    if (!LoadIntList(file, m_Variables)) return false;

    // The fixed lists are indexed by stage and variable numbers: a file that
    // holds fewer entries is padded with zeros.
    PadTo(m_ReservedInts, kReservedIntCount);
    PadTo(m_ClearedFlags, kClearedFlagCount);
    PadTo(m_Variables, kVariableCount);

    // These four fields are registered from version 324 on, so for an older file they are set here
    // instead of keeping values from the previous game.
    if (version < 324) {
        m_nFacing = 0;
        m_bBackFromStage = 0;
        m_nPrevWorldX = 0;
        m_nPrevWorldY = 0;
    }
    if (version < 421) m_ClearedFlags.CheckedVectorAt(0) = 1;
    // This comes last so that the zeros set above for an old file are checked against the map too.
    Normalize();
    return true;
}

void ProgressRecord::Save(DataFile& file) {
    Normalize();
    SerialRecord::Save(file);
    // The order of these lists has to match the reads in Load, because nothing but position tells
    // them apart.
    SaveVector(file, m_Inventory);
    SaveVector(file, m_ShopGoods);
    SaveVector(file, m_HireList);
    SaveVector(file, m_FallenList);
    SaveIntList(file, m_ReservedInts);
    SaveIntList(file, m_ClearedFlags);
    SaveIntList(file, m_Variables);
}

void ProgressRecord::Normalize() {
    // A cursor off the map, on either side, goes to the map's start; the cell
    // before the last step falls back to the cursor's own cell.
    const auto onMap = [](int32_t value, int32_t size) { return value >= 0 && value < size; };
    if (!onMap(m_nWorldX, WorldMapData.m_nWidth)) m_nWorldX = WorldMapData.m_nStartX;
    if (!onMap(m_nWorldY, WorldMapData.m_nHeight)) m_nWorldY = WorldMapData.m_nStartY;
    // The current cell has to be settled first, as it is the fallback here. On a map 20 wide that
    // starts at 3, a current x of 25 becomes 3, and a previous x of -1 then becomes 3 as well.
    if (!onMap(m_nPrevWorldX, WorldMapData.m_nWidth)) m_nPrevWorldX = m_nWorldX;
    if (!onMap(m_nPrevWorldY, WorldMapData.m_nHeight)) m_nPrevWorldY = m_nWorldY;
    // AddItem only uses slots that exist, so this size is what gives each item of the table room
    // for its stack.
    m_Inventory.resize(ItemTable.size());
    if (m_ShopGoods.size() > ItemTable.size()) m_ShopGoods.resize(ItemTable.size());
    // An item the table no longer has: its inventory entry is emptied (the
    // inventory keeps one entry per item) and its offer leaves the shop.
    const auto unknown = [](const ItemSlot& slot) {
        // A negative id becomes a huge number in the cast and so counts as unknown too.
        return static_cast<uint32_t>(slot.m_nItem) >= ItemTable.size();
    };
    for (ItemSlot& slot : m_Inventory) {
        if (unknown(slot)) slot.m_nItem = slot.m_nCount = 0;
    }
    std::erase_if(m_ShopGoods, unknown);
    // The save lists open on this slot.
    m_nLastSlot = std::clamp(m_nLastSlot, 0, kSaveSlotCount - 1);
}

void ProgressRecord::InitHireList() {
    // Candidates are appended to what the list already holds, so a second call adds them again.
    for (const FriendRecord& record : FriendTable) {
        if (record.m_bInHireList) AddHireCandidate(record);
    }
}

int ProgressRecord::AddHireCandidate(const FriendRecord& unit) {
    // Class 0 marks an empty unit, which would look like a free slot once it is in the party.
    if (unit.m_nClass == 0) return 0;
    m_HireList.push_back(unit);
    m_HireList.back().Relevel();
    return 1;
}

int ProgressRecord::Hire(FriendRecord* entry) {
    if (entry == nullptr) return 0;
    const int slot = FirstEmptyPartySlot();
    if (slot < 0) return 0;
    // The entry may lie inside m_HireList, so it is copied before the erase below, after which the
    // pointer must not be used.
    PartyRoster.CheckedVectorAt(slot) = *entry;
    const int index = IndexIn(m_HireList, entry);
    if (!entry->m_bStaysInHireList) {
        // An entry from outside the hire list has index -1; nothing is removed, and the hire still
        // succeeds.
        if (index >= 0) m_HireList.erase(m_HireList.begin() + index);
        return 1;
    }
    // A unit that stays on offer goes back to its table record, so the next hire starts from that.
    // With an id outside FriendTable the entry keeps its data and is only relevelled.
    const int id = entry->m_nId;
    if (id >= 0 && static_cast<size_t>(id) < FriendTable.size()) {
        *entry = FriendTable.CheckedVectorAt(id);
    }
    entry->Relevel();
    return 1;
}

int ProgressRecord::AddFallen(FriendRecord* unit) {
    if (unit == nullptr || unit->m_nClass == 0) return 0;
    // Both calls change the caller's unit, and the copy is taken after them. The unit is not
    // removed from where it stands; that is left to the caller.
    unit->UnequipAll();
    unit->RestoreHpSp();
    m_FallenList.push_back(*unit);
    return 1;
}

int ProgressRecord::Revive(FriendRecord* entry) {
    if (entry == nullptr) return 0;
    const int slot = FirstEmptyPartySlot();
    if (slot < 0) return 0;
    FriendRecord& member = PartyRoster.CheckedVectorAt(slot);
    // The copy has to come before the erase, which destroys the entry or moves another unit into
    // its place.
    member = *entry;
    // Only the party's copy is marked as standing again, since the fallen entry is about to go.
    member.m_bDown = 0;
    const int index = IndexIn(m_FallenList, entry);
    if (index >= 0) m_FallenList.erase(m_FallenList.begin() + index);
    return 1;
}

int ProgressRecord::FindItemOfKind(int kind) {
    // Without the leading colons the name would find this member, which takes no list.
    return ::FindItemOfKind(m_Inventory, kind);
}

int ProgressRecord::CountItem(int itemId) const {
    return ::CountItem(m_Inventory, itemId);
}

int ProgressRecord::AddItem(int itemId, int n) {
    return ::AddItem(m_Inventory, itemId, n);
}

int ProgressRecord::FilterItems(CheckedVector<ItemSlot>& target, int kind, bool addEmptyRow) {
    FilterItemsByKind(m_Inventory, target, kind, addEmptyRow);
    return static_cast<int>(target.size());
}

int ProgressRecord::AddShopGood(const ItemSlot& entry) {
    for (const ItemSlot& good : m_ShopGoods) {
        if (good.m_nItem == entry.m_nItem) return 0;
    }
    // AddItem fills only existing slots, so an empty one is appended for it. The 99 is cut to the
    // item's maximum stack: an item that stacks to 10 is offered with 10.
    m_ShopGoods.emplace_back();
    return ::AddItem(m_ShopGoods, entry.m_nItem, 99);
}

void ProgressRecord::SortShopGoods() {
    // Normalize and AddShopGood do not keep this order, so the sort has to be repeated after goods
    // are added.
    std::stable_sort(m_ShopGoods.begin(), m_ShopGoods.end(),
                     [](const ItemSlot& a, const ItemSlot& b) { return a.m_nItem < b.m_nItem; });
}

void ProgressRecord::ResetBgmNames(const std::string (&names)[4]) {
    for (int i = 0; i < 4; ++i) m_BgmNames[i] = names[i];
}

void ProgressRecord::SetBgmName(std::string_view name, int index) {
    // An index outside 0 to 3 is ignored without a report.
    if (index >= 0 && index < 4) m_BgmNames[index] = name;
}

void ProgressRecord::StartNextRound() {
    ++m_nRound;
    // Only the cleared flags and the map position start over; money, items, units and variables
    // carry into the new round.
    std::fill(m_ClearedFlags.begin(), m_ClearedFlags.end(), 0);
    PadTo(m_ClearedFlags, kClearedFlagCount);
    m_ClearedFlags.CheckedVectorAt(0) = 1;
    m_nWorldX = WorldMapData.m_nStartX;
    m_nWorldY = WorldMapData.m_nStartY;
}

// An entry is active when its required stage is cleared and its variable passes the comparison. A
// required stage below 1 or a variable index of 0 skips that test. With stage 3 and variable 5,
// flag 3 must not be 0 and variable 5 must compare as asked with the entry's value.
bool ProgressRecord::IsEntryActive(const StageEntry& entry) const {
    if (!entry.HasValidIndices()) return false;
    // The size is checked before the flag is read, so a stage number past the end makes the entry
    // inactive.
    if (entry.m_nRequiredStage >= 1 &&
        static_cast<size_t>(entry.m_nRequiredStage) >= m_ClearedFlags.size()) {
        return false;
    }
    if (entry.m_nRequiredStage >= 1 &&
        m_ClearedFlags.CheckedVectorAt(entry.m_nRequiredStage) == 0) {
        return false;
    }
    if (entry.m_nVarIndex == 0) return true;
    if (static_cast<size_t>(entry.m_nVarIndex) >= m_Variables.size()) return false;
    return CompareInts(m_Variables.CheckedVectorAt(entry.m_nVarIndex), entry.m_nVarValue,
                       entry.m_nVarCompare);
}
