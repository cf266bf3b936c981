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

// A windowed 2-D display: the primary, a back buffer of its shape, a
// pattern surface to blit from and one to blit into. `ref` is drawn exactly
// like `back` but never handed over (what a present by copy leaves), so it
// is what the back buffer, the primary and the window must show.
struct Display {
    explicit Display(int bits) {
        ResetDevice2DSettings();
        ResetFrameHandoff();
        EXPECT_EQ(Graphics2D::Create(bits, &g), kGfxOk);
        EXPECT_EQ(g->CreatePrimarySurface(0, &primary), kGfxOk);
        // The back buffers in video memory, as the game makes them.
        for (auto* s : {&back, &ref, &pattern, &target})
            EXPECT_EQ(g->CreateSurface(primary->Width(), primary->Height(),
                                       s == &pattern || s == &target, s),
                      kGfxOk);
        Paint(*pattern, 5);
    }
    ~Display() {
        ResetFrameHandoff();
        ResetDevice2DSettings();
    }
    // Every pixel differs from its neighbours and none is zero.
    static void Paint(Surface2D& s, uint32_t seed) {
        LockedRect lr;
        ASSERT_EQ(s.Lock(&lr), kGfxOk);
        PixelSurface& px = s.Pixels();
        for (int y = 0; y < s.Height(); ++y)
            for (int x = 0; x < s.Width(); ++x)
                px.SetPixel(x, y,
                            ((uint32_t(x) * 7 + uint32_t(y) * 13 + seed) % 250 + 1) * 0x010101u);
        s.Unlock();
    }
    // Both back buffers take the same drawing.
    void Draw(const std::function<void(Surface2D&)>& draw) {
        draw(*back);
        draw(*ref);
    }
    bool Present() { return SubmitBackBufferWhole(*back, *primary, nullptr); }

    std::unique_ptr<Graphics2D> g;
    std::shared_ptr<Surface2D> primary, back, ref, pattern, target;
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
    std::function<void(Display&, Surface2D&)> draw;
};

// What may follow a present: overwriting the whole surface, drawing part of
// it, or reading it in each way a surface can be read.
std::vector<Step> Steps() {
    const Rect part{30, 20, 200, 90};
    return {
        {"whole fill", [](Display&, Surface2D& s) { s.ColorFill(nullptr, 0x33); }},
        {"whole fill, rectangle past the edges",
         [](Display&, Surface2D& s) {
             const Rect past{-4, -4, 5000, 5000};
             s.ColorFill(&past, 0x44);
         }},
        {"whole opaque blit",
         [](Display& d, Surface2D& s) { s.Blt(nullptr, *d.pattern, nullptr, false); }},
        {"whole colour-keyed blit",
         [](Display& d, Surface2D& s) {
             d.pattern->SetColorKey(d.pattern->Pixels().PixelAt(0, 0));
             s.Blt(nullptr, *d.pattern, nullptr, true);
             d.pattern->SetColorKey(std::nullopt);
         }},
        {"partial fill", [part](Display&, Surface2D& s) { s.ColorFill(&part, 0x55); }},
        {"partial blit",
         [part](Display& d, Surface2D& s) { s.BltFast(100, 60, *d.pattern, part, false); }},
        {"stretch into part",
         [part](Display& d, Surface2D& s) { s.Blt(&part, *d.pattern, nullptr, false); }},
        {"blit within itself", [part](Display&, Surface2D& s) { s.BltFast(3, 2, s, part, false); }},
        {"lock and write one pixel",
         [](Display&, Surface2D& s) {
             LockedRect lr;
             if (s.Lock(&lr) != kGfxOk) return;
             lr.bits[0] ^= 0xFF;
             s.Unlock();
         }},
        {"blit from it",
         [](Display& d, Surface2D& s) {
             d.target->BltFast(0, 0, s, Rect{0, 0, s.Width(), s.Height()}, false);
         }},
        {"pixels by reference", [](Display&, Surface2D& s) { s.Pixels().SetPixel(9, 9, 0x66); }},
        {"opaque band, then a part below it",
         [](Display& d, Surface2D& s) {
             const Rect band{0, 0, s.Width(), 320}, below{10, 330, 200, 400};
             s.Blt(&band, *d.pattern, &band, false);
             s.ColorFill(&below, 0x77);
         }},
        {"opaque band, then a read across its edge",
         [](Display& d, Surface2D& s) {
             s.BltFast(0, 100, *d.pattern, Rect{0, 0, s.Width(), 50}, false);
             d.target->BltFast(0, 0, s, Rect{0, 80, s.Width(), 200}, false);
         }},
        {"lost and restored",
         [](Display&, Surface2D& s) {
             s.SimulateLost();
             s.Restore();
         }},
        {"nothing", [](Display&, Surface2D&) {}},
    };
}

