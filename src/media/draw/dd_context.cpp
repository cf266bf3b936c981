/*
 * Defines the state shared by the drawing code; both context pointers stay null until a back-end
 * is set up.
 */
#include "media/draw/dd_context.h"

DTCon* lpDTCon = nullptr;
DDCon* lpDDCon = nullptr;
int32_t nBpp = 0;
uint32_t dwTransmit = 0;
PixelLayout SurfaceLayout;
PixelLayout BackBufferLayout;
SD PrimarySD, BackBuffer, FadeSD, VirBackBuffer, WorkSD;
CheckedVector<SD*> ManagedSurfaces;
DDSettings g_DDSettings;

std::unique_ptr<platform::Graphics3D> lpD3D;
std::unique_ptr<platform::Device3D> lpDevice;
std::unique_ptr<platform::Graphics2D> lpDD;
std::shared_ptr<platform::Palette2D> lpDDPalette;
std::shared_ptr<platform::Clipper2D> lpClipper;

namespace {
// A context still allocated at process exit is freed with its texts.
struct ContextReaper {
    // Being defined last here, reaper is destroyed first, before the devices and surfaces above;
    // deleting a null context does nothing.
    ~ContextReaper() {
        delete lpDTCon;
        lpDTCon = nullptr;
        delete lpDDCon;
        lpDDCon = nullptr;
    }
} reaper;
}  // namespace
