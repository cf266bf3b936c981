#pragma once

#include "foundation/checked_vector.h"
#include "media/sound/ds_sound.h"

// The eleven system sound effects: 0 cursor, 1 decide, 2 cancel, 3 error,
// 4 equip, 5 message, 6 trade, 7 clear, 8 attack, 9 critical hit, 10 heal.
constexpr int kSoundEffectCount = 11;

extern CheckedVector<BufferGrope> SoundEffectTable;
extern CheckedVector<SoundEffectDef> SoundEffectDefs;

// Sizes both lists to eleven entries; definition i gets the built-in path of
// row i, one buffer, volume 0 and the enabled flag 1.
void ResetSoundEffectDefs();
