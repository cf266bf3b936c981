/*
 * Owns the SDL window, renderer and texture that show the game's frames, and links SDL's event
 * queue to the window mailbox. The window thread alternates between WaitForEvents, which only
 * looks for work, PumpEvents, which drains the queue and posts messages, and
 * PresentSubmittedFrame, which takes the newest frame, uploads it and draws it. Other threads
 * reach it through the mailbox, the frame hand-over and two pieces of shared atomic state here:
 * the pending show request and the wake event. Without an SDL window the same members work on
 * remembered geometry and show state, so callers need no separate path.
 */
#include "platform/window/display_window.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>

#include "platform/input/sdl_input.h"
#include "platform/message_box.h"
#include "platform/text_codec.h"
#include "platform/window/mouse_cursor.h"
#include "platform/window/frame_convert.h"
#include "platform/window/letterbox.h"
#include "platform/window/window_events.h"
#include "platform/window_mailbox.h"

namespace platform {

namespace {

// -1: no request; otherwise a ShowMode.
std::atomic<int> g_showRequest{-1};

// How long an idle WaitForEvents sleeps between looks at the SDL queue and
// the frame hand-over (posts and sends wake it at once).
constexpr uint32_t kIdleSliceMs = 2;

// A desktop for headless runs, where no display can be asked.
constexpr Rect kHeadlessDesktop{0, 0, 1920, 1080};

// The event that wakes the window thread from SDL's wait (0: none registered),
// and whether one is already queued: one is enough until the wait looks again.
std::atomic<uint32_t> g_wakeEventType{0};
std::atomic<bool> g_wakePending{false};

// Installed as the mailbox's wake hook. The exchange lets just one caller push while a wake event
// is pending: three posts in a row put one event in the queue, not three. If SDL does not accept
// the event the flag is taken back, otherwise later wake-ups would be swallowed.
void PushWakeEvent() {
    const uint32_t type = g_wakeEventType.load();
    if (type == 0 || g_wakePending.exchange(true)) return;
    SDL_Event event{};
    event.type = type;
    if (SDL_PushEvent(&event) != 1) g_wakePending.store(false);
}

// Drivers whose event wait blocks until an event and is ended by one pushed
// from another thread; the rest poll inside SDL's wait.
bool DriverWaitIsWakeable(std::string_view driver) {
    return driver == "x11" || driver == "wayland";
}

// SDL looks at open joysticks by polling, also inside its wait.
bool JoysticksArePolled() {
    return SDL_WasInit(SDL_INIT_JOYSTICK) != 0 && SDL_NumJoysticks() > 0;
}

// The window an event belongs to; 0 for events of no window.
uint32_t EventWindowId(const SDL_Event& e) {
    switch (e.type) {
        case SDL_WINDOWEVENT: return e.window.windowID;
        case SDL_KEYDOWN:
        case SDL_KEYUP: return e.key.windowID;
        case SDL_MOUSEMOTION: return e.motion.windowID;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: return e.button.windowID;
        // Joystick and wake events, among others, end up here; the 0 makes IsOtherWindowsEvent let
        // them through.
        default: return 0;
    }
}

void SetError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

}  // namespace

// The request is stored before the wake-up, because a thread woken first could find nothing to do
// and go back to sleep. A second request made before the next PumpEvents replaces the first.
void RequestWindowShow(ShowMode mode) {
    g_showRequest.store(int(mode));
    WakeWindowThread();
}

// Each early return destroys `w`, and the destructor undoes just what the flags and pointers say
// was reached. Set them directly after the step they stand for, or a failed start leaks a
// subsystem or shuts down one it never started.
std::unique_ptr<DisplayWindow> DisplayWindow::Create(const WindowOptions& options,
                                                     std::string* error) {
    std::unique_ptr<DisplayWindow> w(new DisplayWindow());
    w->title_ = options.sjisTitle;
    w->fullscreen_ = options.fullscreen;
    w->vsync_ = options.vsync;
    // Zero or negative sizes become 1, here as in SetClientSize.
    w->clientWidth_ = std::max(1, options.clientWidth);
    w->clientHeight_ = std::max(1, options.clientHeight);
    w->shown_ = options.hidden ? ShowMode::kHidden : ShowMode::kNormal;
    // Drops a request left over from before this window, which the first PumpEvents would
    // otherwise apply to it.
    g_showRequest.store(-1);

    if (options.headless) {
        // Only SDL's event queue, so keyboard events can still be pushed and pumped.
        if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
            SetError(error, SDL_GetError());
            return nullptr;
        }
        w->eventsInit_ = true;
        w->noDisplay_ = true;
        SetSubmitWaitsForDisplay(w->vsync_);
        SetDisplayRefreshRate(0);
        // Posts WM_ACTIVATEAPP 1 only when the window starts shown; a hidden start matches the
        // initial unfocused state and posts nothing.
        w->SimulateFocus();
        return w;
    }

