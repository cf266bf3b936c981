/*
 * Draws item and skill rows, name boxes, help windows, item lists, terrain text and save lists
 * onto a recording target, then compares the recorded calls with expected text lines. Each line
 * gives the kind of call, its position and its size or text, and the lines are compared in drawing
 * order. Drawn() returns what was recorded since it was last asked, so one test can check several
 * drawings in turn. Prices, names and the sell rate come from the global tables, which a test
 * changes before it draws.
 */
#include <string>

#include "data/item_list.h"
#include "data/land_record.h"
#include "data/record_drawing.h"
#include "data/save_list.h"
#include "drawing_fixture.h"
#include "media/text/font.h"

namespace {

using RecordDrawingTest = DrawingTest;

// The price column shows what the shop trades for: a negative price as 0.
TEST_F(RecordDrawingTest, ItemRowShowsPriceOrSalePriceByMode) {
    // The icon is 16 wide, so the name starts at 10 + 16 = 26. Symbol 7 lies at 7 * 16 = 112 on
    // the sheet.
    const Lines row = {"blt bank5 112,0 16x16 at 10,20 key1", "text font0 26,20 \"つるぎ\""};
    // Mode 1 shows the price and mode 2 the sale price; 0 and 3 show neither. At a sell rate of
    // 50, 125 gives 62.5 and is shown as 63. A negative rate gives 0 in mode 2 and does not affect
    // mode 1. The number is padded to six places and starts 160 right of the row.
    const struct {
        int price, sellRate, priceMode;
        const char* shown;  // nullptr: no price
    } cases[] = {{125, 50, 0, nullptr},
                 {125, 50, 1, "text font0 170,20 \"   125S\""},
                 {125, 50, 2, "text font0 170,20 \"    63S\""},
                 {125, 50, 3, nullptr},
                 {-100, 50, 1, "text font0 170,20 \"     0S\""},
                 {-100, 50, 2, "text font0 170,20 \"     0S\""},
                 {125, -50, 1, "text font0 170,20 \"   125S\""},
                 {125, -50, 2, "text font0 170,20 \"     0S\""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.price) + " " + std::to_string(c.sellRate) + " " +
                     std::to_string(c.priceMode));
        ItemTable[1].m_nPrice = c.price;
        SystemData.m_nSellRate = c.sellRate;
        ItemTable[1].DrawRow(&target_, 10, 20, c.priceMode);
        // The icon and the name are the same in all modes; only the price line is added.
        Lines expected = row;
        if (c.shown) expected.push_back(c.shown);
        EXPECT_EQ(Drawn(), expected);
    }
    // Entry 0 of both tables is the empty one, and none of its drawing methods may record
    // anything, not even a window.
    ItemTable[0].DrawRow(&target_, 10, 20, 1);
    ItemTable[0].DrawNameBox(&target_, 10, 20);
    ItemTable[0].DrawHelp(&target_, 10, 20);
    SkillTable[0].DrawRow(&target_, 10, 20, Fonts[0], 1);
    SkillTable[0].DrawNameBox(&target_, 10, 20);
    SkillTable[0].DrawHelp(&target_, 10, 20);
    EXPECT_EQ(Drawn(), Lines{});
}

TEST_F(RecordDrawingTest, SymbolIconsBeyondTheSheetShowNothing) {
    DrawSymbolIcon(&target_, 10, 20, 7);
    EXPECT_EQ(Drawn(), Lines{"blt bank5 112,0 16x16 at 10,20 key1"});
    // One below the range and two far above it. The largest one would overflow if it were
    // multiplied by 16 before the range check, and 0x10000 would look like symbol 0 if cut to 16
    // bits.
    for (const int32_t icon : {-1, 0x10000, 2147483647}) {
        DrawSymbolIcon(&target_, 10, 20, icon);
        EXPECT_EQ(Drawn(), Lines{}) << icon;
    }
}

