#pragma once

// What the on-display tests of the start-up dialog and the message boxes
// share: the player's windows found by title, our own drawing of a dialog
// to compare the screen with, and the screenshots they leave.
#include <sys/types.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "display/x_session.h"
#include "platform/dialog/dialog_frame.h"
#include "platform/dialog/dialog_paint.h"

namespace dialog_display {

// Screenshots go to $QUILLFEN_DISPLAY_SHOTS, else "display-shots" in the
// tests' working folder.
inline std::filesystem::path ShotPath(const std::string& name) {
    const char* dir = std::getenv("QUILLFEN_DISPLAY_SHOTS");
    std::filesystem::path folder = dir ? dir : "display-shots";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return folder / name;
}

// A viewable top-level window of the process with this title (UTF-8).
inline std::optional<x_test::WindowId> WaitForWindowTitled(x_test::XSession& x, pid_t pid,
                                                           const std::string& title, int ms) {
    std::optional<x_test::WindowId> found;
    x_test::WaitUntil(
        [&] {
            for (x_test::WindowId w : x.WindowsOf(pid)) {
                if (x.Viewable(w) && x.Title(w) == title) {
                    found = w;
                    return true;
                }
            }
            return false;
        },
        ms);
    return found;
}

// Pixels where the screen differs from our own drawing of the dialog (the
// sizes must match too: a size mismatch counts every pixel).
inline int DifferingPixels(const x_test::Image& shown, const platform::DialogState& dialog,
                           const platform::DialogFont& font) {
    platform::PixelSurface drawn;
    platform::PaintDialog(dialog, font, drawn);
    if (shown.width != drawn.Width() || shown.height != drawn.Height())
        return drawn.Width() * drawn.Height();
    int differing = 0;
    for (int y = 0; y < shown.height; ++y) {
        for (int x = 0; x < shown.width; ++x) {
            if ((shown.At(x, y) | 0xFF000000u) != (drawn.PixelAt(x, y) | 0xFF000000u)) ++differing;
        }
    }
    return differing;
}

struct Point {
    int x = 0, y = 0;
};
// Where the mouse pointer is on the screen ($DISPLAY).
inline std::optional<Point> PointerPosition() {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return std::nullopt;
    Window root = 0, child = 0;
    int x = 0, y = 0, wx = 0, wy = 0;
    unsigned int mask = 0;
    std::optional<Point> at;
    if (XQueryPointer(d, DefaultRootWindow(d), &root, &child, &x, &y, &wx, &wy, &mask))
        at = Point{x, y};
    XCloseDisplay(d);
    return at;
}

// The window a window is modal for (WM_TRANSIENT_FOR), 0 when none.
inline x_test::WindowId TransientFor(x_test::WindowId window) {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return 0;
    Window owner = 0;
    if (!XGetTransientForHint(d, window, &owner)) owner = 0;
    XCloseDisplay(d);
    return owner;
}

// The middle of a control, in window pixels.
inline int CentreX(const platform::DialogControl& c) {
    return (c.rect.left + c.rect.right) / 2 + platform::kDialogClientX;
}
inline int CentreY(const platform::DialogControl& c) {
    return (c.rect.top + c.rect.bottom) / 2 + platform::kDialogClientY;
}

}  // namespace dialog_display
