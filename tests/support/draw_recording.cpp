/*
 * Collects draw calls while a DrawRecording object lives and turns them into short text lines that
 * a test can compare. The constructor hands the address of calls_ to the draw code and the
 * destructor takes it away again. Lines passes each recorded call to DescribeDrawCall, which
 * writes bank and font numbers instead of addresses so that the text is the same on every run.
 */
#include "draw_recording.h"

#include <cstdio>

#include "media/draw/image_file_table.h"
#include "media/text/font.h"
#include "platform/text_codec.h"

namespace testing_support {

namespace {

// Compares addresses only. A surface outside ImageBank becomes "surface", and a null pointer
// "none".
std::string SurfaceName(const void* sd) {
    if (!sd) return "none";
    for (int i = 0; i < kImageFileCount; ++i) {
        if (sd == &ImageBank[i]) return "bank" + std::to_string(i);
    }
    return "surface";
}

std::string FontName(const void* font) {
    for (int i = 0; i < kFontCount; ++i) {
        if (font == &Fonts[i]) return "font" + std::to_string(i);
    }
    return "font?";
}

// All values are widened to long long, so each placeholder must be %lld. Unused trailing zeros are
// ignored by snprintf, and output beyond 159 characters is cut.
std::string Format(const char* fmt, long long a, long long b, long long c = 0, long long d = 0,
                   long long e = 0, long long f = 0, long long g = 0) {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, fmt, a, b, c, d, e, f, g);
    return buffer;
}

}  // namespace

DrawRecording::DrawRecording() {
    SetDrawRecorder(&calls_);
}

// The body runs before calls_ is destroyed, so the recorder does not outlive the list it points
// to.
DrawRecording::~DrawRecording() {
    SetDrawRecorder(nullptr);
}

std::vector<std::string> DrawRecording::Lines() const {
    std::vector<std::string> lines;
    for (const DrawCall& call : calls_) lines.push_back(DescribeDrawCall(call));
    return lines;
}

// Also true when nothing was drawn, so a test should check separately that there were calls.
bool DrawRecording::AllOn(const SD* target) const {
    for (const DrawCall& call : calls_) {
        if (call.target != target) return false;
    }
    return true;
}

std::string DescribeDrawCall(const DrawCall& c) {
    // Converted from Shift-JIS so that expected lines can be written as UTF-8. The text is joined
    // on outside Format, whose buffer limit therefore does not apply to it.
    const std::string text = "\"" + platform::SjisToUtf8(c.text) + "\"";
    switch (c.op) {
        case DrawOp::kBlt:
            return "blt " + SurfaceName(c.source) +
                   Format(" %lld,%lld %lldx%lld at %lld,%lld key%lld", c.sx, c.sy, c.w, c.h, c.x,
                          c.y, c.value);
        case DrawOp::kBltStretch:
            // A stretch has nine numbers and Format takes seven, hence two calls.
            return "stretch " + SurfaceName(c.source) +
                   Format(" %lld,%lld %lldx%lld", c.sx, c.sy, c.sw, c.sh) +
                   Format(" to %lld,%lld %lldx%lld key%lld", c.x, c.y, c.w, c.h, c.value);
        case DrawOp::kFillRect:
            return Format("fill %lld,%lld %lldx%lld pal%lld", c.x, c.y, c.w, c.h, c.value);
        case DrawOp::kDrawWindow:
            return "panel " + SurfaceName(c.source) +
                   Format(" %lld,%lld %lldx%lld pal%lld", c.x, c.y, c.w, c.h, c.value);
        case DrawOp::kText:
            return "text " + FontName(c.source) + Format(" %lld,%lld ", c.x, c.y) + text;
        case DrawOp::kFontWindow:
            return "window " + FontName(c.source) +
                   Format(" %lld,%lld %lldx%lld", c.x, c.y, c.w, c.h);
        case DrawOp::kTextInWindow:
            return "textwin " + FontName(c.source) +
                   Format(" %lld,%lld %lldx%lld margin%lld ", c.x, c.y, c.w, c.h, c.value) + text;
        case DrawOp::kIcon:
            return "icon " + FontName(c.source) + Format(" %lld,%lld ", c.x, c.y) + text;
    }
    // Reached only by an op value that has no case above.
    return "?";
}

}  // namespace testing_support