    // The last window closing is a close request for the game to handle, not a quit.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        SetError(error, SDL_GetError());
        return nullptr;
    }
    w->videoInit_ = true;

    uint32_t flags = 0;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window_ = SDL_CreateWindow(SjisToUtf8(w->title_).c_str(), w->position_.x, w->position_.y,
                                  w->clientWidth_, w->clientHeight_, flags);
    if (!w->window_) {
        SetError(error, SDL_GetError());
        return nullptr;
    }
    uint32_t renderFlags = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    w->renderer_ = SDL_CreateRenderer(w->window_, -1, renderFlags);
    if (!w->renderer_) {
        // The second try asks for SDL's software renderer by name, so a machine without a usable
        // accelerated one still gets a picture.
        w->renderer_ = SDL_CreateRenderer(w->window_, -1, renderFlags | SDL_RENDERER_SOFTWARE);
    }
    if (!w->renderer_) {
        SetError(error, SDL_GetError());
        return nullptr;
    }
    // The game reads keys, not text; no input method should open over it.
    SDL_StopTextInput();
    SetMessageBoxParent(w->window_);
    SetSubmitWaitsForDisplay(w->vsync_);
    w->redraw_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    // These drivers do give a window and a renderer, so `window_` is set while `noDisplay_` is
    // true. Code that asks about show state or focus must test `noDisplay_`; code that calls SDL
    // on the window must test `window_`.
    w->noDisplay_ =
        driver && (std::string_view(driver) == "dummy" || std::string_view(driver) == "offscreen");
    if (driver && DriverWaitIsWakeable(driver)) {
        // The event type outlives the window: a later window reuses it instead of registering
        // another. If SDL has no type left, `wakeableWait_` stays false and WaitForEvents works in
        // short slices.
        if (g_wakeEventType.load() == 0) {
            const uint32_t type = SDL_RegisterEvents(1);
            if (type != static_cast<uint32_t>(-1)) g_wakeEventType.store(type);
        }
        w->wakeableWait_ = g_wakeEventType.load() != 0;
        if (w->wakeableWait_) SetWindowWakeHook(&PushWakeEvent);
    }
    w->NoteRefreshRate();
    w->SimulateFocus();
    return w;
}

// Runs in reverse order of creation. The texture goes before the renderer, since destroying an SDL
// renderer frees its textures too, and the window goes before the video subsystem that holds it.
DisplayWindow::~DisplayWindow() {
    // No wake event is pushed into an SDL that has been shut down.
    if (wakeableWait_) SetWindowWakeHook(nullptr);
    SetSubmitWaitsForDisplay(false);
    if (window_) SetMessageBoxParent(nullptr);
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (eventsInit_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

void DisplayWindow::SetTitle(std::string_view sjisTitle) {
    title_ = std::string(sjisTitle);
    if (window_) SDL_SetWindowTitle(window_, SjisToUtf8(title_).c_str());
}

// SDL places the client area, while callers give the corner of the frame around it, so the borders
// are added here and subtracted again in OuterPosition. With a left border of 5 and a top border
// of 30, outer (100, 100) puts the client area at (105, 130).
void DisplayWindow::SetOuterPosition(int x, int y) {
    if (!window_) {
        position_ = {x, y};
        return;
    }
    int top = 0, left = 0;
    SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr);
    SDL_SetWindowPosition(window_, x + left, y + top);
}

Point DisplayWindow::OuterPosition() const {
    if (!window_) return position_;
    int x = 0, y = 0, top = 0, left = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr);
    return {x - left, y - top};
}

// Centres the whole frame, borders included, in the usable area. A headless 640 × 480 window has
// no borders and lands at ((1920 - 640) / 2, (1080 - 480) / 2) = (640, 300).
void DisplayWindow::CenterOnDesktop() {
    Rect desktop = DesktopBounds();
    int top = 0, left = 0, bottom = 0, right = 0;
    if (window_) SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right);
    Rect client = ClientRectOnScreen();
    int outerWidth = client.Width() + left + right;
    int outerHeight = client.Height() + top + bottom;
    SetOuterPosition(desktop.left + (desktop.Width() - outerWidth) / 2,
                     desktop.top + (desktop.Height() - outerHeight) / 2);
}

