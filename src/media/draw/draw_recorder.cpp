/*
 * Keeps a pointer to the caller's list and appends drawing calls to it; the list must outlive
 * recording.
 */
#include "media/draw/draw_recorder.h"

#include <utility>

namespace {

std::vector<DrawCall>* g_recorder = nullptr;

}  // namespace

void SetDrawRecorder(std::vector<DrawCall>* calls) {
    g_recorder = calls;
}

bool DrawRecording() {
    return g_recorder != nullptr;
}

void RecordDraw(DrawCall call) {
    if (g_recorder) g_recorder->push_back(std::move(call));
}