TEST_F(RecordDrawingTest, NameBoxesFitTheNameAndHelpWindowsSpanTheScreen) {
    // The box is 16 for the icon plus 16 for each character: four characters give 80, and the
    // three of the skill name below give 64.
    ItemTable[3].DrawNameBox(&target_, 10, 20);
    SkillTable[1].DrawNameBox(&target_, 30, 40);
    // A slot draws the help of the item or skill it names. The window is 608 wide whatever the
    // length of the text or the x position.
    ItemSlot(1, 1).DrawHelp(&target_, 0, 448);
    SkillSlot(2).DrawHelp(&target_, 16, 432);
    EXPECT_EQ(Drawn(), (Lines{
                           "window font0 10,20 80x16",
                           "blt bank5 48,0 16x16 at 10,20 key1",
                           "text font0 26,20 \"やくそう\"",
                           "window font0 30,40 64x16",
                           "blt bank5 144,0 16x16 at 30,40 key1",
                           "text font0 46,40 \"ほのお\"",
                           "window font0 0,448 608x16",
                           "text font0 0,448 \"きれる\"",
                           "window font0 16,432 608x16",
                           "text font0 16,432 \"せつめい\"",
                       }));
}

TEST_F(RecordDrawingTest, ItemSlotRowPlacesTheCountByPriceMode) {
    // Without a price the count takes the price column at 170. In mode 1, on the next line, the
    // price stands there and the count moves 128 to the right, to 298.
    ItemSlot(2, 7).DrawRow(&target_, 10, 20, 1, 0);
    ItemSlot(2, 7).DrawRow(&target_, 10, 20, 1, 1);
    ItemSlot(1, 0).DrawRow(&target_, 10, 20, 1, 0);  // no items: an empty slot
    EXPECT_EQ(Drawn(), (Lines{
                           "blt bank5 48,0 16x16 at 10,20 key1",
                           "text font0 26,20 \"たて\"",
                           "text font0 170,20 \" 7\"",
                           "blt bank5 48,0 16x16 at 10,20 key1",
                           "text font0 26,20 \"たて\"",
                           "text font0 170,20 \"    40S\"",
                           "text font0 298,20 \" 7\"",
                       }));
}

TEST_F(RecordDrawingTest, ItemListWithCountsSalePricesAndEmptyRows) {
    CheckedVector<ItemSlot> list = {ItemSlot(1, 2), ItemSlot(0, 0), ItemSlot(3, 5), ItemSlot(2, 1)};
    // Shows three rows from entry 0, so the fourth entry stays out. The height is 16 * (1 + 3) =
    // 64, with the title on top. Without a title the default heading is used, and the empty slot
    // shows the text passed last. The temporary string lives until the call ends.
    DrawItemList(&target_, 8, 8, list, 0, 3, 1, 2, nullptr, Sjis("なし").c_str());
    EXPECT_EQ(Drawn(), (Lines{
                           "window font0 8,8 336x64",
                           "fill 8,23 336x1 pal189",
                           "text font0 8,8 \"    もちもの\"",
                           "blt bank5 112,0 16x16 at 24,24 key1",
                           "text font0 40,24 \"つるぎ\"",
                           "text font0 184,24 \"    63S\"",
                           "text font0 312,24 \" 2\"",
                           "text font0 8,40 \" なし\"",
                           "blt bank5 48,0 16x16 at 24,56 key1",
                           "text font0 40,56 \"やくそう\"",
                           "text font0 184,56 \"     5S\"",
                           "text font0 312,56 \" 5\"",
                       }));
}

