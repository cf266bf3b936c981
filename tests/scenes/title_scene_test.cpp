/*
 * Drives the title menu, the save list and the fade-out one frame at a time. A frame is a Press of
 * direction and button bits followed by a direct call of one handler, so no main loop picks the
 * handler by state. The results are read from the scene's state number (1 menu, 2 save list, 3
 * fade-out) and from globals such as Progress, SaveSlots, MenuCursor and SceneMgr. SaveSlots is
 * blanked before and after each test, so a slot found by one cannot show up in the next.
 */
#include "scenes/title/title_scene.h"

#include <filesystem>

#include "data/save_slots.h"
#include "scene_test_env.h"
#include "support/temp_folder.h"

namespace {

class TitleSceneTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        SaveSlots.assign(kSaveSlotCount, SaveSlotSummary());
        title_.Init();
        // A close left waiting after Init would let the quit test pass without the quit item doing
        // anything.
        TakeWindowClose();  // no pictures in the test folder
        title_.m_nState = 1;
    }
    void TearDown() override {
        SaveSlots.assign(kSaveSlotCount, SaveSlotSummary());
        SceneTest::TearDown();
    }
    // Calls TitleMenu whatever m_nState holds, so a test has to switch to ListFrame itself once
    // the state is 2.
    void MenuFrame(uint16_t dir, uint16_t buttons) {
        Press(dir, buttons);
        title_.TitleMenu();
    }
    void ListFrame(uint16_t dir, uint16_t buttons) {
        Press(dir, buttons);
        title_.LoadList();
    }

    TitleScene title_;
};

TEST_F(TitleSceneTest, MenuCursorWrapsOverTheThreeItems) {
    struct Case {
        uint16_t dir;
        int row;
    };
    // From the new-game item: up wraps to quit, down wraps back.
    const Case cases[] = {{kUp, 2}, {kDown, 0}, {kDown, 1}, {kDown, 2}, {kDown, 0}, {0, 0}};
    // The steps run on from each other with one cursor. Row 2 is expected at y 360 + 64 = 424.
    for (const Case& c : cases) {
        MenuFrame(c.dir, 0);
        EXPECT_EQ(MenuCursor.m_pCurrent->nRow, c.row);
        EXPECT_EQ(MenuCursor.m_pCurrent->nX, 208);
        EXPECT_EQ(MenuCursor.m_pCurrent->nY, 360 + 32 * c.row);
    }
    EXPECT_EQ(title_.m_nState, 1);
}

TEST_F(TitleSceneTest, NewGameStartsTheGameAndFadesToTheCamp) {
    // Money and a party member are set first, so the zeros checked below show a real reset.
    Progress.m_nMoney = 500;
    PartyRoster[3].m_nClass = 1;
    MenuFrame(0, kDecide);
    EXPECT_EQ(title_.m_nState, 3);
    EXPECT_EQ(SceneMgr.m_nNextScene, kCampScene);
    EXPECT_EQ(Progress.m_nMoney, 0);
    EXPECT_EQ(Progress.m_nScoutPoints, 1);
    EXPECT_EQ(PartyRoster[3].m_nClass, 0);

    // The fade-out ends in the camp with the title as the scene left.
    for (int frame = 0; frame < 20 && SceneMgr.m_nScene == kTitleScene; ++frame) title_.FadeOut();
    // The loop gives up after 20 frames, so a fade that does not finish fails here instead of
    // hanging the run.
    EXPECT_EQ(SceneMgr.m_nScene, kCampScene);
    EXPECT_EQ(SceneMgr.m_nPrevScene, kTitleScene);
    EXPECT_EQ(MenuCursor.Depth(), 1);
}

TEST_F(TitleSceneTest, QuitPostsWindowCloseAndStaysInTheMenu) {
    MenuFrame(kUp, 0);
    MenuFrame(0, kDecide);
    EXPECT_TRUE(TakeWindowClose());
    EXPECT_EQ(title_.m_nState, 1);
}

