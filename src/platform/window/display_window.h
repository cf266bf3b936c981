#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/gfx/pixel_surface.h"
#include "platform/window/frame_handoff.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace platform {

struct Point {
    int x = 0, y = 0;
};

enum class ShowMode : uint8_t {
    kHidden,
    kNormal,               // shown and restored to its normal size
    kMaximized,            // shown maximised
    kMinimizedNoActivate,  // minimised, focus left where it is
};

struct WindowOptions {
    int clientWidth = 640;
    int clientHeight = 480;
    bool fullscreen = false;  // the whole desktop, the frame scaled with its aspect kept
    bool resizable = false;   // a frame the user can drag to another size
    bool vsync = false;       // presentation waits for the display, and submitters for it
    bool hidden = true;       // created hidden; Show makes it visible
    bool headless = false;    // no SDL window or renderer at all; frames are kept in memory
    std::string sjisTitle;
};

// The one game window, on the window thread only (the thread that creates it
// must run every member). It shows the frames that SubmitFrame hands over
// from any thread, scaled to the client area with the aspect kept,
// letterboxed with black, nearest pixel, and turns window and keyboard
// events into window messages posted to the window mailbox.
//
// With SDL's dummy video driver the window exists without a display; in
// headless mode no SDL video is used at all (only SDL's event queue) and the
// geometry is merely remembered. In both the last frame shown can be read back.
class DisplayWindow {
public:
    // Null on failure, with SDL's reason in `error`.
    static std::unique_ptr<DisplayWindow> Create(const WindowOptions& options,
                                                 std::string* error = nullptr);
    ~DisplayWindow();
    DisplayWindow(const DisplayWindow&) = delete;
    DisplayWindow& operator=(const DisplayWindow&) = delete;

    bool IsHeadless() const { return window_ == nullptr; }
    SDL_Window* NativeWindow() const { return window_; }

    // Shift-JIS title.
    void SetTitle(std::string_view sjisTitle);
    const std::string& Title() const { return title_; }

    // Geometry, in screen coordinates. The outer position is the top-left
    // corner of the frame around the client area (what "user_data\Window.dat"
    // keeps); the client rectangle is the drawing area, right and bottom exclusive.
    void SetOuterPosition(int x, int y);
    Point OuterPosition() const;
    void CenterOnDesktop();
    void SetClientSize(int width, int height);
    Rect ClientRectOnScreen() const;
    void SetResizable(bool resizable);
    void SetSizeLimits(int minWidth, int minHeight, int maxWidth, int maxHeight);
    // Desktop full screen, or back to the window.
    bool SetFullscreen(bool fullscreen);
    bool IsFullscreen() const { return fullscreen_; }

    // Without a display, showing the window (normal or maximised) posts
    // WM_ACTIVATEAPP 1 as a focused window would get, hiding or minimising it 0.
    void Show(ShowMode mode);
    bool IsVisible() const;
    bool IsMinimized() const;
    bool IsMaximized() const;

    // Presentation waits for the display's vertical blank, and submitters for
    // the presentation (headless: neither, the frame timer paces).
    void SetVSync(bool on);
    bool VSync() const { return vsync_; }

    // The loop of the window thread. PumpEvents hands every SDL event to the
    // keyboard and joystick state, posts the window messages it stands for
    // (returns how many), and applies show requests made from other threads
    // and the cursor's display count (platform::ShowCursor).
    int PumpEvents();
    // Blocks up to `timeoutMs` until an SDL event, a posted window message, a
    // sent one or a submitted frame waits; serves sent messages meanwhile.
    // True when something waits. On a display whose driver can be woken
    // (X11, Wayland) it sleeps in SDL's own wait, which posts, sends and frames
    // wake; elsewhere it looks at the display every few milliseconds.
    bool WaitForEvents(uint32_t timeoutMs);
    // Shows the newest submitted frame, or draws the last one again after the
    // window was uncovered or resized. True when it drew.
    bool PresentSubmittedFrame();
    // Serial of the frame on display (0: none yet).
    uint64_t ShownSerial() const { return frame_.serial; }

    // The last frame shown, as 0xFFRRGGBB in X8R8G8B8 at the frame's own size.
    bool CaptureFrame(PixelSurface& out) const;
    // The client area as the renderer draws it now (scaled, with the bars), in
    // X8R8G8B8 at the output's size; false in headless mode.
    bool CaptureWindow(PixelSurface& out);
    // Where the frame lands in the client area.
    Rect FrameRectInWindow() const;

    // The usable desktop area of the display the window is on (the primary
    // display before one exists), and the desktop's colour depth (24 counts as 32).
    static Rect DesktopBounds();
    static int DesktopBitDepth();

private:
    DisplayWindow() = default;
    bool UploadFrame();
    void Draw();
    void ApplyShowRequest();
    bool IsOtherWindowsEvent(const SDL_Event& event) const;
    void ApplyCursor();
    void SimulateFocus();
    void NoteRefreshRate();
    Point OutputSize() const;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureWidth_ = 0, textureHeight_ = 0;
    bool videoInit_ = false;
    bool eventsInit_ = false;
    // Headless, or a video driver without a display (dummy, offscreen): the
    // show state is the one asked for, and showing the window gives it the focus.
    bool noDisplay_ = false;
    // The window thread sleeps in SDL's event wait; the mailbox wakes it there.
    bool wakeableWait_ = false;
    bool simulatedFocus_ = false;
    int cursorShown_ = -1;  // as last applied over the window; -1 not yet

    std::string title_;
    bool fullscreen_ = false;
    bool vsync_ = false;
    bool redraw_ = false;
    // Headless geometry and state.
    Point position_{100, 100};
    int clientWidth_ = 640, clientHeight_ = 480;
    ShowMode shown_ = ShowMode::kHidden;

    SubmittedFrame frame_;  // the frame on display, as handed over
};

// Any thread: asks the window thread to show the window this way at its next
// PumpEvents (the presenter minimises a full-screen window whose device was
// lost, and shows it again after the restore).
void RequestWindowShow(ShowMode mode);

}  // namespace platform