void DisplayWindow::SetClientSize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    clientWidth_ = width;
    clientHeight_ = height;
    if (window_) SDL_SetWindowSize(window_, width, height);
    redraw_ = true;
}

Rect DisplayWindow::ClientRectOnScreen() const {
    if (!window_) {
        if (fullscreen_) return kHeadlessDesktop;
        return {position_.x, position_.y, position_.x + clientWidth_, position_.y + clientHeight_};
    }
    int x = 0, y = 0, width = 0, height = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_GetWindowSize(window_, &width, &height);
    return {x, y, x + width, y + height};
}

void DisplayWindow::SetResizable(bool resizable) {
    if (window_) SDL_SetWindowResizable(window_, resizable ? SDL_TRUE : SDL_FALSE);
}

// SDL refuses limits below 1, hence the clamping. A maximum of 0 therefore means one pixel here,
// not "no limit".
void DisplayWindow::SetSizeLimits(int minWidth, int minHeight, int maxWidth, int maxHeight) {
    if (!window_) return;
    SDL_SetWindowMinimumSize(window_, std::max(1, minWidth), std::max(1, minHeight));
    SDL_SetWindowMaximumSize(window_, std::max(1, maxWidth), std::max(1, maxHeight));
}

// When SDL refuses the switch, `fullscreen_` keeps its old value, so IsFullscreen goes on telling
// the state before the call. Headless, only the flag changes, and ClientRectOnScreen and
// OutputSize then answer with the headless desktop.
bool DisplayWindow::SetFullscreen(bool fullscreen) {
    if (window_ &&
        SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        return false;
    }
    fullscreen_ = fullscreen;
    redraw_ = true;
    return true;
}

// Posts on a change only: going from normal to maximised keeps the focus and sends nothing, while
// minimising afterwards sends one 0. With a real display it does nothing, as the focus events come
// from SDL.
void DisplayWindow::SimulateFocus() {
    if (!noDisplay_) return;
    bool focused = shown_ == ShowMode::kNormal || shown_ == ShowMode::kMaximized;
    if (focused == simulatedFocus_) return;
    simulatedFocus_ = focused;
    PostWindowMessage({WM_ACTIVATEAPP, focused ? 1u : 0u, 0});
}

void DisplayWindow::Show(ShowMode mode) {
    // Must be set before SimulateFocus, which derives the focus from it.
    shown_ = mode;
    redraw_ = true;
    SimulateFocus();
    if (!window_) return;
    switch (mode) {
        case ShowMode::kHidden:
            SDL_HideWindow(window_);
            break;
        case ShowMode::kNormal:
            SDL_ShowWindow(window_);
            // Showing alone would leave a minimised or maximised window in that state; restoring
            // brings back its normal size.
            SDL_RestoreWindow(window_);
            break;
        case ShowMode::kMaximized:
            SDL_ShowWindow(window_);
            SDL_MaximizeWindow(window_);
            break;
        case ShowMode::kMinimizedNoActivate:
            SDL_MinimizeWindow(window_);
            break;
    }
}

bool DisplayWindow::IsVisible() const {
    // Headless windows always have `noDisplay_` set, so the SDL query below never gets a null
    // window. The same holds for IsMinimized and IsMaximized.
    if (noDisplay_) return shown_ != ShowMode::kHidden;
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) != 0;
}

bool DisplayWindow::IsMinimized() const {
    if (noDisplay_) return shown_ == ShowMode::kMinimizedNoActivate;
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0;
}

bool DisplayWindow::IsMaximized() const {
    if (noDisplay_) return shown_ == ShowMode::kMaximized;
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) != 0;
}

void DisplayWindow::SetVSync(bool on) {
    if (renderer_) SDL_RenderSetVSync(renderer_, on ? 1 : 0);
    vsync_ = on;
    SetSubmitWaitsForDisplay(on);
    // Without a display the refresh rate stays unknown, so the timer paces.
    NoteRefreshRate();
}

// A rate of 0 stands for "unknown". It has to be called again whenever the window may have reached
// another display or vsync changes.
void DisplayWindow::NoteRefreshRate() {
    SDL_DisplayMode mode{};
    const bool known = window_ && !noDisplay_ && SDL_GetWindowDisplayMode(window_, &mode) == 0;
    SetDisplayRefreshRate(known ? mode.refresh_rate : 0);
}