TEST_F(RecordDrawingTest, ItemListWithTitleStopsAtTheEndOfTheList) {
    CheckedVector<ItemSlot> list = {ItemSlot(1, 2), ItemSlot(0, 0), ItemSlot(0, 0), ItemSlot(2, 1)};
    const std::string title = Sjis("そうび");
    // Starts at entry 2 and asks for five rows, but only two entries are left. Entry 2 is empty
    // and, with no text for empty slots, leaves its row at 24 blank; entry 3 follows at 40. The
    // window still has room for all five rows: 16 * 6 = 96.
    DrawItemList(&target_, 8, 8, list, 2, 5, 0, 0, title.c_str(), nullptr);
    EXPECT_EQ(Drawn(), (Lines{
                           "window font0 8,8 160x96",
                           "fill 8,23 160x1 pal189",
                           "text font0 8,8 \"そうび\"",
                           "blt bank5 48,0 16x16 at 24,40 key1",
                           "text font0 40,40 \"たて\"",
                       }));
}

TEST_F(RecordDrawingTest, TerrainInformationText) {
    // The name and the movement part appear only with withMove; without it even impassable ground
    // shows just its text. A cost of 3 is written as -3, and the line break after it stays when
    // the text is empty.
    const struct {
        int withMove, impassable;
        const char* text;
        const char* expected;  // nullptr: nothing drawn
    } cases[] = {
        {0, 0, "", nullptr},
        {0, 1, "たかい", "たかい"},
        {1, 1, "たかい", "やま   いどうふかのう\nたかい"},
        {1, 0, "", "やま   いどうりょく-3\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected ? c.expected : "nothing");
        LandRecord land;
        land.m_strName = Sjis("やま");
        land.m_strText = Sjis(c.text);
        land.m_nMoveCost = 3;
        land.m_bImpassable = c.impassable;
        land.DrawInfo(&target_, 30, 40, c.withMove);
        // Stays empty for the case without text, where not even a window may be drawn.
        Lines expected;
        if (c.expected)
            expected.push_back(std::string("textwin font0 30,40 0x0 margin0 \"") + c.expected +
                               "\"");
        EXPECT_EQ(Drawn(), expected);
    }
}

TEST_F(RecordDrawingTest, SaveListFromSlot80ShowsSlots81To99AndLeavesTheLastRowEmpty) {
    // The index is one less than the number shown: entry 80 is slot 81 and entry 98 is slot 99.
    CheckedVector<SaveSlotSummary> slots(99);
    slots[80].m_bPresent = 1;
    slots[80].m_nMoney = 1200;
    slots[80].m_nScoutPoints = 3;
    slots[98].m_bPresent = 1;
    slots[98].m_nMoney = 5;
    DrawSaveList(&target_, 160, 48, slots, 80, 20);
    Lines expected = {"window font0 160,48 320x336", "fill 160,63 320x1 pal189",
                      "text font0 160,48 \"    セーブデータ\""};
    // Nineteen rows, because 99 - 80 slots are left although twenty were asked for. The window
    // keeps the height of all twenty and the title, 16 * 21 = 336. Slots that are not present show
    // their number only.
    for (int row = 0; row < 19; ++row) {
        const int top = 64 + 16 * row;
        expected.push_back("fill 160," + std::to_string(top + 15) + " 320x1 pal189");
        expected.push_back("text font0 176," + std::to_string(top) + " \"" +
                           std::to_string(81 + row) + "\"");
        if (row == 0) expected.push_back("text font0 224,64 \"1200S 3P\"");
        // Row 18 is entry 98, at 64 + 16 * 18 = 352.
        if (row == 18) expected.push_back("text font0 224,352 \"5S 0P\"");
    }
    EXPECT_EQ(Drawn(), expected);
}

TEST_F(RecordDrawingTest, SaveListOfOneRowHasNoRowLine) {
    CheckedVector<SaveSlotSummary> slots(99);
    // The lines separate rows, so the last row has none below it. With a single row only the line
    // under the title remains, at 15.
    DrawSaveList(&target_, 0, 0, slots, 0, 1);
    EXPECT_EQ(Drawn(), (Lines{"window font0 0,0 320x32", "fill 0,15 320x1 pal189",
                              "text font0 0,0 \"    セーブデータ\"", "text font0 16,16 \"1\""}));
}

}  // namespace
