// The real player on the X display: its window's place, size and title, the
// picture the X server shows against the player's own capture of the same
// frame, Escape and the window manager's close request, resizing, the
// test-play keys and the mouse cursor, all seen from the X server.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "display/x_session.h"
#include "foundation/sjis_literal.h"
#include "platform/gfx/bitmap_decoder.h"
#include "platform/gfx/compressed_image.h"
#include "platform/text_codec.h"
#include "app/player_process.h"
#include "app/player_run.h"
#include "sample_game.h"
#include "support/temp_folder.h"

namespace {

constexpr int kWindowMs = 30000;  // the longest wait for a window (a loaded machine)
// How long a picture must stay the same to count as settled: longer than the
// title's fade takes between two of its frames, however the machine is loaded.
constexpr int kSettleMs = 300;

std::string Bytes(std::initializer_list<int32_t> ints) {
    std::string bytes;
    for (int32_t v : ints)
        for (int i = 0; i < 4; ++i) bytes.push_back(char(uint32_t(v) >> (8 * i) & 0xFF));
    return bytes;
}

// "user_data\Window.dat": 442, 5 members, x, y, width, height, maximised, no texts.
std::string WindowDat(int x, int y, int width, int height) {
    return Bytes({442, 5, x, y, width, height, 0, 0});
}

std::optional<x_test::Image> LoadPng(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    auto decoded = platform::DecodePngImage(
        std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), nullptr);
    if (!decoded) return std::nullopt;
    x_test::Image image{decoded->width, decoded->height, {}};
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            image.pixels.push_back(0xFF000000u | (decoded->PixelAt(x, y) & 0xFFFFFF));
    return image;
}

// Where the screenshots go: the test's output folder under the build.
std::filesystem::path ShotPath(const std::string& name) {
    const auto folder = std::filesystem::current_path() / "display-shots";
    std::filesystem::create_directories(folder);
    return folder / (name + ".png");
}

class GameWindowOnDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(x.Ok()) << x.Error();
        ASSERT_TRUE(sample_game::WriteSampleGame(game.path()));
    }

    void WriteWindowDat(int x, int y, int width, int height) {
        std::filesystem::create_directories(game.path() / "user_data");
        game.Write("user_data/Window.dat", WindowDat(x, y, width, height));
    }

    void WriteIni(int direct3d, int windowMode) {
        game.Write("System.ini", "Direct3D=" + std::to_string(direct3d) + "\r\nWindowMode=" +
                                     std::to_string(windowMode) + "\r\nBgm=0\r\nExit\r\n");
    }

    // Starts the player on the display and waits for its window.
    void Start(std::map<std::string, std::string> env = {}) {
        env.emplace("QUILLFEN_VIRTUAL_CLOCK", "1");
        player = std::make_unique<PlayerProcess>(game.path(),
                                                 PlayerOptions{env, {}, std::nullopt, 60, true});
        auto found = x.WaitForWindow(player->Pid(), kWindowMs);
        ASSERT_TRUE(found) << "no window\n" << player->StandardError();
        window = *found;
    }

    // Waits until the window shows the same picture twice in a row, one
    // that is not a single colour (the title has faded in), and returns it.
    // With `stableMs`, the picture must also have stayed the same that long:
    // two captures between the same two frames of a fade are alike too.
    std::optional<x_test::Image> SettledPicture(
        int stableMs = 0, const std::function<bool(const x_test::Image&)>& wanted = {}) {
        std::optional<x_test::Image> last, now;
        auto since = std::chrono::steady_clock::now();
        x_test::WaitUntil(
            [&] {
                last = std::move(now);
                now = x.Capture(window);
                if (!now || !last || now->pixels != last->pixels) {
                    since = std::chrono::steady_clock::now();
                    return false;
                }
                if (std::chrono::steady_clock::now() - since < std::chrono::milliseconds(stableMs))
                    return false;
                if (wanted && !wanted(*now)) return false;
                for (uint32_t p : now->pixels)
                    if (p != now->pixels[0]) return true;
                return false;
            },
            kWindowMs);
        return now;
    }

    // The player's exit status, once it has ended and its window is gone.
    int WaitForEnd() {
        const int status = player->Wait();
        // The server drops the window once it has seen the connection close.
        EXPECT_TRUE(x_test::WaitUntil([&] { return !x.Exists(window); }, kWindowMs));
        return status;
    }

    x_test::XSession x;
    TempFolder game;
    std::unique_ptr<PlayerProcess> player;
    x_test::WindowId window = 0;
};

