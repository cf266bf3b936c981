/*
 * Finds, inspects and drives the windows of other programs through one Xlib connection, which the
 * constructor opens and the destructor closes. Lookups start from a process id and give window
 * ids, which go stale when their owner destroys the window. Faked input is followed by a sync, so
 * the server has handled it on return, but the program may not have reacted yet; callers poll for
 * that with WaitUntil. Methods that talk to the server use the connection unchecked, so Ok() must
 * hold first.
 */
#include "display/x_session.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/gfx/pixel_readback.h"

namespace x_test {

namespace {

Display* Dpy(void* d) {
    return static_cast<Display*>(d);
}

// X errors (a window that went away between two requests) are answered by
// the calls' results, not by ending the test program.
int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

// Asks for one item; a missing or differently typed property gives count 0 and so no value. Xlib
// hands format 32 items over as C longs, 8 bytes each on 64-bit Linux, hence the unsigned long
// cast.
std::optional<unsigned long> CardinalProperty(Display* d, Window w, const char* name) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::optional<unsigned long> value;
    if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 1, False, XA_CARDINAL, &type,
                           &format, &count, &after, &data) == Success &&
        data && count == 1 && format == 32)
        value = *reinterpret_cast<unsigned long*>(data);
    if (data) XFree(data);
    return value;
}

std::string TextProperty(Display* d, Window w, Atom name, Atom wanted) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string text;
    // The length counts 32-bit units, so 4096 reads at most 16384 bytes and a longer text is cut.
    if (XGetWindowProperty(d, w, name, 0, 4096, False, wanted, &type, &format, &count, &after,
                           &data) == Success &&
        data && format == 8)
        text.assign(reinterpret_cast<char*>(data), count);
    if (data) XFree(data);
    return text;
}

}  // namespace

// The condition is tested before the clock, so it runs once even with `ms` 0, and the last sleep
// can carry the wait a little past the deadline.
bool WaitUntil(const std::function<bool()>& done, int ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

bool WritePng(const Image& image, const std::filesystem::path& path) {
    platform::PixelSurface surface(image.width, image.height, platform::PixelFormat::kX8R8G8B8);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) surface.SetPixel(x, y, image.At(x, y) & 0xFFFFFF);
    return platform::WritePngFile(surface, path);
}

XSession::XSession() {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) {
        error_ = "DISPLAY is not set: run the on-display tests through scripts/with-xvfb.sh";
        return;
    }
    display_ = XOpenDisplay(name);
    if (!display_) {
        error_ = std::string("cannot open the X display ") + name;
        return;
    }
    // The handler holds for the whole process. Xlib's default one exits on an error, while methods
    // such as Exists need their zero result back.
    XSetErrorHandler(IgnoreXError);
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(Dpy(display_), &event, &error, &major, &minor) ||
        !XFixesQueryExtension(Dpy(display_), &event, &error)) {
        error_ = "the X display lacks XTest or XFixes";
        XCloseDisplay(Dpy(display_));
        // Null makes Ok() false and keeps the destructor from closing the connection a second
        // time.
        display_ = nullptr;
    }
}

XSession::~XSession() {
    if (display_) XCloseDisplay(Dpy(display_));
}

WindowId XSession::Root() const {
    return DefaultRootWindow(Dpy(display_));
}

void XSession::Sync() {
    XSync(Dpy(display_), False);
}

std::vector<WindowId> XSession::WindowsOf(pid_t pid) {
    Display* d = Dpy(display_);
    std::vector<WindowId> found;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // The server lists children from the bottom of the stack to the top, and the result keeps that
    // order. A window that goes away during the loop has no readable owner and is skipped.
    if (!XQueryTree(d, Root(), &root, &parent, &children, &count)) return found;
    for (unsigned int i = 0; i < count; ++i) {
        const auto owner = CardinalProperty(d, children[i], "_NET_WM_PID");
        if (owner && pid_t(*owner) == pid) found.push_back(children[i]);
    }
    if (children) XFree(children);
    return found;
}

bool XSession::Exists(WindowId window) {
    XWindowAttributes a;
    return XGetWindowAttributes(Dpy(display_), window, &a) != 0;
}

bool XSession::Viewable(WindowId window) {
    XWindowAttributes a;
    return XGetWindowAttributes(Dpy(display_), window, &a) != 0 && a.map_state == IsViewable;
}

std::optional<WindowId> XSession::WaitForWindow(pid_t pid, int ms) {
    std::optional<WindowId> window;
    WaitUntil(
        [&] {
            for (WindowId w : WindowsOf(pid)) {
                if (Viewable(w)) {
                    window = w;
                    return true;
                }
            }
            return false;
        },
        ms);
    return window;
}

Geometry XSession::GeometryOf(WindowId window) {
    Display* d = Dpy(display_);
    Geometry g;
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, window, &a)) return g;
    Window child = 0;
    // The attributes give a position relative to the parent; translating the window's own (0, 0)
    // gives root coordinates.
    XTranslateCoordinates(d, window, Root(), 0, 0, &g.x, &g.y, &child);
    g.width = a.width;
    g.height = a.height;
    return g;
}

