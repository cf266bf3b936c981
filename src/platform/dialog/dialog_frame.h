#pragma once

#include "platform/gfx/pixel_surface.h"

namespace platform {

// The frame of a dialog window with a caption, as the classic Windows look
// draws it at 96 dots per inch: a 3-pixel modal frame all round and an
// 18-pixel caption bar with a 1-pixel line under it. The window draws its own
// frame, so it looks the same under any window manager (or none).
constexpr int kDialogFrame = 3;
constexpr int kDialogCaption = 19;

inline int DialogWindowWidth(int clientWidth) {
    return clientWidth + 2 * kDialogFrame;
}
inline int DialogWindowHeight(int clientHeight) {
    return clientHeight + 2 * kDialogFrame + kDialogCaption;
}
// The client area's top-left corner in the window.
constexpr int kDialogClientX = kDialogFrame;
constexpr int kDialogClientY = kDialogFrame + kDialogCaption;

// The caption bar in client coordinates (above the client area).
inline Rect DialogCaptionRect(int clientWidth) {
    return {0, -kDialogCaption, clientWidth, -1};
}
// The caption's close button, in client coordinates.
inline Rect DialogCloseBoxRect(int clientWidth) {
    return {clientWidth - 18, -kDialogCaption + 2, clientWidth - 2, -kDialogCaption + 16};
}

}  // namespace platform
