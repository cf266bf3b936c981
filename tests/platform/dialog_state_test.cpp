/*
 * Drives a DialogState with hand-made key and mouse events and checks the command that Handle
 * returns, then the focus, check marks and pushed look it leaves behind; nothing is drawn. Sample
 * builds the same seven controls for each test, and Key, Letter and Mouse build the events. Handle
 * answers nullopt as long as an event completes no command, so a press usually takes two events:
 * one that arms a control and one that lets it go. Events in a test act on one dialog in turn, so
 * later checks depend on the steps before them.
 */
#include "platform/dialog/dialog_state.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using platform::ControlKind;
using platform::DialogEvent;
using platform::DialogKey;
using platform::DialogState;

// Ids the tests look controls up by. The group box and the static text share -1 in Sample, so
// those two cannot be told apart by id.
constexpr int kStart = 10, kStop = 11, kRadioA = 20, kRadioB = 21, kCheck = 30;

// Controls like the start-up dialog's, in its tab order: default button,
// button, group box, two radio buttons of one group, static text, check box.
DialogState Sample() {
    DialogState d;
    d.clientWidth = 300;
    d.clientHeight = 200;
    // Appends in call order, and that order is both the tab order and the index that PushedIndex
    // and DefaultLookIndex report: kStart is 0, kStop is 1. A control inserted in between would
    // shift the indices the tests expect. Group 0, the default here, stands for no group.
    auto add = [&](int id, ControlKind kind, platform::Rect r, int group = 0) {
        platform::DialogControl c;
        c.id = id;
        c.kind = kind;
        c.rect = r;
        c.group = group;
        d.controls.push_back(c);
    };
    add(kStart, ControlKind::kDefPushButton, {100, 150, 175, 175});
    add(kStop, ControlKind::kPushButton, {100, 180, 175, 198});
    add(-1, ControlKind::kGroupBox, {10, 10, 290, 80});
    add(kRadioA, ControlKind::kRadioButton, {20, 30, 80, 45}, 1);
    add(kRadioB, ControlKind::kRadioButton, {100, 30, 170, 45}, 1);
    add(-1, ControlKind::kStatic, {20, 50, 280, 65});
    add(kCheck, ControlKind::kCheckBox, {50, 120, 250, 135});
    d.Find(kRadioA)->checked = true;
    d.FocusFirst();
    return d;
}

DialogEvent Key(DialogKey key, bool shift = false, DialogEvent::Type type = DialogEvent::kKeyDown) {
    DialogEvent e;
    e.type = type;
    e.key = key;
    e.shift = shift;
    return e;
}

DialogEvent Letter(char c) {
    DialogEvent e = Key(DialogKey::kLetter);
    e.letter = c;
    return e;
}

DialogEvent Mouse(DialogEvent::Type type, int x, int y) {
    DialogEvent e;
    e.type = type;
    e.x = x;
    e.y = y;
    return e;
}

// -100 stands for no focus at all; it differs from each id in Sample, including the -1 of the
// controls that take no focus.
int FocusedId(const DialogState& d) {
    return d.Focused() ? d.Focused()->id : -100;
}

TEST(DialogState, TabMovesThroughTheStopsAndEntersARadioGroupAtItsCheckedButton) {
    DialogState d = Sample();
    EXPECT_EQ(FocusedId(d), kStart);
    struct Step {
        DialogEvent event;
        int focused;
    };
    // One dialog runs through all the steps, so each expected id is also the starting point of the
    // next step. The last two hold Shift and go backwards from kStart, wrapping to the end of the
    // list first.
    const Step steps[] = {
        {Key(DialogKey::kTab), kStop},
        {Key(DialogKey::kTab), kRadioA},  // the group's checked button
        {Key(DialogKey::kTab), kCheck},   // the other radio button is no stop
        {Key(DialogKey::kTab), kStart},   // round again
        {Key(DialogKey::kTab, true), kCheck},
        {Key(DialogKey::kTab, true), kRadioA},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(d.Handle(s.event), std::nullopt);
        EXPECT_EQ(FocusedId(d), s.focused);
    }
    // The fields are written directly, past the group logic in Handle, so both buttons have to be
    // changed by hand. From kStart two Tabs pass kStop and must then land on kRadioB, although
    // kRadioA comes earlier in the list.
    d.Find(kRadioA)->checked = false;
    d.Find(kRadioB)->checked = true;
    d.FocusFirst();
    d.Handle(Key(DialogKey::kTab));
    d.Handle(Key(DialogKey::kTab));
    EXPECT_EQ(FocusedId(d), kRadioB);
}

