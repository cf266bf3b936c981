#pragma once

// A connection to the X display of the on-display tests ($DISPLAY, a virtual
// one that scripts/with-xvfb.sh starts): finds the windows of a process by
// polling, reads their geometry and title, sends clicks and keys through the
// XTest extension, asks a window to close as a window manager does, takes
// screenshots and tells whether the mouse cursor is visible (XFixes).
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace x_test {

using WindowId = unsigned long;  // an X window id

struct Geometry {
    int x = 0, y = 0;  // the window's top-left corner on the root window
    int width = 0, height = 0;
};

// Pixels as 0xAARRGGBB (alpha 0xFF), row by row.
struct Image {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

bool WritePng(const Image& image, const std::filesystem::path& path);

// Polls `done` every few milliseconds until it is true or `ms` have passed.
bool WaitUntil(const std::function<bool()>& done, int ms);

class XSession {
public:
    XSession();  // opens $DISPLAY; Ok() tells whether that worked
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    bool Ok() const { return display_ != nullptr; }
    const std::string& Error() const { return error_; }
    WindowId Root() const;

    // The top-level windows whose _NET_WM_PID is `pid`: the root's children,
    // as the virtual display has no window manager to reparent them.
    std::vector<WindowId> WindowsOf(pid_t pid);
    // Waits until `pid` has a mapped, viewable top-level window and returns it.
    std::optional<WindowId> WaitForWindow(pid_t pid, int ms);
    bool Exists(WindowId window);
    bool Viewable(WindowId window);

    Geometry GeometryOf(WindowId window);
    std::string Title(WindowId window);    // _NET_WM_NAME (UTF-8), else WM_NAME
    std::string ClassOf(WindowId window);  // WM_CLASS's class part

    // Moves the pointer to window-relative (x, y) and clicks `button` there.
    void Click(WindowId window, int x, int y, int button = 1);
    void MovePointer(WindowId window, int x, int y);
    // Gives the window the keyboard focus and presses and releases the key
    // of the keysym `name` ("Escape", "F3", "Return", "z").
    void Key(WindowId window, const char* name);
    // Presses (down) or releases the key alone, for a key held while the
    // caller waits for the program to react.
    void Hold(WindowId window, const char* name, bool down);
    // What a window manager sends for its close box: WM_DELETE_WINDOW.
    void RequestClose(WindowId window);
    // Resizes the window as a window manager does on a drag of its border.
    void Resize(WindowId window, int width, int height);

    // The window's pixels (or the root's) as the screen shows them.
    std::optional<Image> Capture(WindowId window);
    // Whether the pointer's current cursor image has any visible pixel.
    bool CursorVisible();

    void Sync();

private:
    void* display_ = nullptr;  // Display*
    std::string error_;
};

}  // namespace x_test
