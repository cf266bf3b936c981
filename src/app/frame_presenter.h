#pragma once

// Joins the drawing layer's frame pacing, surface restore, frame counter,
// debug text and presentation to the scene manager's frame (g_FrameServices),
// for the back-end DDInit set up. Presentation ends in the window's frame
// hand-over: the 3-D device's front buffer (DDFlip), or the 2-D primary
// surface after its blit or flip.
void InstallFrameServices();

// The presentation of one finished back buffer (what PresentFrame runs).
void PresentGameFrame(int nFrameRate);
