/*
 * Gives the data tests a private game folder on disk and a small database in memory.
 * TempGameFolder makes a new folder the current one, takes files named by game paths and puts the
 * earlier folder back when destroyed. DatabaseTest rebuilds the global tables before a test and
 * clears them afterwards, with the party linked to the fixture's own inventory and points.
 */
#include "data_test_support.h"

#include "data/party_link.h"
#include "foundation/random.h"
#include "platform/game_path.h"

#include <fstream>
#include <random>

TempGameFolder::TempGameFolder() {
    previous_ = platform::GameFolder();
    std::random_device seed;
    path_ = std::filesystem::temp_directory_path() /
            ("quillfen_data_" + std::to_string(seed()) + std::to_string(seed()));
    std::filesystem::create_directories(path_);
    platform::SetGameFolder(path_);
}

TempGameFolder::~TempGameFolder() {
    platform::SetGameFolder(previous_);
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

// Each backslash ends a folder name: a\b\c.dat creates a and b, and leaves c.dat in part as the
// file name.
void TempGameFolder::WriteFile(const std::string& gamePath, const std::string& bytes) {
    std::filesystem::path host = path_;
    std::string part;
    for (char c : gamePath) {
        if (c == '\\') {
            host /= part;
            part.clear();
        } else {
            part.push_back(c);
        }
    }
    std::filesystem::create_directories(host);
    std::ofstream(host / part, std::ios::binary) << bytes;
    platform::InvalidateGamePathCache();
}

void DatabaseTest::SetUp() {
    ResetDatabase();
    SystemData.m_Attributes.resize(2);
    SystemData.m_SkillCategories.resize(2);
    SystemData.m_ItemCategories.resize(2);

    LandTable.resize(2);
    SkillTable.resize(4);
    SkillTable[3].m_nEffect = kSkillMagicAttack;
    ItemTable.resize(5);
    ItemTable[1].m_nKind = kItemWeapon;
    ItemTable[1].m_nModifier[2] = 5;
    ItemTable[1].m_nHitRate = 80;
    ItemTable[2].m_nKind = kItemWeapon;
    ItemTable[2].m_bPercent = 1;
    ItemTable[2].m_nModifier[2] = 50;
    ItemTable[3].m_nKind = kItemEquipment;
    ItemTable[3].m_nModifier[3] = 7;
    ItemTable[4].m_nKind = kItemMedicine;
    ClassTable.resize(3);
    FriendTable.resize(2);
    AssignTableIds();

    inventory_.assign(8, ItemSlot());
    scoutPoints_ = 0;
    SetPartyLink(&inventory_, &scoutPoints_);
    SRand(1);
}

void DatabaseTest::TearDown() {
    // The link holds addresses of fixture members, so it is cut before they are destroyed.
    SetPartyLink(nullptr, nullptr);
    ResetDatabase();
}