// A 2-D window at 640 x 480 shows the frame pixel for pixel: the X server's
// picture is the player's own capture of the last frame, which on the
// settled title is the one on the screen. Escape ends the program normally
// and keeps the window's place.
TEST_F(GameWindowOnDisplayTest, TheWindowShowsTheCapturedTitleAndEscapeEndsTheGame) {
    WriteIni(0, 1);
    WriteWindowDat(40, 30, 0, 0);
    const auto capture = game.path() / "capture.png";
    Start({{"QUILLFEN_CAPTURE", capture.string()}});
    EXPECT_TRUE(x_test::WaitUntil(
        [&] {
            const x_test::Geometry g = x.GeometryOf(window);
            return g.x == 40 && g.y == 30 && g.width == 640 && g.height == 480;
        },
        kWindowMs));
    const std::string title = platform::SjisToUtf8(SjisLiteral("クイルフェン戦記 ～三つの戦場～"));
    EXPECT_TRUE(x_test::WaitUntil([&] { return x.Title(window) == title; }, kWindowMs))
        << x.Title(window);
    const std::optional<x_test::Image> shown = SettledPicture(kSettleMs);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(x_test::WritePng(*shown, ShotPath("title_640x480")));

    x.Key(window, "Escape");
    ASSERT_EQ(WaitForEnd(), 0) << player->StandardError();
    const std::optional<x_test::Image> captured = LoadPng(capture);
    ASSERT_TRUE(captured);
    ASSERT_EQ(captured->width, shown->width);
    ASSERT_EQ(captured->height, shown->height);
    // Pixel for pixel, but for the frame-rate counter in the bottom right
    // corner, which counts on between the screenshot and the last frame.
    size_t differing = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (!(x >= 560 && y >= 456)) differing += shown->At(x, y) != captured->At(x, y);
    EXPECT_EQ(differing, 0u);
    EXPECT_EQ(game.Read("user_data/Window.dat"), WindowDat(40, 30, 640, 480));
}

// A 3-D window with a resizable frame opens at the stored place and size,
// scales the picture into it, keeps the picture's aspect when the window is
// resized (black bars at the sides), and the window manager's close request
// saves the place and the new size and ends with status 0.
TEST_F(GameWindowOnDisplayTest, AResizedWindowKeepsTheAspectAndTheCloseRequestSavesIt) {
    WriteIni(1, 2);
    WriteWindowDat(100, 50, 800, 600);
    const auto capture = game.path() / "capture.png";
    Start({{"QUILLFEN_CAPTURE", capture.string()}});
    EXPECT_TRUE(x_test::WaitUntil(
        [&] {
            const x_test::Geometry g = x.GeometryOf(window);
            return g.x == 100 && g.y == 50 && g.width == 800 && g.height == 600;
        },
        kWindowMs));
    const std::optional<x_test::Image> stored = SettledPicture();
    ASSERT_TRUE(stored);
    EXPECT_TRUE(x_test::WritePng(*stored, ShotPath("title_800x600")));

    x.Resize(window, 1000, 500);
    // 640 x 480 in 1000 x 500: 667 x 500 in the middle, bars of 166 and 167.
    const std::optional<x_test::Image> resized =
        SettledPicture(kSettleMs, [](const x_test::Image& image) {
            return image.width == 1000 && image.height == 500 &&
                   image.At(170, 250) != 0xFF000000u && image.At(829, 250) != 0xFF000000u;
        });
    ASSERT_TRUE(resized);
    EXPECT_TRUE(x_test::WritePng(*resized, ShotPath("title_resized_1000x500")));
    for (int y = 0; y < 500; y += 7) {
        for (int x : {0, 100, 165, 834, 900, 999})
            EXPECT_EQ(resized->At(x, y), 0xFF000000u) << x << "," << y;  // bar
        for (int x : {168, 500, 831})
            EXPECT_NE(resized->At(x, y), 0xFF000000u) << x << "," << y;  // picture
    }
    x.RequestClose(window);
    ASSERT_EQ(WaitForEnd(), 0) << player->StandardError();
    EXPECT_EQ(game.Read("user_data/Window.dat"), WindowDat(100, 50, 1000, 500));

    // The resized picture is the player's last frame scaled by 500 / 480 with
    // the nearest pixel: each screen pixel is the frame's pixel under its
    // centre, or a neighbour of it where the centre falls on a pixel's edge.
    const std::optional<x_test::Image> captured = LoadPng(capture);
    ASSERT_TRUE(captured);
    size_t differing = 0;
    for (int y = 0; y < 500; ++y) {
        for (int x = 166; x < 833; ++x) {
            const int sx = int((x - 166 + 0.5) * 640 / 667), sy = int((y + 0.5) * 480 / 500);
            if (sx >= 560 && sy >= 456) continue;  // the frame-rate counter
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    const int cx = std::clamp(sx + dx, 0, 639), cy = std::clamp(sy + dy, 0, 479);
                    near = resized->At(x, y) == captured->At(cx, cy);
                }
            differing += !near;
        }
    }
    EXPECT_EQ(differing, 0u);
}

