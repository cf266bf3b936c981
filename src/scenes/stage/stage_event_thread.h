#pragma once

class StageScene;

// Kinds of the requests the event thread queues on thEvent for the game
// thread: the stage music of slot 2 now, or a system sound effect (value).
constexpr int kEventRequestStageMusic = 0;
constexpr int kEventRequestSound = 1;

// The event thread's body for the scene: its frame loop, with anything thrown
// from it logged, WM_CLOSE posted and the pass told to stop.
void RunEventThreadOf(StageScene* scene);