TEST(DialogState, ArrowsMoveInTheRadioGroupAndCheckAsTheyGo) {
    DialogState d = Sample();
    d.FocusId(kRadioA);
    // An arrow reports the newly checked button at key down, while Space below waits for the key
    // to come up.
    EXPECT_EQ(d.Handle(Key(DialogKey::kRight)), kRadioB);
    EXPECT_EQ(FocusedId(d), kRadioB);
    EXPECT_TRUE(d.Find(kRadioB)->checked);
    EXPECT_FALSE(d.Find(kRadioA)->checked);
    EXPECT_EQ(d.Handle(Key(DialogKey::kDown)), kRadioA);  // wraps round the group
    EXPECT_EQ(d.Handle(Key(DialogKey::kUp)), kRadioB);
    EXPECT_EQ(d.Handle(Key(DialogKey::kLeft)), kRadioA);
    // On a control of no group the arrows do nothing.
    d.FocusId(kCheck);
    EXPECT_EQ(d.Handle(Key(DialogKey::kRight)), std::nullopt);
    EXPECT_EQ(FocusedId(d), kCheck);
}

TEST(DialogState, SpacePressesTheFocusedControlWhenLetGo) {
    DialogState d = Sample();
    d.FocusId(kCheck);
    const DialogEvent down = Key(DialogKey::kSpace);
    const DialogEvent up = Key(DialogKey::kSpace, false, DialogEvent::kKeyUp);
    EXPECT_EQ(d.Handle(down), std::nullopt);
    // Key down only arms the control: it looks pushed, but its check mark stays as it was until
    // the key comes up.
    EXPECT_EQ(d.PushedIndex(), d.FocusIndex());
    EXPECT_FALSE(d.Find(kCheck)->checked);
    EXPECT_EQ(d.Handle(up), kCheck);
    EXPECT_TRUE(d.Find(kCheck)->checked);
    EXPECT_EQ(d.Handle(down), std::nullopt);
    EXPECT_EQ(d.Handle(up), kCheck);
    EXPECT_FALSE(d.Find(kCheck)->checked);  // flips back
    // Tab while Space is held lets the press go.
    d.Handle(down);
    // Tab has moved the focus from the check box to kStart by the time the key comes up. That key
    // up must press neither the control that was armed nor the one now focused.
    d.Handle(Key(DialogKey::kTab));
    EXPECT_EQ(d.Handle(up), std::nullopt);
    EXPECT_EQ(d.PushedIndex(), -1);
    // A push button sends its command.
    d.FocusId(kStop);
    d.Handle(down);
    EXPECT_EQ(d.Handle(up), kStop);
}

TEST(DialogState, EnterPressesTheFocusedPushButtonElseTheDefault) {
    struct Case {
        int focus;
        int command;
        // An index into controls, unlike the two ids above it.
        int defaultLook;
    };
    const Case cases[] = {
        {kStart, kStart, 0},
        {kStop, kStop, 1},  // a focused push button is the default for the while
        {kCheck, kStart, 0},
        {kRadioA, kStart, 0},
    };
    for (const Case& c : cases) {
        // A fresh dialog for each case, so that no case starts from the focus or check marks of
        // the one before.
        DialogState d = Sample();
        d.FocusId(c.focus);
        EXPECT_EQ(d.DefaultLookIndex(), c.defaultLook) << c.focus;
        EXPECT_EQ(d.Handle(Key(DialogKey::kEnter)), c.command) << c.focus;
        // Enter with the check box focused goes to the default button and does not flip the box.
        EXPECT_FALSE(d.Find(kCheck)->checked);
    }
}

TEST(DialogState, EscapeSendsCancelAndACloseRequestOnlyWithACloseBox) {
    DialogState d = Sample();
    // Sample has no close box, yet Escape still gives the cancel command; only the close request
    // below depends on one.
    EXPECT_EQ(d.Handle(Key(DialogKey::kEscape)), platform::kDialogCancelCommand);
    DialogEvent close;
    close.type = DialogEvent::kCloseRequest;
    EXPECT_EQ(d.Handle(close), std::nullopt);
    platform::DialogControl box;
    box.kind = ControlKind::kCloseBox;
    // Negative y lies above the client area, where the caption is, so mouse events must be
    // hit-tested there too.
    box.rect = {280, -17, 296, -3};
    d.controls.push_back(box);
    EXPECT_EQ(d.Handle(close), platform::kDialogCancelCommand);
    d.controls.back().enabled = false;  // greyed: as if it were not there
    EXPECT_EQ(d.Handle(close), std::nullopt);
    EXPECT_EQ(d.Handle(Mouse(DialogEvent::kMouseDown, 285, -10)), std::nullopt);
    EXPECT_EQ(d.Handle(Mouse(DialogEvent::kMouseUp, 285, -10)), std::nullopt);
    d.controls.back().enabled = true;
    EXPECT_EQ(d.Handle(Mouse(DialogEvent::kMouseDown, 285, -10)), std::nullopt);
    EXPECT_EQ(FocusedId(d), kStart);  // the close box takes no focus
    EXPECT_EQ(d.Handle(Mouse(DialogEvent::kMouseUp, 285, -10)), platform::kDialogCancelCommand);
}