// Full screen hides the mouse cursor over the game, the 2-D window shows it;
// the 3-D window never hides it. Seen as the X server's current cursor image
// with the pointer over the window.
TEST_F(GameWindowOnDisplayTest, TheCursorIsHiddenInFullScreenOnly) {
    struct Case {
        int direct3d, windowMode;
        bool visible;
    };
    for (const Case& c :
         {Case{0, 0, false}, Case{1, 0, false}, Case{0, 1, true}, Case{1, 1, true}}) {
        SCOPED_TRACE(testing::Message()
                     << "Direct3D=" << c.direct3d << " WindowMode=" << c.windowMode);
        WriteIni(c.direct3d, c.windowMode);
        Start();
        ASSERT_TRUE(SettledPicture());
        const x_test::Geometry g = x.GeometryOf(window);
        x.MovePointer(window, g.width / 2, g.height / 2);
        EXPECT_TRUE(x_test::WaitUntil([&] { return x.CursorVisible() == c.visible; }, kWindowMs));
        x.Key(window, "Escape");
        EXPECT_EQ(WaitForEnd(), 0) << player->StandardError();
    }
}

// The box around the pixels in which two pictures differ, leaving out the
// frame-rate counter in the bottom right corner; empty when none.
struct Box {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    bool Empty() const { return right < 0; }
};
Box DifferenceBox(const x_test::Image& a, const x_test::Image& b) {
    Box box;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (!(x >= 560 && y >= 456) && a.At(x, y) != b.At(x, y)) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

constexpr int kTitle = 0, kCamp = 1, kStage = 3;
constexpr int kCampMenu = 1, kStageAllyTurn = 9, kStageClear = 27;

// In a test play F1 to F8 change nothing on the title: the picture and the
// scene stay.
TEST_F(GameWindowOnDisplayTest, TestPlayKeysDoNothingOnTheTitle) {
    WriteIni(0, 1);
    const auto trace = game.path() / "title.trace";
    Start({{"QUILLFEN_TEST_PLAY", "1"}, {"QUILLFEN_TRACE", trace.string()}});
    const std::optional<x_test::Image> before = SettledPicture();
    ASSERT_TRUE(before);
    for (const char* key : {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8"}) x.Key(window, key);
    const std::optional<x_test::Image> after = SettledPicture();
    ASSERT_TRUE(after);
    EXPECT_TRUE(DifferenceBox(*before, *after).Empty());
    x.Key(window, "Escape");
    ASSERT_EQ(WaitForEnd(), 0) << player->StandardError();
    const auto states = TracedStates(game.Read("title.trace"));
    for (const auto& [scene, state] : states) EXPECT_EQ(scene, kTitle) << TraceText(states);
}

// In a test play, pressed on the real window: F3 and F4 in the camp raise
// the money and the scout points that its bottom line shows (F7 does nothing
// there), and F7 on a stage clears it.
TEST_F(GameWindowOnDisplayTest, TestPlayKeysActInTheCampAndOnAStage) {
    WriteIni(0, 1);
    const auto lastState = [&](const char* file, int scene, int state) {
        const auto states = TracedStates(game.Read(file));
        return !states.empty() && states.back() == std::make_pair(scene, state);
    };
    game.Write("camp.txt", KeyScript({{30, "Z"}}));  // title: new game
    Start({{"QUILLFEN_TEST_PLAY", "1"},
           {"QUILLFEN_TRACE", (game.path() / "camp.trace").string()},
           {"QUILLFEN_KEY_SCRIPT", (game.path() / "camp.txt").string()}});
    ASSERT_TRUE(
        x_test::WaitUntil([&] { return lastState("camp.trace", kCamp, kCampMenu); }, kWindowMs));
    const std::optional<x_test::Image> menu = SettledPicture();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(x_test::WritePng(*menu, ShotPath("camp_before_f3_f4")));
    for (const char* key : {"F3", "F4", "F7"}) x.Key(window, key);
    std::optional<x_test::Image> raised;
    EXPECT_TRUE(x_test::WaitUntil(
        [&] {
            raised = SettledPicture();
            return raised && !DifferenceBox(*menu, *raised).Empty();
        },
        kWindowMs));
    ASSERT_TRUE(raised);
    EXPECT_TRUE(x_test::WritePng(*raised, ShotPath("camp_after_f3_f4")));
    // "おかね 500S スカウト 1P" became "600S" and "11P" (its box widened to
    // fit): only the bottom line changed.
    const Box changed = DifferenceBox(*menu, *raised);
    EXPECT_GE(changed.top, 456);
    EXPECT_LT(changed.right, 560);
    x.Key(window, "Escape");
    ASSERT_EQ(WaitForEnd(), 0) << player->StandardError();
    EXPECT_TRUE(lastState("camp.trace", kCamp, kCampMenu));

    // New game, the camp, the world map, the first stage up to the allies' turn.
    game.Write("stage.txt",
               KeyScript({
                   {30, "Z"},      {60, "X"},
                   {70, "X"},  // title: new game; camp: cancel twice = sortie
                   {110, "Right"}, {116, "Right"},
                   {122, "Right"}, {128, "Right"},
                   {134, "Up"},    {140, "Up"},
                   {156, "Up"},    {162, "Z"},  // world map: along the road to the first field
                   {200, "Z"},     {210, "Up"},
                   {218, "Z"},     {228, "Z"},  // the merchant's event and shop
                   {250, "Z"},     {258, "Z"},
                   {266, "Z"},     {274, "X"},
                   {282, "X"},  // place the leader
                   {290, "Down"},  {294, "Down"},
                   {298, "Down"},  {302, "Down"},
                   {306, "Down"},  {316, "Z"},
                   {324, "Up"},    {332, "Z"},  // "こうりゃくかいし"
               }));
    Start({{"QUILLFEN_TEST_PLAY", "1"},
           {"QUILLFEN_TRACE", (game.path() / "stage.trace").string()},
           {"QUILLFEN_RANDOM_SEED", "1"},
           {"QUILLFEN_KEY_SCRIPT", (game.path() / "stage.txt").string()}});
    ASSERT_TRUE(x_test::WaitUntil([&] { return lastState("stage.trace", kStage, kStageAllyTurn); },
                                  kWindowMs))
        << TraceText(TracedStates(game.Read("stage.trace")));
    x.Key(window, "F7");
    EXPECT_TRUE(x_test::WaitUntil(
        [&] {
            return PassesInOrder(TracedStates(game.Read("stage.trace")), {{kStage, kStageClear}});
        },
        kWindowMs))
        << TraceText(TracedStates(game.Read("stage.trace")));
    x.Key(window, "Escape");
    EXPECT_EQ(WaitForEnd(), 0) << player->StandardError();
}

}  // namespace
