#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/pixel_surface.h"

namespace platform {

// The controls of a dialog window, as the Windows dialog manager knows them.
enum class ControlKind {
    kPushButton,
    kDefPushButton,  // the dialog's default button: pressed by Enter
    kRadioButton,    // automatic: pressing checks it and clears its group
    kCheckBox,       // automatic: pressing flips it
    kGroupBox,
    kStatic,    // left-aligned text, broken into lines at the control's width
    kIcon,      // a message box's icon; its kind in `icon`
    kCloseBox,  // the caption's close button; sends the cancel command
};

enum class BoxIcon { kNone, kError, kQuestion, kWarning, kInformation };

// The command Escape (and the close button) sends, as in Windows.
constexpr int kDialogCancelCommand = 2;

struct DialogControl {
    int id = -1;  // the command it sends when pressed
    ControlKind kind = ControlKind::kStatic;
    std::string text;  // Shift-JIS
    Rect rect;         // client pixels
    bool checked = false;
    bool enabled = true;
    // Radio buttons of one group share a number (0: none); a message box's
    // buttons are one group too, which the arrow keys move through.
    int group = 0;
    char mnemonic = 0;  // upper-case letter that presses it ("はい(Y)"), 0 none
    BoxIcon icon = BoxIcon::kNone;
    std::vector<std::string> lines;  // kStatic: the text already broken into lines
};

// Input as the dialog sees it, in client pixels.
enum class DialogKey { kTab, kSpace, kEnter, kEscape, kLeft, kRight, kUp, kDown, kLetter, kOther };
struct DialogEvent {
    enum Type { kKeyDown, kKeyUp, kMouseDown, kMouseUp, kMouseMove, kCloseRequest } type = kKeyDown;
    DialogKey key = DialogKey::kOther;
    bool shift = false;
    char letter = 0;  // kLetter: the upper-case letter
    int x = 0, y = 0;
};

// A modal dialog's controls and the dialog manager's keyboard and mouse
// behaviour, without any window: Tab and Shift-Tab move the focus through
// the tab stops (a radio group is one stop, entered at its checked button),
// the arrows move through the focused control's group (a radio button is
// checked as it gets the focus), Space presses the focused control when it is
// let go, Enter presses the focused push button or else the default one,
// Escape sends the cancel command, a letter presses the button it marks, and
// the mouse presses a control when the button goes down and up over it. A
// close request sends the cancel command only when the dialog has a close box.
class DialogState {
public:
    std::string caption;  // Shift-JIS
    int clientWidth = 0, clientHeight = 0;
    std::vector<DialogControl> controls;

    // Focus on the first tab stop, or on the control of `id` when it is one.
    void FocusFirst();
    void FocusId(int id);
    // The command the event sends, if any; states of automatic controls change first.
    std::optional<int> Handle(const DialogEvent& event);

    DialogControl* Find(int id);
    const DialogControl* Find(int id) const;
    int FocusIndex() const { return focus_; }
    const DialogControl* Focused() const;
    // The push button drawn as the default: the focused push button, else the default one.
    int DefaultLookIndex() const;
    // The control drawn pushed in (held by the mouse over it, or by Space), or -1.
    int PushedIndex() const;
    bool HasCloseBox() const;

private:
    bool IsTabStop(int index) const;
    bool Pressable(int index) const;
    int HitTest(int x, int y) const;
    void MoveTab(bool back);
    void MoveInGroup(bool back, std::optional<int>& command);
    std::optional<int> Activate(int index);
    int DefaultIndex() const;

    int focus_ = -1;
    int pressed_ = -1;
    bool pressedByMouse_ = false;
    bool pointerOver_ = false;
};

}  // namespace platform