std::string XSession::Title(WindowId window) {
    Display* d = Dpy(display_);
    std::string title = TextProperty(d, window, XInternAtom(d, "_NET_WM_NAME", False),
                                     XInternAtom(d, "UTF8_STRING", False));
    // WM_NAME may come in several encodings, so any type is accepted and the bytes are returned
    // unconverted.
    if (title.empty()) title = TextProperty(d, window, XA_WM_NAME, AnyPropertyType);
    return title;
}

std::string XSession::ClassOf(WindowId window) {
    XClassHint hint{};
    std::string name;
    if (XGetClassHint(Dpy(display_), window, &hint)) {
        if (hint.res_class) name = hint.res_class;
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    return name;
}

void XSession::MovePointer(WindowId window, int x, int y) {
    const Geometry g = GeometryOf(window);
    // XTest takes root coordinates: a window at (100, 50) and the point (10, 20) give (110, 70).
    XTestFakeMotionEvent(Dpy(display_), DefaultScreen(Dpy(display_)), g.x + x, g.y + y, 0);
    Sync();
}

void XSession::Click(WindowId window, int x, int y, int button) {
    MovePointer(window, x, y);
    // The click arrives like real input, at the window under the pointer, so another window
    // covering that point would get it.
    XTestFakeButtonEvent(Dpy(display_), unsigned(button), True, 0);
    XTestFakeButtonEvent(Dpy(display_), unsigned(button), False, 0);
    Sync();
}

void XSession::Key(WindowId window, const char* name) {
    Display* d = Dpy(display_);
    // Without a window manager nothing gives the focus: set it as one would.
    XSetInputFocus(d, window, RevertToPointerRoot, CurrentTime);
    // No modifier is pressed: on a usual layout "A" and "a" name the same key, and both type "a".
    const KeyCode code = XKeysymToKeycode(d, XStringToKeysym(name));
    XTestFakeKeyEvent(d, code, True, 0);
    XTestFakeKeyEvent(d, code, False, 0);
    Sync();
}

void XSession::Hold(WindowId window, const char* name, bool down) {
    Display* d = Dpy(display_);
    XSetInputFocus(d, window, RevertToPointerRoot, CurrentTime);
    XTestFakeKeyEvent(d, XKeysymToKeycode(d, XStringToKeysym(name)), down ? True : False, 0);
    Sync();
}

void XSession::RequestClose(WindowId window) {
    Display* d = Dpy(display_);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server sends the event to the client that created the window.
    // That program decides what to do, so the window may still exist on return.
    XSendEvent(d, window, False, NoEventMask, &e);
    Sync();
}

void XSession::Resize(WindowId window, int width, int height) {
    XResizeWindow(Dpy(display_), window, unsigned(width), unsigned(height));
    Sync();
}

std::optional<Image> XSession::Capture(WindowId window) {
    Display* d = Dpy(display_);
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, window, &a)) return std::nullopt;
    // Gives null when the window is not viewable or reaches past the screen's edge.
    XImage* x =
        XGetImage(d, window, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
    if (!x) return std::nullopt;
    Image image;
    image.width = a.width;
    image.height = a.height;
    image.pixels.resize(size_t(a.width) * size_t(a.height));
    for (int y = 0; y < a.height; ++y) {
        for (int xx = 0; xx < a.width; ++xx) {
            const unsigned long p = XGetPixel(x, xx, y);
            const auto channel = [p](unsigned long mask) {
                // An empty mask has no set bit at which the shift loop below could stop.
                if (mask == 0) return 0u;
                int shift = 0;
                while (!((mask >> shift) & 1)) ++shift;
                const unsigned long max = mask >> shift;
                // Scales to 0-255: mask 0xF800 has shift 11 and max 31, so 31 gives 255 and 16
                // gives 16 * 255 / 31 = 131. An 8-bit channel has max 255 and keeps its value.
                return unsigned(((p & mask) >> shift) * 255 / max);
            };
            image.pixels[size_t(y) * size_t(a.width) + size_t(xx)] =
                0xFF000000u | channel(x->red_mask) << 16 | channel(x->green_mask) << 8 |
                channel(x->blue_mask);
        }
    }
    XDestroyImage(x);
    return image;
}

bool XSession::CursorVisible() {
    XFixesCursorImage* cursor = XFixesGetCursorImage(Dpy(display_));
    if (!cursor) return false;
    bool visible = false;
    const size_t n = size_t(cursor->width) * size_t(cursor->height);
    // Each entry is a 32-bit ARGB value in an unsigned long with alpha in the top byte, so a
    // cursor whose pixels all have alpha 0 counts as hidden.
    for (size_t i = 0; i < n && !visible; ++i) visible = (cursor->pixels[i] >> 24) != 0;
    XFree(cursor);
    return visible;
}

}  // namespace x_test