void DisplayWindow::ApplyShowRequest() {
    // Reading and clearing in one step means that a request stored by another thread meanwhile is
    // either taken now or kept for the next pump, never lost.
    int request = g_showRequest.exchange(-1);
    if (request >= 0) Show(ShowMode(request));
}

void DisplayWindow::ApplyCursor() {
    const int shown = CursorShown() ? 1 : 0;
    // SDL is called only when the state differs from the one last applied. The initial -1 equals
    // neither 0 nor 1, so the first call with a window always applies.
    if (!window_ || shown == cursorShown_) return;
    SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
    cursorShown_ = shown;
}

bool DisplayWindow::IsOtherWindowsEvent(const SDL_Event& event) const {
    if (!window_) return false;
    const uint32_t id = EventWindowId(event);
    // A released key still counts wherever it was let go.
    if (event.type == SDL_KEYUP) return false;
    return id != 0 && id != SDL_GetWindowID(window_);
}

int DisplayWindow::PumpEvents() {
    ApplyShowRequest();
    ApplyCursor();
    int posted = 0;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // What a dialog window left behind is not the game window's (its
        // focus or close would read as the game's).
        if (IsOtherWindowsEvent(event)) continue;
        // Input state sees the event before any message made from it is posted.
        HandleInputEvent(event);
        if (event.type == SDL_WINDOWEVENT) {
            switch (event.window.event) {
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_RESTORED:
                    redraw_ = true;
                    break;
                case SDL_WINDOWEVENT_MOVED:
                case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                    NoteRefreshRate();  // another display may refresh at another rate
                    break;
                default:
                    break;
            }
        }
        if (auto msg = TranslateWindowEvent(event)) {
            // Counts only messages the mailbox accepted, so the result can be lower than the
            // number of translated events.
            if (PostWindowMessage(*msg)) ++posted;
        }
    }
    return posted;
}

// Takes nothing out of any queue. After a true result the caller has to pump, fetch or present, or
// the next call returns at once. A timeout of 0 looks once and returns.
bool DisplayWindow::WaitForEvents(uint32_t timeoutMs) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    const bool windowThread = IsWindowThread();
    for (;;) {
        // Cleared before looking: a wake-up from here on pushes a new event.
        if (wakeableWait_) g_wakePending.store(false);
        // Gathers the display's events into SDL's queue; SDL_HasEvents only looks at what is
        // already there. Headless, that queue holds just what was pushed.
        if (window_) SDL_PumpEvents();
        if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return true;
        if (HasNewSubmittedFrame(frame_.serial) || g_showRequest.load() >= 0) return true;
        Message msg;
        // Peeks without removing, so the message is still there for the loop that fetches it.
        if (windowThread && PeekWindowMessage(msg, false)) return true;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // The remaining time is cut to whole milliseconds, so the wait can end up to one
        // millisecond early.
        if (left.count() <= 0) return false;
        // SDL's wait ends at a display event or at a wake event from the mailbox.
        if (wakeableWait_ && windowThread && !JoysticksArePolled()) {
            // The null pointer makes SDL leave the event in the queue for PumpEvents.
            if (SDL_WaitEventTimeout(nullptr, int(left.count())) == 1) return true;
            left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) return false;
            // An early end without an event is a failed wait: look in slices instead.
        }
        // Without a display nothing but our own threads brings work, and they wake
        // the wait; a display's events are looked for every few milliseconds.
        uint32_t slice = window_ ? uint32_t(std::min<int64_t>(left.count(), kIdleSliceMs))
                                 : uint32_t(left.count());
        if (windowThread) {
            if (WaitWindowMessage(slice)) return true;
        } else {
            // Any other thread only sleeps here, and sees frames, events and show requests when
            // the slice is over.
            SDL_Delay(slice);
        }
    }
}

Point DisplayWindow::OutputSize() const {
    if (!renderer_) {
        if (fullscreen_) return {kHeadlessDesktop.Width(), kHeadlessDesktop.Height()};
        return {clientWidth_, clientHeight_};
    }
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    return {width, height};
}

Rect DisplayWindow::FrameRectInWindow() const {
    Point out = OutputSize();
    const PixelSurface& shown = frame_.pixels;
    // Before the first frame the rectangle is worked out for a 640 × 480 picture, so callers get a
    // usable answer at any time.
    int width = shown.Empty() ? 640 : shown.Width();
    int height = shown.Empty() ? 480 : shown.Height();
    return LetterboxRect(width, height, out.x, out.y);
}