// After a present without the copy, each following step leaves the back
// buffer, the primary, a surface blitted from it and the next frame in the
// window exactly as after a present by copy, at every depth.
TEST(SurfaceHandoverTest, WhatFollowsAPresentSeesThePresentedFrame) {
    for (int bits : {8, 16, 32}) {
        for (const Step& step : Steps()) {
            SCOPED_TRACE(std::to_string(bits) + " bits, " + step.name);
            Display d(bits);
            d.Draw([](Surface2D& s) { Display::Paint(s, 1); });
            ASSERT_TRUE(d.Present());
            const SubmittedFrame first = TakeFrame();
            const PixelSurface firstShown = first.pixels;
            ASSERT_TRUE(SameBytes(firstShown, d.ref->Pixels()));
            EXPECT_TRUE(SameBytes(ConstView(*d.back), d.ref->Pixels()));
            EXPECT_TRUE(SameBytes(ConstView(*d.primary), d.ref->Pixels()));

            step.draw(d, *d.back);
            const PixelSurface readFromBack = d.target->Pixels();
            step.draw(d, *d.ref);
            EXPECT_TRUE(SameBytes(readFromBack, d.target->Pixels())) << "read of the back buffer";
            EXPECT_TRUE(SameBytes(ConstView(*d.back), d.ref->Pixels()));
            EXPECT_TRUE(SameBytes(ConstView(*d.primary), firstShown))
                << "the primary shows the frame";
            EXPECT_TRUE(SameBytes(LockedCopy(*d.primary), firstShown));

            ASSERT_TRUE(d.Present());
            const SubmittedFrame second = TakeFrame();
            EXPECT_TRUE(SameBytes(second.pixels, d.ref->Pixels()));
            EXPECT_TRUE(SameBytes(LockedCopy(*d.back), d.ref->Pixels()));
            EXPECT_TRUE(SameBytes(LockedCopy(*d.primary), d.ref->Pixels()));
            EXPECT_TRUE(SameBytes(first.pixels, firstShown)) << "a frame the window holds changed";
        }
    }
}

// Many presents in a row with a window thread taking frames as they come:
// every frame it takes is the one drawn for its serial, and the buffers the
// window still reads are never written.
TEST(SurfaceHandoverTest, FramesStayIntactWhileTheWindowThreadReadsThem) {
    Display d(32);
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
        d.Draw([&](Surface2D& s) { step.draw(d, s); });
        if (i % 5 == 0) d.Draw([&](Surface2D& s) { Display::Paint(s, uint32_t(i)); });
        {
            std::lock_guard lock(mutex);
            drawn.push_back(d.ref->Pixels());
        }
        ASSERT_TRUE(d.Present());
        EXPECT_TRUE(SameBytes(ConstView(*d.primary), d.ref->Pixels())) << step.name;
    }
    stop = true;
    window.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_GT(taken.load(), 0);
    EXPECT_TRUE(SameBytes(LockedCopy(*d.back), d.ref->Pixels()));
}

// A frame that the drawing side keeps to restore from is never handed back
// to it as a buffer to draw the next frame in, however the frames go round.
TEST(SurfaceHandoverTest, AKeptFrameIsNeverReusedForALaterOne) {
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

TEST(SurfaceHandoverTest, DoesNotApplyToSurfacesOfAnotherShapeOrState) {
    Display d(32);
    std::shared_ptr<Surface2D> small;
    ASSERT_EQ(d.g->CreateSurface(320, 240, true, &small), kGfxOk);
    EXPECT_FALSE(SubmitBackBufferWhole(*small, *d.primary, nullptr));
    EXPECT_FALSE(SubmitBackBufferWhole(*d.primary, *d.primary, nullptr));
    LockedRect lr;
    ASSERT_EQ(d.back->Lock(&lr), kGfxOk);
    EXPECT_FALSE(d.Present());
    d.back->Unlock();
    d.primary->SimulateLost();
    EXPECT_FALSE(d.Present());
    SubmittedFrame none;
    EXPECT_FALSE(TakeSubmittedFrame(none));
}

}  // namespace
