#include "platform/frame_sink.h"

#include <mutex>

namespace platform {
namespace {

std::mutex g_mutex;
FrameSink* g_sink = nullptr;

}  // namespace

void SetFrameSink(FrameSink* sink) {
    std::lock_guard lock(g_mutex);
    g_sink = sink;
}

// The lock is held during the call so a sink is never removed while it works.
void SubmitFrame(const FrameView& frame) {
    std::lock_guard lock(g_mutex);
    if (g_sink && frame.bits && frame.width > 0 && frame.height > 0) g_sink->SubmitFrame(frame);
}

void SetFrameSinkMinimised(bool minimised) {
    std::lock_guard lock(g_mutex);
    if (g_sink) g_sink->SetMinimised(minimised);
}

}  // namespace platform
