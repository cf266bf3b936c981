#pragma once

// Completes the scene manager's frame services (g_FrameServices) with what
// the frame holds: the "TestMode" setting and the presentation, which ends in
// the window's frame hand-over: the 3-D device's front buffer (DDFlip, with
// the window thread asked to restore a lost device), or the 2-D primary
// surface after its blit or flip (in a window, a back buffer that covers the
// primary whole goes to the window itself, without the blit).
void InstallFrameServices();

// The presentation of one finished back buffer (what PresentFrame runs).
void PresentGameFrame(int nFrameRate);
