#pragma once

#include <string>
#include <vector>

#include "media/draw/draw_recorder.h"

namespace testing_support {

// Records the drawing calls made during its lifetime (nothing is drawn).
class DrawRecording {
public:
    DrawRecording();
    ~DrawRecording();
    DrawRecording(const DrawRecording&) = delete;
    DrawRecording& operator=(const DrawRecording&) = delete;

    const std::vector<DrawCall>& Calls() const { return calls_; }
    // Each call as one line, image-bank slots and fonts by number and texts
    // in UTF-8, e.g. `blt bank13 64,32 32x32 at 10,20 key1` or
    // `text font0 12,68 "LV   5"`. The target is left out.
    std::vector<std::string> Lines() const;
    // True when every call drew onto the target.
    bool AllOn(const SD* target) const;
    void Clear() { calls_.clear(); }

private:
    std::vector<DrawCall> calls_;
};

std::string DescribeDrawCall(const DrawCall& call);

}  // namespace testing_support
