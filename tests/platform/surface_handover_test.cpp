#include "platform/window/surface_handover.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/window/frame_handoff.h"

using namespace platform;

namespace {

constexpr int kWidth = 640, kHeight = 480;

// Every pixel differs from its neighbours and none is zero.
uint32_t Colour(int x, int y, uint32_t seed) {
    return (uint32_t(x) * 7 + uint32_t(y) * 13 + seed) % 250 + 1;
}

// A 2-D display at one depth: the primary and its back buffer (attached in a
// flip chain, or a video-memory surface of its shape beside a windowed
// primary), a pattern to draw from and a target to read into.
struct Display {
    Display(int bits, bool flipChain) {
        EXPECT_EQ(Graphics2D::Create(bits, &g), kGfxOk);
        if (flipChain) {
            EXPECT_EQ(g->SetCooperativeLevel(true), kGfxOk);
            EXPECT_EQ(g->SetDisplayMode(kWidth, kHeight, bits, 0), kGfxOk);
            EXPECT_EQ(g->CreatePrimarySurface(1, &primary), kGfxOk);
            back = primary->GetAttachedBackBuffer();
        } else {
            EXPECT_EQ(g->CreatePrimarySurface(0, &primary), kGfxOk);
            EXPECT_EQ(g->CreateSurface(kWidth, kHeight, false, &back), kGfxOk);
        }
        EXPECT_EQ(g->CreateSurface(kWidth, kHeight, true, &pattern), kGfxOk);
        EXPECT_EQ(g->CreateSurface(kWidth, kHeight, true, &target), kGfxOk);
        Paint(*pattern, 5);
        Paint(*target, 9);
    }
    static void Paint(Surface2D& s, uint32_t seed) {
        LockedRect lr;
        ASSERT_EQ(s.Lock(&lr), kGfxOk);
        PixelSurface& px = s.Pixels();
        for (int y = 0; y < s.Height(); ++y)
            for (int x = 0; x < s.Width(); ++x) px.SetPixel(x, y, Colour(x, y, seed) * 0x010101u);
        s.Unlock();
    }
    // The raw value of a painted pixel on these surfaces (a colour key).
    uint32_t Raw(int x, int y, uint32_t seed) const {
        const uint32_t value = Colour(x, y, seed) * 0x010101u;
        switch (BytesPerPixel(back->Format())) {
            case 1:
                return value & 0xFFu;
            case 2:
                return value & 0xFFFFu;
            default:
                return value;
        }
    }

    std::unique_ptr<Graphics2D> g;
    std::shared_ptr<Surface2D> primary, back, pattern, target;
};

// Two displays drawn alike: `shown` presents without the copy (the hand-over
// of its back buffer), `copied` by a copy into its primary. Whatever the
// copied display's surfaces read as is what the shown one's must read as.
struct Displays {
    Displays(int bits, bool flipChain) : shown(bits, flipChain), copied(bits, flipChain) {}
    void Draw(const std::function<void(Display&)>& draw) {
        draw(shown);
        draw(copied);
    }
    bool Present() {
        if (!SubmitBackBufferWhole(*shown.back, *shown.primary, nullptr)) return false;
        return copied.primary->BltFast(0, 0, *copied.back, Rect{0, 0, kWidth, kHeight}, false) ==
               kGfxOk;
    }

