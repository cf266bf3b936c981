/*
 * Checks the start-up dialog at two levels: its procedure, fed with raw messages, and its drawn
 * window, fed with key and mouse events. Both fixtures work on the global BootData and SystemData,
 * a temporary folder and a fixed screen size. A test stores a choice in BootData, opens the
 * dialog, acts on it, and then looks at the dialog's fields, at BootData and at the bytes of
 * user_data/Boot.dat.
 */
#include "app/startup_dialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "data/boot_record.h"
#include "data/system_record.h"
#include "platform/game_path.h"
#include "platform/message_box.h"
#include "platform/system_info.h"
#include "foundation/sjis_literal.h"
#include "platform/dialog/dialog_frame.h"
#include "platform/glyph/fixed_box_glyph_renderer.h"
#include "support/temp_folder.h"

namespace {

// The whole expected Boot.dat: five 32-bit integers, 20 bytes in the machine's own byte order,
// with the two choices third and fourth. The tests compare it byte for byte, so a change to the
// file's layout must be made here too.
std::string BootBytes(int32_t direct3D, int32_t noDialog) {
    const int32_t values[5] = {442, 2, direct3D, noDialog, 0};
    return std::string(reinterpret_cast<const char*>(values), sizeof values);
}

// Puts the globals into a known state before each test and resets them afterwards, so that no
// choice or title carries over into the next test.
class StartupDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(folder_.path() / "user_data");
        // The folder has just changed on disk, so paths looked up earlier must not be reused. The
        // tests below do the same after removing or replacing Boot.dat.
        platform::InvalidateGamePathCache();
        // A fixed 1024 × 768 screen makes the centred position computable on any machine; TearDown
        // takes it back.
        platform::SetScreenSizesForTest(platform::ScreenSize{1024, 768}, std::nullopt);
        BootData = BootRecord();
        SystemData.m_strTitle = "Quest";
    }
    void TearDown() override {
        platform::SetScreenSizesForTest(std::nullopt, std::nullopt);
        BootData = BootRecord();
        SystemData = SystemRecord();
    }
    // Goes through WM_INITDIALOG, which loads the choice from BootData, so a test sets BootData
    // before calling this. The check is an EXPECT because ASSERT macros cannot be used in a
    // function that returns a value.
    BootDialog Opened() {
        BootDialog dialog;
        EXPECT_TRUE(BootDialogProc(dialog, WM_INITDIALOG, 0, 0));
        return dialog;
    }

    TempFolder folder_;
};

TEST_F(StartupDialogTest, InitShowsTheStoredChoiceCentred) {
    struct Case {
        int32_t direct3D, noDialog;
        bool wantDirect3D, wantNoDialog;
    };
    // The last case holds values outside 0 and 1: a Direct3D value of 2 selects DirectDraw, as
    // only 1 means Direct3D here, while a no-dialog value of 5 counts as set.
    for (const Case& c :
         {Case{1, 0, true, false}, Case{0, 1, false, true}, Case{2, 5, false, true}}) {
        BootData.m_nDirect3D = c.direct3D;
        BootData.m_bNoDialog = c.noDialog;
        const BootDialog dialog = Opened();
        EXPECT_EQ(dialog.bDirect3DChecked, c.wantDirect3D);
        EXPECT_EQ(dialog.bDirectDrawChecked, !c.wantDirect3D);
        EXPECT_EQ(dialog.bNoDialogChecked, c.wantNoDialog);
        EXPECT_EQ(dialog.strTitle, "Quest");
        EXPECT_EQ(dialog.nX, (1024 - kBootDialogWidth) / 2);
        EXPECT_EQ(dialog.nY, (768 - kBootDialogHeight) / 2);
        // The cursor is placed relative to the dialog's corner, so it moves with the centring. The
        // window test below checks that this point lies on the start button.
        EXPECT_EQ(dialog.nCursorX, dialog.nX + 181);
        EXPECT_EQ(dialog.nCursorY, dialog.nY + 198);
        EXPECT_FALSE(dialog.bEnded);
    }
}

