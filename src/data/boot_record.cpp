/*
 * Defines the one global set of start-up choices, with Direct3D on and the dialog shown by
 * default.
 */
#include "data/boot_record.h"

BootRecord BootData;

BootRecord::BootRecord() {
    BootRecord::RegisterMembers(kDataVersion);
    Clear();
    m_nDirect3D = 1;
    m_bNoDialog = 0;
}

void BootRecord::RegisterMembers(int nVersion) {
    ClearMembers();
    RegisterInts(&m_nDirect3D, 1);
    RegisterInts(&m_bNoDialog, 1);
}