    Display shown, copied;
};

bool SameBytes(const PixelSurface& a, const PixelSurface& b) {
    return a.Width() == b.Width() && a.Height() == b.Height() && a.Format() == b.Format() &&
           a.Pitch() == b.Pitch() &&
           std::memcmp(a.Bits(), b.Bits(), size_t(a.Pitch()) * size_t(a.Height())) == 0;
}

// What a lock of the surface shows.
PixelSurface LockedCopy(Surface2D& s) {
    LockedRect lr;
    EXPECT_EQ(s.Lock(&lr), kGfxOk);
    PixelSurface out(s.Width(), s.Height(), s.Format());
    for (int y = 0; y < s.Height(); ++y)
        std::memcpy(out.Row(y), lr.bits + size_t(y) * size_t(lr.pitch), size_t(out.Pitch()));
    s.Unlock();
    return out;
}

const PixelSurface& ConstView(const Surface2D& s) {
    return s.Pixels();
}

// The newest frame handed to the window, taken as the window thread does.
SubmittedFrame TakeFrame() {
    SubmittedFrame frame;
    EXPECT_TRUE(TakeSubmittedFrame(frame));
    return frame;
}

struct Step {
    const char* name;
    std::function<void(Display&)> draw;
};

// What may follow a present, on the back buffer or the primary: overwriting
// all or part of it, opaquely or through a colour key, reading it in each way
// a surface can be read, locking it, flipping the chain.
std::vector<Step> Steps() {
    const Rect part{30, 20, 230, 110};
    const Rect band{0, 0, kWidth, 100};
    const Rect full{0, 0, kWidth, kHeight};
    // The pattern's, or the back buffer's, colour key for one blit.
    const auto keyed = [](Surface2D& s, uint32_t key, const std::function<void()>& blit) {
        s.SetColorKey(key);
        blit();
        s.SetColorKey(std::nullopt);
    };
    return {
        // Writes into the back buffer.
        {"whole fill", [](Display& d) { d.back->ColorFill(nullptr, 0x33); }},
        {"whole fill, rectangle past the edges",
         [](Display& d) {
             const Rect past{-4, -4, 5000, 5000};
             d.back->ColorFill(&past, 0x44);
         }},
        {"partial fill", [part](Display& d) { d.back->ColorFill(&part, 0x55); }},
        {"whole opaque blit", [](Display& d) { d.back->Blt(nullptr, *d.pattern, nullptr, false); }},
        {"part stretched over the whole",
         [part](Display& d) { d.back->Blt(nullptr, *d.pattern, &part, false); }},
        {"partial blit", [part](Display& d) { d.back->BltFast(100, 60, *d.pattern, part, false); }},
        {"stretch into part",
         [part](Display& d) { d.back->Blt(&part, *d.pattern, nullptr, false); }},
        {"opaque band, then a part below it",
         [](Display& d) {
             const Rect top{0, 0, kWidth, 320}, below{10, 330, 200, 400};
             d.back->Blt(&top, *d.pattern, &top, false);
             d.back->ColorFill(&below, 0x77);
         }},
        // Colour-keyed writes into the back buffer: the pixels the key skips
        // still read as the presented frame.
        {"whole colour-keyed blit",
         [keyed](Display& d) {
             keyed(*d.pattern, d.Raw(0, 0, 5),
                   [&] { d.back->Blt(nullptr, *d.pattern, nullptr, true); });
         }},
        {"colour-keyed rows from edge to edge",
         [keyed, band](Display& d) {
             keyed(*d.pattern, d.Raw(0, 0, 5),
                   [&] { d.back->BltFast(0, 40, *d.pattern, band, true); });
         }},
        {"colour-keyed part",
         [keyed, part](Display& d) {
             keyed(*d.pattern, d.Raw(0, 0, 5),
                   [&] { d.back->BltFast(100, 60, *d.pattern, part, true); });
         }},
        {"colour-keyed stretch over the whole",
         [keyed, part](Display& d) {
             keyed(*d.pattern, d.Raw(0, 0, 5),
                   [&] { d.back->Blt(nullptr, *d.pattern, &part, true); });
         }},
        // Reads of the back buffer.
        {"blit from it", [full](Display& d) { d.target->BltFast(0, 0, *d.back, full, false); }},
        {"whole blit from it", [](Display& d) { d.target->Blt(nullptr, *d.back, nullptr, false); }},
        {"part of it stretched",
         [part](Display& d) { d.target->Blt(nullptr, *d.back, &part, false); }},
        {"it stretched into part",
         [part](Display& d) { d.target->Blt(&part, *d.back, nullptr, false); }},
        {"colour-keyed blit from it",
         [keyed](Display& d) {
             keyed(*d.back, d.Raw(0, 0, 1),
                   [&] { d.target->Blt(nullptr, *d.back, nullptr, true); });
         }},
        {"colour-keyed fast blit from it",
         [keyed, part](Display& d) {
             keyed(*d.back, d.Raw(0, 0, 1), [&] { d.target->BltFast(5, 7, *d.back, part, true); });
         }},
        {"opaque band, then a read across its edge",
         [](Display& d) {
             d.back->BltFast(0, 100, *d.pattern, Rect{0, 0, kWidth, 50}, false);
             d.target->BltFast(0, 0, *d.back, Rect{0, 80, kWidth, 200}, false);
         }},
        {"blit within itself", [part](Display& d) { d.back->BltFast(3, 2, *d.back, part, false); }},
        {"stretch within itself",
         [part](Display& d) {
             const Rect into{0, 200, kWidth, 300};
             d.back->Blt(&into, *d.back, &part, false);
         }},
        // Locks and direct access.
        {"lock and write one pixel",
         [](Display& d) {
             LockedRect lr;
             if (d.back->Lock(&lr) != kGfxOk) return;
             lr.bits[0] ^= 0xFF;
             d.back->Unlock();
         }},
        {"pixels by reference", [](Display& d) { d.back->Pixels().SetPixel(9, 9, 0x66); }},
        // The primary, which reads as the presented frame too.
        {"lock the primary",
         [](Display& d) {
             LockedRect lr;
             if (d.primary->Lock(&lr) != kGfxOk) return;
             lr.bits[lr.pitch * 3 + 1] ^= 0x5A;
             d.primary->Unlock();
         }},
        {"blit from the primary",
         [](Display& d) { d.target->Blt(nullptr, *d.primary, nullptr, false); }},
        {"fast blit from the primary",
         [part](Display& d) { d.target->BltFast(0, 0, *d.primary, part, false); }},
        {"partial fill of the primary", [part](Display& d) { d.primary->ColorFill(&part, 0x21); }},
        {"colour-keyed rows into the primary",
         [keyed, band](Display& d) {
             keyed(*d.pattern, d.Raw(0, 0, 5),
                   [&] { d.primary->BltFast(0, 40, *d.pattern, band, true); });
         }},
        // Flips of the chain (refused beside a windowed primary).
        {"flip", [](Display& d) { d.primary->Flip(); }},
        {"partial fill, then flip",
         [part](Display& d) {
             d.back->ColorFill(&part, 0x12);
             d.primary->Flip();
         }},
        {"colour-keyed rows, then flip",
         [keyed, band](Display& d) {
             keyed(*d.pattern, d.Raw(0, 0, 5),
                   [&] { d.back->BltFast(0, 40, *d.pattern, band, true); });
             d.primary->Flip();
         }},
        {"flip, then a partial fill",
         [part](Display& d) {
             d.primary->Flip();
             d.back->ColorFill(&part, 0x13);
         }},
        {"lost and restored",
         [](Display& d) {
             d.back->SimulateLost();
             d.back->Restore();
         }},
        {"nothing", [](Display&) {}},
    };
}

// The shown display's surfaces and the window's frames against the copied display's.
void ExpectSameAsCopied(Displays& d, const char* when) {
    EXPECT_TRUE(SameBytes(ConstView(*d.shown.back), ConstView(*d.copied.back)))
        << "the back buffer " << when;
    EXPECT_TRUE(SameBytes(ConstView(*d.shown.primary), ConstView(*d.copied.primary)))
        << "the primary " << when;
    EXPECT_TRUE(SameBytes(ConstView(*d.shown.target), ConstView(*d.copied.target)))
        << "what was read " << when;
}

class SurfaceHandoverTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        ResetDevice2DSettings();
        ResetFrameHandoff();
    }
    void TearDown() override {
        ResetFrameHandoff();
        ResetDevice2DSettings();
    }
};