TEST_F(StartupDialogTest, CommandsEndOrKeepTheDialog) {
    struct Case {
        const char* name;
        int id;
        bool ended;
        intptr_t result;
        bool saved;
    };
    const Case cases[] = {
        {"Escape", IDCANCEL, false, 0, false},
        {"radio command", IDC_BOOT_DIRECTDRAW, false, 0, false},
        {"stop", IDC_BOOT_STOP, true, 0, false},
        {"start", IDC_BOOT_START, true, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case begins without the file, so a save found at its end was written by that case.
        std::filesystem::remove(folder_.path() / "user_data" / "Boot.dat");
        platform::InvalidateGamePathCache();
        BootData = BootRecord();
        BootDialog dialog = Opened();
        // The two clicks turn the defaults (Direct3D 1, no dialog 0) into 0 and 1. Whether a
        // command stored the choice then shows in both fields.
        ClickBootDialogControl(dialog, IDC_BOOT_DIRECTDRAW);
        ClickBootDialogControl(dialog, IDC_BOOT_NODIALOG);
        // The procedure answers true even for commands that leave the dialog open, so its answer
        // says nothing about the end; bEnded does.
        EXPECT_TRUE(BootDialogProc(dialog, WM_COMMAND, static_cast<uintptr_t>(c.id), 0));
        EXPECT_EQ(dialog.bEnded, c.ended);
        EXPECT_EQ(dialog.nResult, c.result);
        EXPECT_EQ(folder_.Read("user_data/Boot.dat"), c.saved ? BootBytes(0, 1) : "");
        // The clicks alone change just the dialog. BootData keeps its defaults after Escape, a
        // radio command or stop, and takes the new choice on start.
        EXPECT_EQ(BootData.m_nDirect3D, c.saved ? 0 : 1);
        EXPECT_EQ(BootData.m_bNoDialog, c.saved ? 1 : 0);
    }
}

TEST_F(StartupDialogTest, ProcedureAnswers) {
    BootDialog dialog = Opened();
    EXPECT_TRUE(BootDialogProc(dialog, WM_LBUTTONDOWN, 0, 0));
    EXPECT_FALSE(BootDialogProc(dialog, 0x0010 /* close */, 0, 0));
    EXPECT_FALSE(BootDialogProc(dialog, 0x0100 /* key down */, 0x1B, 0));
    // Neither the close message nor a raw Escape key ends the dialog; both were left unhandled
    // above.
    EXPECT_FALSE(dialog.bEnded);
    // The high word of a command is its notification code, not its id.
    EXPECT_TRUE(BootDialogProc(dialog, WM_COMMAND, (1u << 16) | IDC_BOOT_STOP, 0));
    EXPECT_TRUE(dialog.bEnded);
}

TEST_F(StartupDialogTest, WithoutDisplayStartsWithTheStoredChoice) {
    // Nothing is shown, so nothing is logged as a box either.
    int logged = 0;
    // The callback holds a reference to the local counter, so it must be removed before the test
    // returns.
    platform::SetMessageBoxLog([&](const std::string&, const std::string&) { ++logged; });
    BootData.m_nDirect3D = 0;
    // Returns what the start button would give, and saves the stored choice as that button does.
    EXPECT_EQ(RunBootDialog(), 1);
    platform::SetMessageBoxLog(nullptr);
    EXPECT_EQ(folder_.Read("user_data/Boot.dat"), BootBytes(0, 0));
    EXPECT_EQ(logged, 0);
}

TEST_F(StartupDialogTest, UnwritableBootFileStillStarts) {
    std::filesystem::remove_all(folder_.path() / "user_data");
    // A directory with something in it stands where the file belongs. It cannot be opened for
    // writing or simply deleted, and unlike permission bits it also stops a test run as root.
    std::filesystem::create_directories(folder_.path() / "user_data" / "Boot.dat" / "busy");
    platform::InvalidateGamePathCache();
    BootDialog dialog = Opened();
    ClickBootDialogControl(dialog, IDC_BOOT_DIRECTDRAW);
    EXPECT_TRUE(BootDialogProc(dialog, WM_COMMAND, IDC_BOOT_START, 0));
    EXPECT_EQ(dialog.nResult, 1);
    // The choice still reaches BootData, so this run uses it although it could not be saved.
    EXPECT_EQ(BootData.m_nDirect3D, 0);
}

// The dialog window, drawn with a font of the original's 6 × 12 base units.
class StartupDialogWindowTest : public StartupDialogTest {
protected:
    platform::FixedBoxGlyphRenderer boxes_;
    // Keeps a pointer to boxes_, which therefore has to stay declared before it.
    platform::DialogFont font_{&boxes_, 12};

    // The dialog's data and its drawn window, which are passed on together. Inside this fixture
    // the name hides the base class's Opened().
    struct Opened {
        BootDialog dialog;
        platform::DialogState window;
    };
    // Builds the window first and then fills it and the dialog data from BootData, which a test
    // must have set by now.
    Opened Open() {
        Opened o{BootDialog{}, BuildBootDialogWindow(font_)};
        InitBootDialogWindow(o.dialog, o.window);
        return o;
    }
    // Feeds the events; true once the dialog has ended.
    static bool Drive(Opened& o, const std::vector<platform::DialogEvent>& events) {
        for (const platform::DialogEvent& e : events) {
            // Most input only changes the window, such as the focus or a check mark. Just the
            // events that yield a command reach the dialog, and events after the one that ends it
            // are not fed.
            if (std::optional<int> command = o.window.Handle(e)) {
                if (OnBootDialogWindowCommand(o.dialog, o.window, *command)) return true;
            }
        }
        return false;
    }
    // A key down unless `up` is set. Pressing a button or check box with Space takes both events
    // in turn.
    static platform::DialogEvent Key(platform::DialogKey key, bool up = false) {
        platform::DialogEvent e;
        e.type = up ? platform::DialogEvent::kKeyUp : platform::DialogEvent::kKeyDown;
        e.key = key;
        return e;
    }
    // A click in the middle of the control.
    static std::vector<platform::DialogEvent> Click(const platform::DialogState& w, int id) {
        // The id must belong to a control of this window, as the result of Find is used at once.
        // For the start button (120 to 195, 158 to 196) the click falls on 157, 177.
        const platform::Rect r = w.Find(id)->rect;
        platform::DialogEvent down;
        down.type = platform::DialogEvent::kMouseDown;
        down.x = (r.left + r.right) / 2;
        down.y = (r.top + r.bottom) / 2;
        platform::DialogEvent up = down;
        up.type = platform::DialogEvent::kMouseUp;
        return {down, up};
    }
};

TEST_F(StartupDialogWindowTest, ControlsSitAtTheTemplatesPlaces) {
    Opened o = Open();
    EXPECT_EQ(o.window.clientWidth, 333);
    EXPECT_EQ(o.window.clientHeight, 257);
    EXPECT_EQ(platform::DialogWindowWidth(o.window.clientWidth), kBootDialogWidth);
    EXPECT_EQ(platform::DialogWindowHeight(o.window.clientHeight), kBootDialogHeight);
    struct Place {
        int id;
        platform::ControlKind kind;
        platform::Rect rect;
    };
    // Client-area pixels for a font of 6 × 12 base units, where a dialog unit is 6 / 4 = 12 / 8 =
    // 1.5 pixels; another font size would move every edge.
    const Place places[] = {
        {IDC_BOOT_START, platform::ControlKind::kDefPushButton, {120, 158, 195, 196}},
        {IDC_BOOT_STOP, platform::ControlKind::kPushButton, {120, 210, 195, 237}},
        {IDC_BOOT_DIRECT3D, platform::ControlKind::kRadioButton, {30, 45, 93, 60}},
        {IDC_BOOT_DIRECTDRAW, platform::ControlKind::kRadioButton, {120, 45, 188, 60}},
        {IDC_BOOT_NODIALOG, platform::ControlKind::kCheckBox, {75, 128, 255, 143}},
    };
    for (const Place& p : places) {
        const platform::DialogControl* c = o.window.Find(p.id);
        // ASSERT ends the test here, before the missing control would be dereferenced.
        ASSERT_NE(c, nullptr) << p.id;
        EXPECT_EQ(c->kind, p.kind);
        EXPECT_EQ(c->rect.left, p.rect.left) << p.id;
        EXPECT_EQ(c->rect.top, p.rect.top) << p.id;
        EXPECT_EQ(c->rect.right, p.rect.right) << p.id;
        EXPECT_EQ(c->rect.bottom, p.rect.bottom) << p.id;
    }
    EXPECT_EQ(o.window.caption, "Quest");
    // The keyboard cases further down count their Tab presses from this starting focus.
    EXPECT_EQ(o.window.Focused()->id, IDC_BOOT_START);
    EXPECT_FALSE(o.window.HasCloseBox());
    // The cursor lands on the start button.
    const platform::Rect start = o.window.Find(IDC_BOOT_START)->rect;
    // nCursorX is a screen position. Taking off the window's corner and the frame's offset gives
    // client coordinates, the ones the control's rectangle uses.
    const int cx = o.dialog.nCursorX - o.dialog.nX - platform::kDialogClientX;
    const int cy = o.dialog.nCursorY - o.dialog.nY - platform::kDialogClientY;
    EXPECT_TRUE(cx >= start.left && cx < start.right && cy >= start.top && cy < start.bottom);
}

TEST_F(StartupDialogWindowTest, AWiderFontMakesAWiderWindowCentredByItsSize) {
    platform::FixedBoxGlyphRenderer boxes;
    platform::DialogState window = BuildBootDialogWindow({&boxes, 14});  // 7 × 14 units
    BootDialog dialog;
    InitBootDialogWindow(dialog, window);
    // The 333 pixels of the 6-wide font grow to 333 × 7 / 6 = 388.5, rounded to 389, and the frame
    // adds 6. The centring below must use this 395, not the constant kBootDialogWidth.
    EXPECT_EQ(dialog.nWidth, 389 + 6);
    EXPECT_EQ(dialog.nX, (1024 - 395) / 2);
    EXPECT_EQ(dialog.nY, (768 - dialog.nHeight) / 2);
}

TEST_F(StartupDialogWindowTest, KeyboardAndMouseChooseAndSave) {
    using platform::DialogKey;
    struct Case {
        const char* name;
        int32_t storedDirect3D, storedNoDialog;
        std::vector<platform::DialogEvent> events;
        bool ended;
        intptr_t result;
        std::string saved;
    };
    // Tab goes from start to stop, to the radio pair, to the check box and back to start. In the
    // second case two Tabs reach the radios, Right picks DirectDraw, another Tab and Space tick
    // the box, and Enter triggers start from there. The third stores the opposite choice and
    // undoes it the same way, then one more Tab returns to start, which Space presses.
    const Case cases[] = {
        {"Enter at once", 1, 0, {Key(DialogKey::kEnter)}, true, 1, BootBytes(1, 0)},
        {"keys: DirectDraw, check box, start",
         1,
         0,
         {Key(DialogKey::kTab), Key(DialogKey::kTab), Key(DialogKey::kRight), Key(DialogKey::kTab),
          Key(DialogKey::kSpace), Key(DialogKey::kSpace, true), Key(DialogKey::kEnter)},
         true,
         1,
         BootBytes(0, 1)},
        {"keys: back to Direct3D, Space on the start button",
         0,
         1,
         {Key(DialogKey::kTab), Key(DialogKey::kTab), Key(DialogKey::kLeft), Key(DialogKey::kTab),
          Key(DialogKey::kSpace), Key(DialogKey::kSpace, true), Key(DialogKey::kTab),
          Key(DialogKey::kSpace), Key(DialogKey::kSpace, true)},
         true,
         1,
         BootBytes(1, 0)},
        {"Escape leaves it open", 1, 0, {Key(DialogKey::kEscape)}, false, 0, ""},
        {"stop from the keys",
         1,
         0,
         {Key(DialogKey::kTab), Key(DialogKey::kSpace), Key(DialogKey::kSpace, true)},
         true,
         0,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(folder_.path() / "user_data" / "Boot.dat");
        platform::InvalidateGamePathCache();
        BootData = BootRecord();
        // Has to precede Open, which copies the stored choice into the window.
        BootData.m_nDirect3D = c.storedDirect3D;
        BootData.m_bNoDialog = c.storedNoDialog;
        Opened o = Open();
        EXPECT_EQ(Drive(o, c.events), c.ended);
        EXPECT_EQ(o.dialog.nResult, c.result);
        EXPECT_EQ(folder_.Read("user_data/Boot.dat"), c.saved);
    }

    // The mouse: each control clicked, then the start button.
    for (const int last : {IDC_BOOT_START, IDC_BOOT_STOP}) {
        std::filesystem::remove(folder_.path() / "user_data" / "Boot.dat");
        platform::InvalidateGamePathCache();
        BootData = BootRecord();
        Opened o = Open();
        std::vector<platform::DialogEvent> events;
        // DirectDraw is clicked, replaced by Direct3D and clicked again, which shows that each
        // radio button clears the other. The check box is clicked once and must survive the
        // changes around it.
        for (int id : {IDC_BOOT_DIRECTDRAW, IDC_BOOT_NODIALOG, IDC_BOOT_DIRECT3D,
                       IDC_BOOT_DIRECTDRAW, last}) {
            for (const platform::DialogEvent& e : Click(o.window, id)) events.push_back(e);
        }
        EXPECT_TRUE(Drive(o, events));
        EXPECT_FALSE(o.window.Find(IDC_BOOT_DIRECT3D)->checked);
        EXPECT_TRUE(o.window.Find(IDC_BOOT_DIRECTDRAW)->checked);
        // Both rounds make the same choice; only the last button differs, and stop must discard
        // what start saves.
        EXPECT_EQ(o.dialog.nResult, last == IDC_BOOT_START ? 1 : 0);
        EXPECT_EQ(folder_.Read("user_data/Boot.dat"),
                  last == IDC_BOOT_START ? BootBytes(0, 1) : "");
    }
}

}  // namespace
