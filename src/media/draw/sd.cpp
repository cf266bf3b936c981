/*
 * Allocates whichever back-end part the settings select, keeping one that already exists.
 */
#include "media/draw/sd.h"

#include "media/draw/dd_context.h"

void SD::AllocDT() {
    if (g_DDSettings.bUseDirect3D) {
        if (!lpDT) lpDT = std::make_unique<DT>();
    } else {
        if (!lpDDSH) lpDDSH = std::make_unique<DDSurfaceHolder>();
    }
}
