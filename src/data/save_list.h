#pragma once

#include "data/save_slots.h"

struct SD;

// The save list window of the title and the camp: a 320-pixel panel with the
// heading and `rows` rows of 16 pixels from slot `first` on (rows past the
// end of the list stay empty).
void DrawSaveList(SD* target, int x, int y, CheckedVector<SaveSlotSummary>& summaries, int first,
                  int rows);
