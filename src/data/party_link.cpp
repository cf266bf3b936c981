/*
 * Holds two pointers to data owned elsewhere and falls back to defaults while they are null;
 * linked data has to outlive its use.
 */
#include "data/party_link.h"

namespace {

// Null is a constant initialiser, so a link set while another file's globals are built is not
// overwritten later.
CheckedVector<ItemSlot>* g_pInventory = nullptr;
const int32_t* g_pScoutPoints = nullptr;

CheckedVector<ItemSlot>& UnlinkedInventory() {
    static CheckedVector<ItemSlot> inventory;
    return inventory;
}

}  // namespace

void SetPartyLink(CheckedVector<ItemSlot>* inventory, const int32_t* scoutPoints) {
    g_pInventory = inventory;
    g_pScoutPoints = scoutPoints;
}

CheckedVector<ItemSlot>& PartyInventory() {
    return g_pInventory != nullptr ? *g_pInventory : UnlinkedInventory();
}

int32_t PartyScoutPoints() {
    return g_pScoutPoints != nullptr ? *g_pScoutPoints : 0;
}
