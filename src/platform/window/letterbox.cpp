#include "platform/window/letterbox.h"

#include <cstdint>

namespace platform {

Rect LetterboxRect(int frameWidth, int frameHeight, int outputWidth, int outputHeight) {
    if (frameWidth <= 0 || frameHeight <= 0 || outputWidth <= 0 || outputHeight <= 0) return {};
    // Compare the aspects in 64 bits: the wider side of the output gets the bars.
    int64_t byWidth = int64_t(outputWidth) * frameHeight;
    int64_t byHeight = int64_t(outputHeight) * frameWidth;
    int width = outputWidth, height = outputHeight;
    if (byWidth > byHeight) {
        width = int((byHeight + frameHeight / 2) / frameHeight);  // pillar-boxed
    } else if (byWidth < byHeight) {
        height = int((byWidth + frameWidth / 2) / frameWidth);  // letter-boxed
    }
    if (width < 1) width = 1;
    if (height < 1) height = 1;
    int left = (outputWidth - width) / 2;
    int top = (outputHeight - height) / 2;
    return Rect{left, top, left + width, top + height};
}

}  // namespace platform
