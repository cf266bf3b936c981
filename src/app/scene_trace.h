#pragma once

#include <string>

// Test runs (QUILLFEN_TRACE=path): one line per change of the current scene
// or of its state, "step <n> poll <n> scene <type> state <n>", so that a
// whole-program test can follow the game through its scenes.
void OpenSceneTrace(const std::string& path);
// After a scene manager step (game thread).
void NoteSceneTrace(int nStep);
void CloseSceneTrace();
// A last line "end <why> step N poll P": how the run ended ("frames": the frame limit
// was reached and the window asked to close; "game": the game ended itself;
// "quit": the window closed).
void NoteSceneTraceEnd(const char* why, int nStep);
