/*
 * Turns key, mouse and close events into focus moves, checked states and at most one command per
 * event. Handle is the way in; the focus and the held control are kept as indices into `controls`,
 * so inserting, removing or reordering controls leaves both pointing at the wrong ones. Space and
 * the mouse work in two steps, down remembering the control and up activating it, while Enter,
 * letters and arrows onto a radio button activate at once. Checks change before the command is
 * returned, so its receiver sees the new state.
 */
#include "platform/dialog/dialog_state.h"

namespace platform {

namespace {

// The right and bottom edges are outside: a rectangle from 10 to 20 takes x 10 to 19, so two
// controls that touch don't both claim a pixel.
bool Inside(const Rect& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

bool IsButton(ControlKind kind) {
    return kind == ControlKind::kPushButton || kind == ControlKind::kDefPushButton;
}

// Push buttons, default or not, are of one kind for the arrow keys.
bool SameKind(ControlKind a, ControlKind b) {
    return a == b || (IsButton(a) && IsButton(b));
}

}  // namespace

DialogControl* DialogState::Find(int id) {
    for (DialogControl& c : controls) {
        if (c.id == id) return &c;
    }
    return nullptr;
}

const DialogControl* DialogState::Find(int id) const {
    return const_cast<DialogState*>(this)->Find(id);
}

const DialogControl* DialogState::Focused() const {
    return focus_ >= 0 && focus_ < int(controls.size()) ? &controls[size_t(focus_)] : nullptr;
}

bool DialogState::Pressable(int index) const {
    const DialogControl& c = controls[size_t(index)];
    if (!c.enabled) return false;
    return IsButton(c.kind) || c.kind == ControlKind::kRadioButton ||
           c.kind == ControlKind::kCheckBox || c.kind == ControlKind::kCloseBox;
}

// Every pressable control but the close box takes the focus; of a radio
// group only the checked button (or the first, when none is) is a stop.
bool DialogState::IsTabStop(int index) const {
    const DialogControl& c = controls[size_t(index)];
    if (!Pressable(index) || c.kind == ControlKind::kCloseBox) return false;
    if (c.kind != ControlKind::kRadioButton || c.group == 0) return true;
    // With radio buttons at 2, 3 and 4 in one group and 3 checked, only 3 is a stop; with none
    // checked, only 2 is. A checked one ends the search, so it wins over an earlier unchecked one.
    int first = -1;
    for (int i = 0; i < int(controls.size()); ++i) {
        const DialogControl& o = controls[size_t(i)];
        if (o.kind != ControlKind::kRadioButton || o.group != c.group) continue;
        if (o.checked) return i == index;
        if (first < 0) first = i;
    }
    return first == index;
}

void DialogState::FocusFirst() {
    focus_ = -1;
    for (int i = 0; i < int(controls.size()); ++i) {
        if (IsTabStop(i)) {
            focus_ = i;
            return;
        }
    }
}

void DialogState::FocusId(int id) {
    for (int i = 0; i < int(controls.size()); ++i) {
        if (controls[size_t(i)].id == id && Pressable(i)) {
            focus_ = i;
            return;
        }
    }
    FocusFirst();
}

int DialogState::DefaultIndex() const {
    for (int i = 0; i < int(controls.size()); ++i) {
        if (controls[size_t(i)].kind == ControlKind::kDefPushButton) return i;
    }
    return -1;
}

int DialogState::DefaultLookIndex() const {
    const DialogControl* focused = Focused();
    // Enter uses this too, so the button drawn as the default is the one Enter presses.
    if (focused && IsButton(focused->kind)) return focus_;
    return DefaultIndex();
}

int DialogState::PushedIndex() const {
    if (pressed_ < 0) return -1;
    // A mouse press shows only while the pointer is over the control; one by Space has no pointer
    // to follow and shows until it ends.
    return !pressedByMouse_ || pointerOver_ ? pressed_ : -1;
}

bool DialogState::HasCloseBox() const {
    for (const DialogControl& c : controls) {
        if (c.kind == ControlKind::kCloseBox) return c.enabled;
    }
    return false;
}

int DialogState::HitTest(int x, int y) const {
    for (int i = 0; i < int(controls.size()); ++i) {
        // Texts, icons and group boxes aren't pressable, so a group box around radio buttons
        // doesn't take their clicks; where pressable controls overlap, the earlier one wins.
        if (Pressable(i) && Inside(controls[size_t(i)].rect, x, y)) return i;
    }
    return -1;
}

void DialogState::MoveTab(bool back) {
    const int n = int(controls.size());
    if (n == 0) return;
    // With no focus the start is one step before the wanted end: of 5 controls, forward starts at
    // 4 and tests 0 first, back starts at 0 and tests 4 first.
    int at = focus_ < 0 ? (back ? 0 : n - 1) : focus_;
    for (int step = 0; step < n; ++step) {
        // Adding n - 1 steps back without a negative remainder. The n-th step tests the start
        // itself, so a lone tab stop keeps the focus.
        at = (at + (back ? n - 1 : 1)) % n;
        if (IsTabStop(at)) {
            focus_ = at;
            return;
        }
    }
}

void DialogState::MoveInGroup(bool back, std::optional<int>& command) {
    const DialogControl* focused = Focused();
    if (!focused || focused->group == 0) return;
    const int n = int(controls.size());
    int at = focus_;
    // One step fewer than the list is long, so the search ends before it comes back to the focused
    // control. In a box with icon 0, text 1, buttons 2 and 3 and close box 4, Right from 3 passes
    // 4, 0 and 1 and lands on 2.
    for (int step = 1; step < n; ++step) {
        at = (at + (back ? n - 1 : 1)) % n;
        const DialogControl& c = controls[size_t(at)];
        if (c.group != focused->group || !SameKind(c.kind, focused->kind) || !Pressable(at))
            continue;
        focus_ = at;
        // An automatic radio button is checked as the arrows reach it.
        if (c.kind == ControlKind::kRadioButton) command = Activate(at);
        return;
    }
}

std::optional<int> DialogState::Activate(int index) {
    // Nothing here checks that the control is enabled; callers have done so through Pressable or
    // HitTest, for Space and the mouse when the press began.
    DialogControl& c = controls[size_t(index)];
    if (c.kind == ControlKind::kRadioButton) {
        for (DialogControl& o : controls) {
            if (o.kind == ControlKind::kRadioButton && o.group == c.group) o.checked = false;
        }
        c.checked = true;
    } else if (c.kind == ControlKind::kCheckBox) {
        c.checked = !c.checked;
    } else if (c.kind == ControlKind::kCloseBox) {
        return kDialogCancelCommand;
    }
    return c.id;
}

std::optional<int> DialogState::Handle(const DialogEvent& event) {
    std::optional<int> command;
    switch (event.type) {
        case DialogEvent::kKeyDown:
            if (pressed_ >= 0 && pressedByMouse_) return command;  // the mouse holds a control
            // Another key calls off a held Space: after Space down, Tab, Space up, nothing is
            // activated.
            if (event.key != DialogKey::kSpace) pressed_ = -1;
            switch (event.key) {
                case DialogKey::kTab:
                    MoveTab(event.shift);
                    break;
                case DialogKey::kLeft:
                case DialogKey::kUp:
                    MoveInGroup(true, command);
                    break;
                case DialogKey::kRight:
                case DialogKey::kDown:
                    MoveInGroup(false, command);
                    break;
                case DialogKey::kSpace:
                    if (focus_ >= 0 && Pressable(focus_)) {
                        pressed_ = focus_;
                        pressedByMouse_ = false;
                    }
                    break;
                case DialogKey::kEnter: {
                    const int index = DefaultLookIndex();
                    if (index >= 0 && Pressable(index)) command = Activate(index);
                    break;
                }
                case DialogKey::kEscape:
                    // Sent without a look at the close box, unlike a close request, so the command
                    // can also come from a dialog that has none.
                    command = kDialogCancelCommand;
                    break;
                case DialogKey::kLetter:
                    for (int i = 0; i < int(controls.size()); ++i) {
                        const DialogControl& c = controls[size_t(i)];
                        if (c.mnemonic != 0 && c.mnemonic == event.letter && Pressable(i)) {
                            focus_ = i;
                            command = Activate(i);
                            break;
                        }
                    }
                    break;
                case DialogKey::kOther:
                    break;
            }
            break;
        case DialogEvent::kKeyUp:
            if (event.key == DialogKey::kSpace && pressed_ >= 0 && !pressedByMouse_) {
                const int index = pressed_;
                pressed_ = -1;
                // FocusId or FocusFirst may have moved the focus while Space was down; then the
                // release does nothing.
                if (index == focus_) command = Activate(index);
            }
            break;
        case DialogEvent::kMouseDown: {
            if (pressed_ >= 0 && pressedByMouse_) break;
            const int index = HitTest(event.x, event.y);
            if (index < 0) break;
            pressed_ = index;
            // A click while Space is held takes the press over, so letting Space go with the mouse
            // still down activates nothing.
            pressedByMouse_ = true;
            pointerOver_ = true;
            if (controls[size_t(index)].kind != ControlKind::kCloseBox) focus_ = index;
            break;
        }
        case DialogEvent::kMouseMove:
            if (pressed_ >= 0 && pressedByMouse_)
                pointerOver_ = Inside(controls[size_t(pressed_)].rect, event.x, event.y);
            break;
        case DialogEvent::kMouseUp:
            if (pressed_ >= 0 && pressedByMouse_) {
                const int index = pressed_;
                pressed_ = -1;
                pressedByMouse_ = false;
                // The release point decides, so sliding off the control and letting go there
                // cancels the press.
                if (Inside(controls[size_t(index)].rect, event.x, event.y))
                    command = Activate(index);
            }
            break;
        case DialogEvent::kCloseRequest:
            if (HasCloseBox()) command = kDialogCancelCommand;
            break;
    }
    return command;
}

}  // namespace platform
