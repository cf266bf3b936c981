// The test-play keys pressed on the real window, checked in what the game
// saves: the camp's save menu is driven with keys on the X display, before and
// after the keys, and the two save files are read back and compared.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/player_process.h"
#include "app/player_run.h"
#include "data/database_tables.h"
#include "data/friend_record.h"
#include "data/progress_record.h"
#include "data/save_slots.h"
#include "data/skill_slot.h"
#include "display/x_session.h"
#include "foundation/data_file.h"
#include "sample_game.h"
#include "support/temp_folder.h"

namespace {

constexpr int kWaitMs = 30000;  // the longest wait for the game to react (a loaded machine)

constexpr int kTitle = 0, kCamp = 1;
constexpr int kTitleMenu = 1, kTitleLoadList = 2, kCampMenu = 1, kCampSaveList = 10;
constexpr int kCampSaveRow = 8;  // "セーブ" in the sample's camp menu

// Where a menu's cursor arrow (yellow) is drawn: its column, the top of the
// arrow on the first row, the rows and their distance.
struct Menu {
    int x, top, rows, step = 16;
};
constexpr Menu kTitleMenuArrow{214, 366, 3, 32};  // new game, continue, quit
constexpr Menu kCampMenuArrow{66, 194, 12};
constexpr Menu kSaveListArrow{154, 50, 20};     // the camp's and the title's
constexpr Menu kSaveConfirmArrow{274, 402, 2};  // "セーブする", "もどる"

bool Yellow(uint32_t p) {
    return (p >> 16 & 0xFF) > 200 && (p >> 8 & 0xFF) > 200 && (p & 0xFF) < 120;
}

// The row of the menu's arrow in the picture, -1 when the menu shows none.
int ArrowRow(const x_test::Image& image, const Menu& menu) {
    for (int y = menu.top - 4; y < menu.top + menu.step * menu.rows && y < image.height; ++y)
        for (int x = menu.x - 2; x < menu.x + 4; ++x)
            if (Yellow(image.At(x, y))) return (y - menu.top + menu.step / 2) / menu.step;
    return -1;
}

struct Save {
    ProgressRecord progress;
    CheckedVector<FriendRecord> party;
};

std::optional<Save> ReadSave(const TempFolder& game, int slot) {
    const std::string name = "user_data/SaveData0" + std::to_string(slot) + ".dat";
    if (!std::filesystem::exists(game.path() / name)) return std::nullopt;
    auto file = OpenDataReadBytes(game.Read(name));
    Save save;
    if (!file || !ReadSaveFile(*file, save.progress, save.party)) return std::nullopt;
    return save;
}

class TestPlayKeysOnDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(x.Ok()) << x.Error();
        ASSERT_TRUE(sample_game::WriteSampleGame(game.path()));
        game.Write("System.ini", "Direct3D=0\r\nWindowMode=1\r\nBgm=0\r\nExit\r\n");
        auto items = OpenDataReadBytes(game.Read("data/database/Item.dat"));
        ASSERT_TRUE(items && ReadItemTable(*items));
        auto skills = OpenDataReadBytes(game.Read("data/database/Skill.dat"));
        ASSERT_TRUE(skills && ReadSkillTable(*skills));
    }

    void Start() {
        player = std::make_unique<PlayerProcess>(
            // At the real frame rate: a held arrow key steps again only after
            // 18 frames, time enough to see its first step and let it go.
            game.path(), PlayerOptions{{{"QUILLFEN_TEST_PLAY", "1"},
                                        {"QUILLFEN_TRACE", (game.path() / "run.trace").string()}},
                                       {},
                                       std::nullopt,
                                       60,
                                       true});
        auto found = x.WaitForWindow(player->Pid(), kWaitMs);
        ASSERT_TRUE(found) << "no window\n" << player->StandardError();
        window = *found;
    }

    bool InState(int scene, int state) {
        const auto states = TracedStates(game.Read("run.trace"));
        return !states.empty() && states.back() == std::make_pair(scene, state);
    }

    // The picture once it shows the same twice in a row.
    std::optional<x_test::Image> Settled() {
        std::optional<x_test::Image> last, now;
        x_test::WaitUntil(
            [&] {
                last = std::move(now);
                now = x.Capture(window);
                return now && last && now->pixels == last->pixels;
            },
            kWaitMs);
        return now;
    }

    int Row(const Menu& menu) {
        const auto image = Settled();
        return image ? ArrowRow(*image, menu) : -1;
    }

    // Holds the key until the game shows that it took it, then lets it go.
    // The game reads keys once a frame: a press and release sent at once
    // could fall between two frames.
    bool PressUntil(const char* key, const std::function<bool()>& done) {
        x.Hold(window, key, true);
        const bool ok = x_test::WaitUntil(done, kWaitMs);
        x.Hold(window, key, false);
        return ok;
    }

    // Moves the menu's arrow to `row` one step at a time, each step seen on
    // the screen; a key held past the repeat delay steps again, and the next
    // round corrects that. Each step also shows that the game read the keys
    // let go before it, so the next decide key is a new press.
    bool MoveTo(const Menu& menu, int row) {
        // A menu that fades in shows its arrow in full colour at the end.
        int now = -1;
        for (int round = 0; round < 3 * menu.rows; ++round) {
            if (!x_test::WaitUntil([&] { return (now = Row(menu)) >= 0; }, kWaitMs)) return false;
            if (now == row) return true;
            PressUntil(now < row ? "Down" : "Up", [&] {
                const auto image = x.Capture(window);
                return image && ArrowRow(*image, menu) != now;
            });
        }
        return false;
    }

    // In the camp's save list, which shows from slot `firstShown` on: the
    // slot's row, "セーブする", back in the list.
    bool SaveTo(int slot, int firstShown = 1) {
        const auto failed = [&](const char* step) {
            ADD_FAILURE() << "saving to slot " << slot << ": " << step;
            return false;
        };
        if (!MoveTo(kSaveListArrow, slot - firstShown)) return failed("the slot");
        if (!PressUntil("z", [&] { return Row(kSaveConfirmArrow) >= 0; }))
            return failed("the question");
        if (!MoveTo(kSaveConfirmArrow, 0)) return failed("\"セーブする\"");
        if (!PressUntil("z", [&] { return Row(kSaveConfirmArrow) < 0 && ReadSave(game, slot); }))
            return failed("the save");
        return true;
    }

    // Whether the bottom line ("おかね … スカウト …") differs from the picture's.
    bool MoneyLineChanged(const x_test::Image& before) {
        const auto now = x.Capture(window);
        if (!now) return false;
        for (int y = 456; y < 480; ++y)
            for (int x = 0; x < 400; ++x)
                if (now->At(x, y) != before.At(x, y)) return true;
        return false;
    }

    void PressAll(std::initializer_list<const char*> keys) {
        for (const char* key : keys) x.Key(window, key);
    }

    void End() {
        x.Key(window, "Escape");
        EXPECT_EQ(player->Wait(), 0) << player->StandardError();
    }

    x_test::XSession x;
    TempFolder game;
    std::unique_ptr<PlayerProcess> player;
    x_test::WindowId window = 0;
};