// True means `frame_` can be shown. Without a renderer there is nothing to upload, and any frame
// with pixels counts.
bool DisplayWindow::UploadFrame() {
    const PixelSurface& src = frame_.pixels;
    if (!renderer_) return !src.Empty();
    // The texture is kept while the frame size stays the same. If creation fails, `texture_` is
    // null, so the next frame tries again and Draw shows plain black until then.
    if (!texture_ || textureWidth_ != src.Width() || textureHeight_ != src.Height()) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                     src.Width(), src.Height());
        if (!texture_) return false;
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
        textureWidth_ = src.Width();
        textureHeight_ = src.Height();
    }
    // The texture ignores the alpha byte: 32-bit frames go up as they are,
    // the others are converted straight into it.
    if (src.Format() == PixelFormat::kX8R8G8B8 || src.Format() == PixelFormat::kA8R8G8B8)
        return SDL_UpdateTexture(texture_, nullptr, src.Bits(), src.Pitch()) == 0;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return false;
    const bool converted = ConvertToXrgb(src, frame_.palette, static_cast<uint8_t*>(pixels), pitch);
    // Unlocked before the result is returned, so a failed conversion does not leave the texture
    // locked.
    SDL_UnlockTexture(texture_);
    return converted;
}

// Needs a renderer; both callers check for one. It stops short of presenting so that CaptureWindow
// can read the picture first.
void DisplayWindow::Draw() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (texture_) {
        Rect r = FrameRectInWindow();
        SDL_Rect dst{r.left, r.top, r.Width(), r.Height()};
        SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
    }
}

bool DisplayWindow::PresentSubmittedFrame() {
    bool fresh = TakeSubmittedFrame(frame_);
    if (fresh && !UploadFrame()) fresh = false;
    // A frame whose upload failed counts as not fresh: it is not marked as shown, and something is
    // drawn only if a redraw is due.
    if (!fresh && !redraw_) return false;
    if (renderer_) {
        Draw();
        SDL_RenderPresent(renderer_);
    }
    redraw_ = false;
    // Comes after SDL_RenderPresent, so a submitter waiting for the display is not told of a frame
    // before it was presented. A mere redraw marks nothing.
    if (fresh) MarkFrameShown(frame_.serial);
    return true;
}

// Converts the kept frame rather than reading the screen, so it also works headless. `out` is left
// alone on failure.
bool DisplayWindow::CaptureFrame(PixelSurface& out) const {
    const PixelSurface& src = frame_.pixels;
    if (src.Empty()) return false;
    PixelSurface xrgb(src.Width(), src.Height(), PixelFormat::kX8R8G8B8);
    if (!ConvertToXrgb(src, frame_.palette, xrgb.Bits(), xrgb.Pitch())) return false;
    out = std::move(xrgb);
    return true;
}

bool DisplayWindow::CaptureWindow(PixelSurface& out) {
    if (!renderer_) return false;
    Point size = OutputSize();
    if (size.x <= 0 || size.y <= 0) return false;
    PixelSurface pixels(size.x, size.y, PixelFormat::kX8R8G8B8);
    // Draws afresh and reads before presenting, because SDL does not keep the back buffer's
    // contents valid after a present.
    Draw();
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.Bits(),
                             pixels.Pitch()) != 0) {
        return false;
    }
    SDL_RenderPresent(renderer_);
    for (int y = 0; y < pixels.Height(); ++y) {
        uint32_t* row = pixels.RowAs<uint32_t>(y);
        // Sets the top byte of each pixel to 0xFF, so that the result has the same 0xFFRRGGBB form
        // whatever alpha the renderer returned.
        for (int x = 0; x < pixels.Width(); ++x) row[x] |= 0xFF000000u;
    }
    out = std::move(pixels);
    return true;
}

Rect DisplayWindow::DesktopBounds() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return kHeadlessDesktop;
    SDL_Rect r;
    if (SDL_GetDisplayUsableBounds(0, &r) != 0) return kHeadlessDesktop;
    // SDL gives a size, Rect wants exclusive edges: y = 27 with a height of 1053 gives bottom =
    // 1080.
    return {r.x, r.y, r.x + r.w, r.y + r.h};
}

int DisplayWindow::DesktopBitDepth() {
    SDL_DisplayMode mode;
    if (!SDL_WasInit(SDL_INIT_VIDEO) || SDL_GetDesktopDisplayMode(0, &mode) != 0) return 32;
    int bits = int(SDL_BITSPERPIXEL(mode.format));
    // SDL counts only the colour bits, so a 32-bit desktop without alpha reports 24 and is
    // returned as 32; a 16-bit one stays 16.
    return bits == 24 ? 32 : bits;
}

}  // namespace platform