TEST_F(TitleSceneTest, ContinueLoadsTheChosenSlotAndCancelReturnsToTheMenu) {
    TempFolder folder;
    std::filesystem::create_directory(folder.path() / "user_data");
    Progress.m_nMoney = 1234;
    Progress.m_nScoutPoints = 7;
    PartyRoster[0].m_nClass = 1;
    PartyRoster[0].m_strName = "Ann";
    ASSERT_TRUE(SaveGame(4));
    // Live progress and slot table are both wiped after saving, so 1234, 7 and "Ann" can only come
    // back from slot 4.
    ResetProgress();
    SaveSlots.assign(kSaveSlotCount, SaveSlotSummary());

    MenuFrame(kDown, 0);
    MenuFrame(0, kDecide);
    ASSERT_EQ(title_.m_nState, 2);
    EXPECT_EQ(MenuCursor.Depth(), 2);

    // Entry scans the slots; cancel gives the menu back with its cursor on continue.
    ListFrame(0, 0);
    EXPECT_EQ(SaveSlots[4].m_bPresent, 1);
    EXPECT_EQ(SaveSlots[4].m_nMoney, 1234);
    ListFrame(0, kCancel);
    EXPECT_EQ(title_.m_nState, 1);
    EXPECT_EQ(MenuCursor.Depth(), 1);
    EXPECT_EQ(MenuCursor.m_pCurrent->nRow, 1);

    // The cursor is still on continue, so decide alone reopens the list, which starts at row 0
    // again.
    MenuFrame(0, kDecide);
    ListFrame(0, 0);
    EXPECT_EQ(MenuCursor.m_pCurrent->nRow, 0);
    // An empty slot only buzzes.
    ListFrame(0, kDecide);
    EXPECT_EQ(title_.m_nState, 2);
    EXPECT_EQ(Progress.m_nMoney, 0);

    // Four steps down from row 0 reach slot 4, the one that was saved.
    for (int i = 0; i < 4; ++i) ListFrame(kDown, 0);
    ListFrame(0, kDecide);
    EXPECT_EQ(title_.m_nState, 3);
    EXPECT_EQ(SceneMgr.m_nNextScene, kCampScene);
    EXPECT_EQ(Progress.m_nMoney, 1234);
    EXPECT_EQ(Progress.m_nScoutPoints, 7);
    EXPECT_EQ(Progress.m_nLastSlot, 4);
    EXPECT_EQ(PartyRoster[0].m_strName, "Ann");
}

TEST_F(TitleSceneTest, LoadListShowsTwentyRowsAndScrollsOverAllSlots) {
    TempFolder folder;
    MenuFrame(kDown, 0);
    MenuFrame(0, kDecide);
    ListFrame(0, 0);
    EXPECT_EQ(title_.m_nListRows, 20);

    struct Case {
        uint16_t dir;
        int steps;
        int row;
        int top;
    };
    // Each case goes on from the last one. From row 20, 100 steps stop at 98 with top 79, which is
    // 98 - 19, so the cursor sits on the last visible row. The 120 steps up outnumber the 98 rows
    // above, which shows that the list does not wrap.
    const Case cases[] = {
        {kDown, 19, 19, 0},                         // the last visible row
        {kDown, 1, 20, 1},                          // one past it scrolls
        {kDown, 100, 98, 79},                       // stops on slot 99
        {kUp, 120, 0, 0},     {kRight, 1, 19, 19},  // a page down
    };
    for (const Case& c : cases) {
        for (int i = 0; i < c.steps; ++i) ListFrame(c.dir, 0);
        EXPECT_EQ(MenuCursor.m_pCurrent->nRow, c.row);
        EXPECT_EQ(title_.m_nListTop, c.top);
        // The height follows the row inside the window: row 98 with top 79 is 48 + 16 * 19 = 352.
        EXPECT_EQ(MenuCursor.m_pCurrent->nY, 48 + 16 * (c.row - c.top));
        EXPECT_EQ(MenuCursor.m_pCurrent->nX, 152);
    }
    // A slot whose file went missing after the scan is refused.
    SaveSlots[19].m_bPresent = 1;
    ListFrame(0, kDecide);
    EXPECT_EQ(title_.m_nState, 2);
    EXPECT_EQ(SaveSlots[19].m_bPresent, 0);
}

}  // namespace
