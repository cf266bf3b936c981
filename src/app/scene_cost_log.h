#pragma once

#include <string>

// Measurement runs (QUILLFEN_COST_LOG=path): one line each time the current
// scene changes and one when the run ends,
// "step <n> scene <type> cpu_us <n> peak_rss_kb <n> time_ms <n> frames <n>":
// the processor time of the whole process, its peak resident memory, the
// millisecond timer at that frame and the frames shown so far (the event
// thread shows frames while the game thread waits for it, so there are more
// frames than steps), so that a benchmark can share the cost out between the
// scenes (and a test see the frame rate).
void OpenSceneCostLog(const std::string& path);
// After a scene manager step (game thread).
void NoteSceneCost(int nStep);
// Writes the closing line (scene -1) and closes the log.
void CloseSceneCostLog(int nStep);
