#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "data/friend_record.h"
#include "data/item_slot.h"
#include "foundation/checked_vector.h"
#include "foundation/serial_record.h"

class DataFile;
class StageEntry;

// Sizes of the fixed lists of the progress record.
inline constexpr int kReservedIntCount = 64;
inline constexpr int kClearedFlagCount = 1000;
inline constexpr int kVariableCount = 256;
inline constexpr int kPartySize = 64;
inline constexpr int kSaveSlotCount = 99;

// Everything of a game in progress that is not the party itself.
class ProgressRecord : public SerialRecord {
public:
    ProgressRecord();
    void RegisterMembers(int nVersion) override;
    bool Load(DataFile& file) override;
    void Save(DataFile& file) override;

    void Normalize();
    void Init();

    void InitHireList();
    int AddHireCandidate(const FriendRecord& unit);
    // `entry` is an element of m_HireList (or null).
    int Hire(FriendRecord* entry);
    int AddFallen(FriendRecord* unit);
    // `entry` is an element of m_FallenList (or null).
    int Revive(FriendRecord* entry);

    int FindItemOfKind(int kind);
    int CountItem(int itemId) const;
    int AddItem(int itemId, int n);
    int FilterItems(CheckedVector<ItemSlot>& target, int kind, bool addEmptyRow);
    int AddShopGood(const ItemSlot& entry);
    void SortShopGoods();

    void ResetBgmNames(const std::string (&names)[4]);
    void SetBgmName(std::string_view name, int index);
    void StartNextRound();

    // The conditions of a world-map entry: its required stage is cleared and
    // its variable test holds. An entry whose numbers lie outside the flag
    // and variable lists is never active.
    bool IsEntryActive(const StageEntry& entry) const;

    CheckedVector<FriendRecord> m_HireList;
    CheckedVector<FriendRecord> m_FallenList;
    CheckedVector<int32_t> m_ReservedInts;
    int32_t m_nMoney = 0;
    int32_t m_nScoutPoints = 0;
    CheckedVector<ItemSlot> m_Inventory;
    CheckedVector<ItemSlot> m_ShopGoods;
    int32_t m_nWorldX = 0;
    int32_t m_nWorldY = 0;
    int32_t m_nStageNumber = 0;
    // The stored int32 slot of the stage entry; its value is carried, never used.
    int32_t m_pStageEntry = 0;
    CheckedVector<int32_t> m_ClearedFlags;
    CheckedVector<int32_t> m_Variables;
    int32_t m_nRound = 0;
    int32_t m_nFacing = 0;
    int32_t m_bBackFromStage = 0;
    int32_t m_nPrevWorldX = 0;
    int32_t m_nPrevWorldY = 0;
    int32_t m_bShowOverlay = 0;
    int32_t m_nLastSlot = 0;
    int32_t m_nDifficulty = 0;
    std::string m_BgmNames[4];

    // Run time only: the world-map entry of the stage being played, set when
    // a stage is confirmed; null after loading.
    StageEntry* m_pStageEntryRef = nullptr;
};

extern ProgressRecord Progress;
// The party: exactly 64 slots; a slot whose class is 0 is empty.
extern CheckedVector<FriendRecord> PartyRoster;

// A FriendRecord with every registered member 0: an empty party slot, and the
// element with which stored unit lists grow.
FriendRecord ClearedFriendRecord();
// Index of the lowest empty party slot, or -1 when all 64 are taken.
int FirstEmptyPartySlot();
// The first empty party slot := the unit rebuilt for its level; 0 when full.
int AddUnitToRoster(const FriendRecord& unit);
// Progress and PartyRoster as at start-up.
void ResetProgress();
