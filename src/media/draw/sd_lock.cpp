/*
 * Gives direct access to a surface's pixels under either back-end. The SdLock constructor finds
 * the surface to lock and publishes its bits and pitch, and Unlock, also run by the destructor,
 * releases it and sends changes back where a system copy was used. A failed lock leaves m_lpSD and
 * m_lpBits null, so callers must check before touching pixels.
 */
#include "media/draw/sd_lock.h"

#include "foundation/error_log.h"
#include "foundation/sjis_literal.h"
#include "media/draw/dd_context.h"
#include "media/draw/dd_init.h"
#include "media/draw/dd_scene.h"

using platform::kGfxOk;

bool DDLock(SD* sd, DDSURFACEDESC2* desc, void** bits, int32_t depth) {
    if (lpDTCon) {
        ErrorLog(SjisLiteral("D3DではDDLockは未対応"));
        return true;
    }
    if (!sd || !sd->lpDDSH || !sd->lpDDSH->lpSurface || !desc) return false;
    desc->dwSize = 124;
    platform::LockedRect lr;
    if (sd->lpDDSH->lpSurface->Lock(&lr) != kGfxOk) return false;
    desc->dwWidth = sd->lpDDSH->lpSurface->Width();
    desc->dwHeight = sd->lpDDSH->lpSurface->Height();
    desc->lPitch = lr.pitch;
    desc->lpSurface = lr.bits;
    // For another depth *bits is left untouched; SdLock presets it to null and so treats that case
    // as a failed lock.
    if (bits && (depth == 8 || depth == 16 || depth == 24 || depth == 32)) *bits = lr.bits;
    return true;
}

SdLock::SdLock(SD* sd) {
    if (!sd) return;
    if (lpDTCon) {
        // sd may now point to another descriptor. That one is stored in m_lpSD, so Unlock releases
        // the surface that was really locked.
        DDResolveAlias(&sd);
        DDRedirectBackBuffer(&sd);
        m_nBpp = nBpp;
        m_nBytes = nBpp / 8;
        if (!sd->lpDT || !sd->lpDT->lpSurface || m_nBytes <= 0) return;
        DT& dt = *sd->lpDT;
        platform::LockedRect lr;
        // Pixels of such a render target are reached through its system-memory copy, which is
        // refreshed from the target before locking.
        if (dt.bRenderTarget && sd != &BackBuffer && dt.lpSystemSurface) {
            if (lpDevice->GetRenderTargetData(*dt.lpSurface, *dt.lpSystemSurface) != kGfxOk)
                ErrorLog(
                    "FAILED( lpDevice->GetRenderTargetData(lpSD->lpDT->lpSurface,"
                    "lpSD->lpDT->lpSystemSurface) )");
            if (dt.lpSystemSurface->LockRect(&lr) != kGfxOk) {
                ErrorLog("FAILED( lpSD->lpDT->lpSystemSurface->LockRect(&lock, NULL, 0) )");
                return;
            }
            m_bSystemCopy = true;
        } else {
            if (dt.lpSurface->LockRect(&lr) != kGfxOk) {
                ErrorLog("FAILED( lpSD->lpDT->lpSurface->LockRect(&(lock), NULL, 0) )");
                return;
            }
        }
        m_lpBits = lr.bits;
        // The pitch turns from bytes into pixels: 2560 bytes at 4 bytes per pixel gives 640.
        m_nPitch = lr.pitch / m_nBytes;
        // Set only after the lock succeeded, because Unlock takes a non-null m_lpSD to mean there
        // is a lock to release.
        m_lpSD = sd;
        return;
    }
    m_nBpp = nBpp;
    m_nBytes = nBpp / 8;
    DDSURFACEDESC2 desc;
    void* bits = nullptr;
    if (m_nBytes <= 0 || !DDLock(sd, &desc, &bits, nBpp) || !bits) return;
    m_lpBits = bits;
    m_nPitch = desc.lPitch / m_nBytes;
    m_lpSD = sd;
}

void SdLock::Unlock() {
    // Makes a second call harmless, such as the destructor's after an explicit Unlock.
    if (!m_lpSD) return;
    SD* sd = m_lpSD;
    if (lpDTCon && sd->lpDT) {
        DT& dt = *sd->lpDT;
        if (m_bSystemCopy) {
            if (dt.lpSystemSurface->UnlockRect() != kGfxOk)
                ErrorLog("D3D_OK != m_lpSD->lpDT->lpSystemSurface->UnlockRect();");
            // Writes went to the system copy only, so without this upload they would never reach
            // the render target.
            if (!lpDevice || lpDevice->UpdateSurface(*dt.lpSystemSurface, *dt.lpSurface) != kGfxOk)
                ErrorLog(
                    "FAILED( lpDevice->UpdateSurface(m_lpSD->lpDT->lpSystemSurface, NULL, "
                    "m_lpSD->lpDT->lpSurface, NULL)");
        } else if (dt.lpSurface && dt.lpSurface->UnlockRect() != kGfxOk) {
            ErrorLog(sd == &BackBuffer ? "Back :: D3D_OK != m_lpSD->lpDT->lpSurface->UnlockRect();"
                                       : "D3D_OK != m_lpSD->lpDT->lpSurface->UnlockRect();");
        }
    } else if (sd->lpDDSH && sd->lpDDSH->lpSurface) {
        sd->lpDDSH->lpSurface->Unlock();
    }
    m_lpSD = nullptr;
    m_lpBits = nullptr;
    m_bSystemCopy = false;
}
