#pragma once

#include <string>

class StageScene;

// Kinds of the requests the event thread queues on thEvent for the game
// thread: the stage music of slot 2 now, or a system sound effect (value).
constexpr int kEventRequestStageMusic = 0;
constexpr int kEventRequestSound = 1;
// The stage music request's third value: queued while the event thread ran,
// so it is played by the rule of a running event however late it is served.
constexpr int kQueuedDuringEvent = 1;

// Queues the stage-music request with the name to play. The game thread takes
// the name from here, under a lock, rather than from the progress record that
// the event thread may be changing meanwhile.
void PostStageMusicRequest(const std::string& name);
// The name posted last (the game thread, serving the request).
std::string TakeStageMusicName();

// The event thread's body for the scene: its frame loop, with anything thrown
// from it logged, WM_CLOSE posted and the pass told to stop.
void RunEventThreadOf(StageScene* scene);