// A unit's record as the save file holds it.
std::string Bytes(FriendRecord unit) {
    auto file = OpenDataWriteMemory();
    unit.Save(*file);
    return file->Bytes();
}

int Members(const Save& save) {
    return int(std::count_if(save.party.begin(), save.party.end(),
                             [](const FriendRecord& f) { return f.m_nClass != 0; }));
}

// In the camp F1 levels up party slot 0, F2 every member (slot 0 a second
// time), F8 gives one more of every item and every skill to every member,
// and F3 100 more money.
TEST_F(TestPlayKeysOnDisplayTest, ExperienceItemsAndSkillsInTheCampSave) {
    Start();
    ASSERT_TRUE(x_test::WaitUntil([&] { return InState(kTitle, kTitleMenu); }, kWaitMs));
    ASSERT_TRUE(PressUntil("z", [&] { return InState(kCamp, kCampMenu); }))
        << TraceText(TracedStates(game.Read("run.trace")));
    ASSERT_TRUE(MoveTo(kCampMenuArrow, kCampSaveRow));
    ASSERT_TRUE(PressUntil("z", [&] { return InState(kCamp, kCampSaveList); }));
    ASSERT_TRUE(SaveTo(2));  // as the new game starts
    // The window handles one key message a turn while the game reads the
    // keyboard at once: F3 last, seen in the money line, tells that the keys
    // before it were handled before the save's keys go down.
    const std::optional<x_test::Image> list = Settled();
    ASSERT_TRUE(list);
    PressAll({"F1", "F2", "F8", "F3"});
    ASSERT_TRUE(x_test::WaitUntil([&] { return MoneyLineChanged(*list); }, kWaitMs));
    ASSERT_TRUE(SaveTo(1));
    End();

    const std::optional<Save> before = ReadSave(game, 2), after = ReadSave(game, 1);
    ASSERT_TRUE(before && after);
    // The new game: the opening event's party, money and scout points.
    EXPECT_EQ(Members(*before), 3);
    EXPECT_EQ(before->progress.m_nMoney, 500);
    EXPECT_EQ(before->progress.m_nScoutPoints, 1);

    EXPECT_EQ(after->progress.m_nMoney, before->progress.m_nMoney + 100);
    EXPECT_EQ(after->progress.m_nScoutPoints, before->progress.m_nScoutPoints);
    for (int id = 1; id < int(ItemTable.size()); ++id)
        EXPECT_EQ(after->progress.CountItem(id), before->progress.CountItem(id) + 1)
            << "item " << id;
    ASSERT_EQ(after->party.size(), before->party.size());
    for (size_t i = 0; i < after->party.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "party slot " << i);
        const FriendRecord &was = before->party[i], &is = after->party[i];
        ASSERT_EQ(is.m_nClass, was.m_nClass);
        if (was.m_nClass == 0) continue;
        EXPECT_EQ(was.m_nExp, 0);
        EXPECT_EQ(is.m_nLevel, std::min(was.m_nLevel + (i == 0 ? 2 : 1), was.m_nMaxLevel));
        EXPECT_EQ(is.m_nExp, 0);
        ASSERT_EQ(is.m_Skills.size(), SkillTable.size());
        for (int id = 1; id < int(SkillTable.size()); ++id)
            EXPECT_TRUE(std::any_of(is.m_Skills.begin(), is.m_Skills.end(),
                                    [&](const SkillSlot& s) { return s.m_nSkill == id; }))
                << "skill " << id;
    }
}

