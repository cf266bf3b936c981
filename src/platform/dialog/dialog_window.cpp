#include "platform/dialog/dialog_window.h"

#include <SDL.h>

#include "platform/dialog/dialog_frame.h"
#include "platform/dialog/dialog_paint.h"
#include "platform/input/sdl_input.h"
#include "platform/message_box.h"
#include "platform/process_signals.h"
#include "platform/text_codec.h"
#include "platform/window_mailbox.h"

namespace platform {

namespace {

// How long the loop sleeps when nothing has come (it looks for events and
// sent messages in between).
constexpr uint32_t kIdleSliceMs = 5;

struct HitAreas {
    Rect caption;   // window pixels
    Rect closeBox;  // window pixels
};

bool Inside(const Rect& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// The caption drags the window (where the window manager can move it).
SDL_HitTestResult HitTest(SDL_Window*, const SDL_Point* p, void* data) {
    const auto* areas = static_cast<const HitAreas*>(data);
    if (Inside(areas->caption, p->x, p->y) && !Inside(areas->closeBox, p->x, p->y))
        return SDL_HITTEST_DRAGGABLE;
    return SDL_HITTEST_NORMAL;
}

Rect ToWindow(const Rect& r) {
    return {r.left + kDialogClientX, r.top + kDialogClientY, r.right + kDialogClientX,
            r.bottom + kDialogClientY};
}

void Present(SDL_Window* window, PixelSurface& pixels) {
    SDL_Surface* target = SDL_GetWindowSurface(window);
    if (!target) return;
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
        pixels.Bits(), pixels.Width(), pixels.Height(), 32, pixels.Pitch(), SDL_PIXELFORMAT_RGB888);
    if (!source) return;
    SDL_BlitSurface(source, nullptr, target, nullptr);
    SDL_FreeSurface(source);
    SDL_UpdateWindowSurface(window);
}

DialogKey KeyOf(SDL_Keycode sym, char& letter) {
    switch (sym) {
        case SDLK_TAB:
            return DialogKey::kTab;
        case SDLK_SPACE:
            return DialogKey::kSpace;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return DialogKey::kEnter;
        case SDLK_ESCAPE:
            return DialogKey::kEscape;
        case SDLK_LEFT:
            return DialogKey::kLeft;
        case SDLK_RIGHT:
            return DialogKey::kRight;
        case SDLK_UP:
            return DialogKey::kUp;
        case SDLK_DOWN:
            return DialogKey::kDown;
        default:
            if (sym >= SDLK_a && sym <= SDLK_z) {
                letter = char('A' + (sym - SDLK_a));
                return DialogKey::kLetter;
            }
            return DialogKey::kOther;
    }
}

// The dialog event an SDL event of the dialog's window stands for.
std::optional<DialogEvent> Translate(const SDL_Event& e) {
    DialogEvent event;
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            event.type = e.type == SDL_KEYDOWN ? DialogEvent::kKeyDown : DialogEvent::kKeyUp;
            event.key = KeyOf(e.key.keysym.sym, event.letter);
            event.shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
            return event;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT) return std::nullopt;
            event.type =
                e.type == SDL_MOUSEBUTTONDOWN ? DialogEvent::kMouseDown : DialogEvent::kMouseUp;
            event.x = e.button.x - kDialogClientX;
            event.y = e.button.y - kDialogClientY;
            return event;
        case SDL_MOUSEMOTION:
            event.type = DialogEvent::kMouseMove;
            event.x = e.motion.x - kDialogClientX;
            event.y = e.motion.y - kDialogClientY;
            return event;
        case SDL_WINDOWEVENT:
            if (e.window.event != SDL_WINDOWEVENT_CLOSE) return std::nullopt;
            event.type = DialogEvent::kCloseRequest;
            return event;
        default:
            return std::nullopt;
    }
}

uint32_t WindowIdOf(const SDL_Event& e) {
    switch (e.type) {
        case SDL_WINDOWEVENT:
            return e.window.windowID;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return e.key.windowID;
        case SDL_TEXTINPUT:
            return e.text.windowID;
        case SDL_TEXTEDITING:
            return e.edit.windowID;
        case SDL_MOUSEMOTION:
            return e.motion.windowID;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return e.button.windowID;
        case SDL_MOUSEWHEEL:
            return e.wheel.windowID;
        default:
            return 0;
    }
}

// Drops what is still queued for a window that is gone.
int DropEventsOf(void* data, SDL_Event* e) {
    return WindowIdOf(*e) == *static_cast<uint32_t*>(data) ? 0 : 1;
}

