/*
 * Checks what the camp scene draws by recording one frame as text lines and comparing them, in
 * drawing order, with the expected ones. The recording has to exist before Frame() runs, since it
 * collects the calls made while it is alive. Order matters because later lines are painted over
 * earlier ones.
 */
#include <string>
#include <vector>

#include "camp_fixture.h"
#include "data/progress_record.h"
#include "data/system_record.h"
#include "support/draw_recording.h"

using Lines = std::vector<std::string>;

TEST_F(CampTest, MainMenuDrawsMenuPartyGridAndMoneyLine) {
    Progress.m_nMoney = 1234;
    Progress.m_nScoutPoints = 3;
    // Two commands switched on make a panel of two 16-pixel rows, hence its height of 32.
    SystemData.m_CampMenu.assign(kCampCommandCount, MenuFlag(0));
    SystemData.m_CampMenu[kCampShop].m_bOn = 1;
    SystemData.m_CampMenu[kCampQuit].m_bOn = 1;
    scene_->BuildCommandList();
    // Moves B from slot 1 to slot 9 and leaves slot 1 empty. Slot 9 is column 1, row 1 of the
    // grid, so it is drawn at 208 + 32, 192 + 32.
    PartyRoster[9] = PartyRoster[1];
    PartyRoster[1] = PartyRoster[2];
    for (int scoutBonus : {0, 1}) {
        SystemData.m_bScoutBonus = scoutBonus;
        testing_support::DrawRecording recording;
        // The cursor carries over between the passes: the first press moves it to the second row
        // (y 208), the second wraps to the first (y 192).
        Frame(0, kDown);
        const Lines money =
            scoutBonus ? Lines{"window font0 16,460 288x16",
                               "text font0 16,460 \"おかね 1234S  スカウト 3P\""}
                       : Lines{"window font0 16,460 144x16", "text font0 16,460 \"おかね 1234S\""};
        Lines expected = {
            "fill 0,0 640x480 pal16",
            "panel bank2 64,192 112x32 pal189",
            "text font0 80,192 \"おみせ\"",
            "text font0 80,208 \"しゅうりょう\"",
            "panel bank2 208,192 256x256 pal189",
            "blt bank13 0,32 32x32 at 208,192 key1",
            "blt bank13 0,32 32x32 at 240,224 key1",
        };
        expected.insert(expected.end(), money.begin(), money.end());
        expected.push_back(scoutBonus ? "blt bank6 64,0 16x16 at 64,192 key1"
                                      : "blt bank6 64,0 16x16 at 64,208 key1");
        EXPECT_EQ(recording.Lines(), expected);
    }
}

TEST_F(CampTest, ShopQuantityScreenShowsPriceOwnedAndCursors) {
    Progress.m_nMoney = 1234;
    Progress.AddItem(1, 1);
    Progress.m_ShopGoods.assign({ItemSlot(1, 1)});
    OpenCommand(kCampShop);
    Frame(kDecide);
    Frame(kDecide);
    testing_support::DrawRecording recording;
    // Up raises the quantity from 1 to 2, so the price line shows 2 x 100 = 200S.
    Frame(0, kUp);
    const Lines lines = recording.Lines();
    // The last five lines are the text windows and the two cursors. The cursor left on the list
    // uses another picture than the one now being moved.
    const Lines tail(lines.end() - 5, lines.end());
    EXPECT_EQ(tail, (Lines{
                        "textwin font0 240,136 0x0 margin0 \"1234S\"",
                        "textwin font0 240,156 0x0 margin0 \"1コもっています\"",
                        "textwin font0 240,176 0x0 margin0 \"いくつかう？\n  2コ    200S\"",
                        "blt bank6 80,0 16x16 at 192,80 key1",
                        "blt bank6 64,0 16x16 at 240,192 key1",
                    }));
    EXPECT_EQ(lines.at(1), "window font0 192,64 288x32");  // the goods list with its price column
}