// F1 with party slot 0 empty changes nothing, and F6 keeps the party as it
// is: in the camp every member has full HP and SP (loading a save recomputes
// them). The party comes from a save, its first slot emptied, that the
// title's "continue" loads; the camp's save then holds it unchanged.
TEST_F(TestPlayKeysOnDisplayTest, AnEmptyFirstSlotAndTheRestoreInTheCampSave) {
    // clang-format off
    game.Write("keys.txt", KeyScript({
        {30, "Z"},  // title: new game
        // camp: down to "セーブ", slot 1, "セーブする"
        {60, "Down"}, {64, "Down"}, {68, "Down"}, {72, "Down"},
        {76, "Down"}, {80, "Down"}, {84, "Down"}, {88, "Down"},
        {100, "Z"}, {106, "Z"}, {112, "Up"}, {118, "Z"}}));
    // clang-format on
    ASSERT_EQ(
        RunPlayer(game.path(), {{"QUILLFEN_VIRTUAL_CLOCK", "1"},
                                {"QUILLFEN_EXIT_AFTER_FRAMES", "130"},
                                {"QUILLFEN_KEY_SCRIPT", (game.path() / "keys.txt").string()}}),
        0);
    std::optional<Save> saved = ReadSave(game, 1);
    ASSERT_TRUE(saved);
    ASSERT_GT(saved->party.size(), 5u);
    ASSERT_EQ(saved->party[5].m_nClass, 0);
    saved->party[5] = saved->party[0];
    saved->party[0] = FriendRecord();
    saved->party[0].m_nClass = 0;
    auto file = OpenDataWriteMemory();
    saved->progress.Save(*file);
    file->WriteInt32(int32_t(saved->party.size()));
    for (FriendRecord& unit : saved->party) unit.Save(*file);
    game.Write("user_data/SaveData02.dat", file->Bytes());

    Start();
    ASSERT_TRUE(x_test::WaitUntil([&] { return InState(kTitle, kTitleMenu); }, kWaitMs));
    ASSERT_TRUE(MoveTo(kTitleMenuArrow, 1));
    ASSERT_TRUE(PressUntil("z", [&] { return InState(kTitle, kTitleLoadList); }));
    ASSERT_TRUE(MoveTo(kSaveListArrow, 1));
    ASSERT_TRUE(PressUntil("z", [&] { return InState(kCamp, kCampMenu); }))
        << TraceText(TracedStates(game.Read("run.trace")));
    const std::optional<x_test::Image> menu = Settled();
    ASSERT_TRUE(menu);
    PressAll({"F1", "F6", "F3"});  // F3 last, as above
    ASSERT_TRUE(x_test::WaitUntil([&] { return MoneyLineChanged(*menu); }, kWaitMs));
    ASSERT_TRUE(MoveTo(kCampMenuArrow, kCampSaveRow));
    ASSERT_TRUE(PressUntil("z", [&] { return InState(kCamp, kCampSaveList); }));
    ASSERT_TRUE(SaveTo(3, 2));  // the list opens at the slot last loaded
    End();

    const std::optional<Save> after = ReadSave(game, 3);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->progress.m_nMoney, saved->progress.m_nMoney + 100);
    ASSERT_EQ(after->party.size(), saved->party.size());
    EXPECT_EQ(Members(*after), 3);
    for (size_t i = 0; i < after->party.size(); ++i) {
        const FriendRecord &is = after->party[i], &was = saved->party[i];
        EXPECT_TRUE(Bytes(is) == Bytes(was))
            << "party slot " << i << ": class " << is.m_nClass << " level " << is.m_nLevel
            << " EXP " << is.m_nExp << " HP " << is.m_Stats[kStatHp].m_nValue << ", saved class "
            << was.m_nClass << " level " << was.m_nLevel << " EXP " << was.m_nExp << " HP "
            << was.m_Stats[kStatHp].m_nValue;
    }
}

}  // namespace
