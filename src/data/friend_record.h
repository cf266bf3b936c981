#pragma once

#include <cstdint>

#include "data/unit_record.h"

// An ally: a record of "data\database\Friend.dat", a party member, or an
// entry of the hire and fallen lists.
class FriendRecord : public UnitRecord {
public:
    FriendRecord();

    void RegisterMembers(int nVersion) override;
    bool Load(DataFile& file) override;
    void Save(DataFile& file) override;
    void Reset() override;
    void DrawChip(SD* target, int32_t x, int32_t y, int32_t byDeployment) override;

    int32_t m_nExtra1 = 0;
    int32_t m_nExtra2 = 0;
    int32_t m_bInHireList = 0;
    int32_t m_bStaysInHireList = 0;
    int32_t m_bNoRelease = 0;

    // The smallest stream of one ally: its record stream, nine statistics, two
    // equipment slots and six empty lists.
    static constexpr size_t kMinStreamBytes = 8 + 9 * 8 + 2 * 8 + 12 * 4;

private:
    void SetFriendDefaults();
};