// After a present without the copy, each following step meets the hand-over
// still pending (nothing has read either surface yet) and leaves the
// surfaces, what it read and the next frame in the window exactly as after a
// present by copy, beside a windowed primary and in a flip chain. The step
// is checked before the next present, or the next present follows at once.
TEST_P(SurfaceHandoverTest, WhatFollowsAPresentSeesThePresentedFrame) {
    const int bits = GetParam();
    for (bool flipChain : {false, true}) {
        for (bool readBeforeTheNextPresent : {true, false}) {
            for (const Step& step : Steps()) {
                SCOPED_TRACE(std::string(flipChain ? "flip chain, " : "windowed, ") +
                             (readBeforeTheNextPresent ? "read, " : "presented at once, ") +
                             step.name);
                ResetFrameHandoff();
                Displays d(bits, flipChain);
                d.Draw([](Display& s) { Display::Paint(*s.back, 1); });
                ASSERT_TRUE(d.Present());
                const SubmittedFrame first = TakeFrame();
                const PixelSurface firstShown = first.pixels;

                d.Draw(step.draw);
                if (readBeforeTheNextPresent) ExpectSameAsCopied(d, "after the step");

                ASSERT_TRUE(d.Present());
                const SubmittedFrame second = TakeFrame();
                EXPECT_TRUE(SameBytes(second.pixels, ConstView(*d.copied.back)))
                    << "the next frame";
                EXPECT_TRUE(SameBytes(LockedCopy(*d.shown.back), ConstView(*d.copied.back)));
                EXPECT_TRUE(SameBytes(LockedCopy(*d.shown.primary), ConstView(*d.copied.primary)));
                EXPECT_TRUE(SameBytes(first.pixels, firstShown))
                    << "a frame the window holds changed";
                if (!readBeforeTheNextPresent) ExpectSameAsCopied(d, "after the next present");
            }
        }
    }
}