// Centred over the owner when it is shown, else on the usable desktop.
SDL_Point CentredPosition(SDL_Window* owner, int width, int height) {
    SDL_Rect area{0, 0, 640, 480};
    if (owner && (SDL_GetWindowFlags(owner) & SDL_WINDOW_SHOWN)) {
        SDL_GetWindowPosition(owner, &area.x, &area.y);
        SDL_GetWindowSize(owner, &area.w, &area.h);
    } else if (SDL_GetDisplayUsableBounds(0, &area) != 0) {
        area = SDL_Rect{0, 0, 640, 480};
    }
    SDL_Point p{area.x + (area.w - width) / 2, area.y + (area.h - height) / 2};
    if (p.x < 0) p.x = 0;
    if (p.y < 0) p.y = 0;
    return p;
}

}  // namespace

ModalEnd RunModalDialog(DialogState& dialog, const DialogFont& font,
                        const DialogPlacement& placement, const DialogCommandHandler& onCommand) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return ModalEnd::kNotShown;
    // A click that comes with the window's activation presses what it hits,
    // as in Windows (SDL drops it otherwise).
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    PixelSurface pixels;
    PaintDialog(dialog, font, pixels);
    SDL_Window* owner = MessageBoxParent();
    const bool ownerShown = owner && (SDL_GetWindowFlags(owner) & SDL_WINDOW_SHOWN);
    SDL_Point at = CentredPosition(owner, pixels.Width(), pixels.Height());
    if (placement.x && placement.y) at = {*placement.x, *placement.y};
    SDL_Window* window =
        SDL_CreateWindow(SjisToUtf8(dialog.caption).c_str(), at.x, at.y, pixels.Width(),
                         pixels.Height(), SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN);
    if (!window) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return ModalEnd::kNotShown;
    }
    // The window's own pixels, not a texture: SDL would otherwise make the
    // window again for OpenGL on the first draw, under a new X window.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_GetWindowSurface(window);
    const uint32_t id = SDL_GetWindowID(window);
    if (ownerShown) SDL_SetWindowModalFor(window, owner);
    HitAreas areas{ToWindow(DialogCaptionRect(dialog.clientWidth)),
                   ToWindow(DialogCloseBoxRect(dialog.clientWidth))};
    SDL_SetWindowHitTest(window, &HitTest, &areas);
    SDL_ShowWindow(window);
    SDL_RaiseWindow(window);
    SDL_SetWindowInputFocus(window);
    // The cursor moves before the first picture, so whoever sees the dialog
    // drawn sees the cursor where it goes.
    if (placement.cursorX && placement.cursorY) {
        int x = at.x, y = at.y;
        SDL_GetWindowPosition(window, &x, &y);
        SDL_WarpMouseInWindow(window, *placement.cursorX - x, *placement.cursorY - y);
    }
    Present(window, pixels);

    ModalEnd end = ModalEnd::kEnded;
    bool done = false;
    while (!done) {
        ServeSentMessages();
        if (CloseRequestedBySignal()) {
            end = ModalEnd::kInterrupted;
            break;
        }
        // Polled, not waited for: SDL's wait would let other threads wake it
        // through this window, which may be gone by the time they do.
        SDL_Event e;
        if (!SDL_PollEvent(&e)) {
            SDL_Delay(kIdleSliceMs);
            continue;
        }
        bool dirty = false;
        do {
            if (WindowIdOf(e) != id) {
                // The owner takes no input while the dialog is up; a released
                // key still reaches the key state, and pads still come and go.
                if (e.type == SDL_KEYUP || e.type == SDL_JOYDEVICEADDED ||
                    e.type == SDL_JOYDEVICEREMOVED || e.type == SDL_CONTROLLERDEVICEADDED ||
                    e.type == SDL_CONTROLLERDEVICEREMOVED)
                    HandleInputEvent(e);
                continue;
            }
            if (e.type == SDL_KEYUP) HandleInputEvent(e);
            if (e.type == SDL_WINDOWEVENT) dirty = true;
            const std::optional<DialogEvent> event = Translate(e);
            if (!event) continue;
            dirty = true;
            if (const std::optional<int> command = dialog.Handle(*event)) {
                if (onCommand(dialog, *command)) {
                    done = true;
                    break;
                }
            }
        } while (SDL_PollEvent(&e));
        if (dirty && !done) {
            PaintDialog(dialog, font, pixels);
            Present(window, pixels);
        }
    }
    SDL_DestroyWindow(window);
    SDL_PumpEvents();
    uint32_t gone = id;
    SDL_FilterEvents(&DropEventsOf, &gone);
    // The owner gets the keyboard back (without a window manager nobody else gives it).
    if (ownerShown) {
        SDL_RaiseWindow(owner);
        SDL_SetWindowInputFocus(owner);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return end;
}

}  // namespace platform