TEST(DialogState, AClickPressesWhereTheButtonWentDownAndUp) {
    struct Case {
        const char* name;
        int downX, downY, upX, upY;
        std::optional<int> command;
        int focused;
    };
    // The focus moves at the press, not at the release: "released elsewhere" sends no command but
    // leaves kStop focused. Static text and the group box neither take the focus nor answer, and a
    // release over a button that was not pressed first does nothing.
    const Case cases[] = {
        {"stop button", 120, 185, 130, 190, kStop, kStop},
        {"released elsewhere", 120, 185, 10, 5, std::nullopt, kStop},
        {"other radio", 110, 35, 110, 35, kRadioB, kRadioB},
        {"check box", 60, 125, 60, 125, kCheck, kCheck},
        {"static text", 30, 55, 30, 55, std::nullopt, kStart},
        {"group box", 15, 70, 15, 70, std::nullopt, kStart},
        {"down off, up on", 5, 5, 120, 185, std::nullopt, kStart},
    };
    for (const Case& c : cases) {
        DialogState d = Sample();
        EXPECT_EQ(d.Handle(Mouse(DialogEvent::kMouseDown, c.downX, c.downY)), std::nullopt)
            << c.name;
        EXPECT_EQ(d.Handle(Mouse(DialogEvent::kMouseUp, c.upX, c.upY)), c.command) << c.name;
        EXPECT_EQ(FocusedId(d), c.focused) << c.name;
    }
    DialogState d = Sample();
    d.Handle(Mouse(DialogEvent::kMouseDown, 60, 125));
    // Pressing the check box leaves the radio group alone, as the box belongs to no group.
    EXPECT_TRUE(d.Find(kRadioA)->checked);
    d.Handle(Mouse(DialogEvent::kMouseUp, 60, 125));
    EXPECT_TRUE(d.Find(kCheck)->checked);
    // Clicking the checked radio button keeps it checked.
    d.Handle(Mouse(DialogEvent::kMouseDown, 30, 35));
    EXPECT_EQ(d.Handle(Mouse(DialogEvent::kMouseUp, 30, 35)), kRadioA);
    EXPECT_TRUE(d.Find(kRadioA)->checked);
}

TEST(DialogState, AHeldButtonLooksPushedOnlyWhileThePointerIsOverIt) {
    DialogState d = Sample();
    d.Handle(Mouse(DialogEvent::kMouseDown, 120, 185));
    EXPECT_EQ(d.PushedIndex(), 1);
    // Leaving the button drops its pushed look but not the hold on it, so coming back restores the
    // look and the release still counts.
    d.Handle(Mouse(DialogEvent::kMouseMove, 10, 10));
    EXPECT_EQ(d.PushedIndex(), -1);
    // Keys wait while the mouse holds a control.
    EXPECT_EQ(d.Handle(Key(DialogKey::kEnter)), std::nullopt);
    d.Handle(Mouse(DialogEvent::kMouseMove, 121, 186));
    EXPECT_EQ(d.PushedIndex(), 1);
    EXPECT_EQ(d.Handle(Mouse(DialogEvent::kMouseUp, 121, 186)), kStop);
    EXPECT_EQ(d.PushedIndex(), -1);
}

TEST(DialogState, ALetterPressesTheButtonItMarks) {
    DialogState d = Sample();
    d.Find(kStop)->mnemonic = 'N';
    EXPECT_EQ(d.Handle(Letter('Y')), std::nullopt);
    // A letter acts at once, without waiting for a key up, and takes the focus along from kStart.
    EXPECT_EQ(d.Handle(Letter('N')), kStop);
    EXPECT_EQ(FocusedId(d), kStop);
    d.Find(kStop)->enabled = false;
    EXPECT_EQ(d.Handle(Letter('N')), std::nullopt);
}

}  // namespace