// Many presents in a row with a window thread taking frames as they come:
// every frame it takes is the one drawn for its serial, and the buffers the
// window still reads are never written.
TEST_P(SurfaceHandoverTest, FramesStayIntactWhileTheWindowThreadReadsThem) {
    Displays d(GetParam(), false);
    std::mutex mutex;
    std::vector<PixelSurface> drawn(1);  // by serial
    std::atomic<bool> stop{false};
    std::atomic<int> taken{0}, wrong{0};
    std::thread window([&] {
        SubmittedFrame frame;
        while (!stop.load()) {
            if (!TakeSubmittedFrame(frame)) {
                std::this_thread::yield();
                continue;
            }
            PixelSurface expected;
            {
                std::lock_guard lock(mutex);
                expected = drawn[frame.serial];
            }
            if (!SameBytes(frame.pixels, expected)) ++wrong;
            ++taken;
            MarkFrameShown(frame.serial);
        }
    });
    const std::vector<Step> steps = Steps();
    for (int i = 0; i < 60; ++i) {
        const Step& step = steps[size_t(i) % steps.size()];
        d.Draw(step.draw);
        if (i % 5 == 0) d.Draw([&](Display& s) { Display::Paint(*s.back, uint32_t(i)); });
        {
            std::lock_guard lock(mutex);
            drawn.push_back(ConstView(*d.copied.back));
        }
        ASSERT_TRUE(d.Present());
        EXPECT_TRUE(SameBytes(ConstView(*d.shown.primary), ConstView(*d.copied.primary)))
            << step.name;
    }
    stop = true;
    window.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_GT(taken.load(), 0);
    EXPECT_TRUE(SameBytes(LockedCopy(*d.shown.back), ConstView(*d.copied.back)));
}

INSTANTIATE_TEST_SUITE_P(Depths, SurfaceHandoverTest, ::testing::Values(8, 16, 32));

// A frame that the drawing side keeps to restore from is never handed back
// to it as a buffer to draw the next frame in, however the frames go round.
TEST_F(SurfaceHandoverTest, AKeptFrameIsNeverReusedForALaterOne) {
    ResetFrameHandoff();
    SharedPixels kept;
    PixelSurface frame(64, 32, PixelFormat::kX8R8G8B8);
    frame.FillAll(0x111111);
    ASSERT_TRUE(SubmitFrameBySwap(frame, nullptr, &kept));
    SubmittedFrame window;
    for (uint32_t i = 2; i < 6; ++i) {
        ASSERT_TRUE(TakeSubmittedFrame(window));
        frame.FillAll(0x111111 * i);
        ASSERT_TRUE(SubmitFrameBySwap(frame, nullptr));
        EXPECT_EQ(kept.PixelAt(63, 31), 0x111111u) << "frame " << i;
    }
    ASSERT_TRUE(TakeSubmittedFrame(window));
    EXPECT_EQ(window.pixels.PixelAt(0, 0), 0x555555u);
    ResetFrameHandoff();
}

TEST_F(SurfaceHandoverTest, DoesNotApplyToSurfacesOfAnotherShapeOrState) {
    Display d(32, false);
    const auto present = [&d] { return SubmitBackBufferWhole(*d.back, *d.primary, nullptr); };
    std::shared_ptr<Surface2D> small;
    ASSERT_EQ(d.g->CreateSurface(320, 240, true, &small), kGfxOk);
    EXPECT_FALSE(SubmitBackBufferWhole(*small, *d.primary, nullptr));
    EXPECT_FALSE(SubmitBackBufferWhole(*d.primary, *d.primary, nullptr));
    LockedRect lr;
    ASSERT_EQ(d.back->Lock(&lr), kGfxOk);
    EXPECT_FALSE(present());
    d.back->Unlock();
    d.primary->SimulateLost();
    EXPECT_FALSE(present());
    SubmittedFrame none;
    EXPECT_FALSE(TakeSubmittedFrame(none));
}

}  // namespace
