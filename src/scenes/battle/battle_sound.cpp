/*
 * Range-checks a sound number before its table lookup, and defines the shared ActionSound.
 */
#include "scenes/battle/battle_sound.h"

#include "media/sound/sound_effect_table.h"

BufferGrope ActionSound;

void PlaySystemSound(int n) {
    if (n < 0 || n >= static_cast<int>(SoundEffectTable.size())) return;
    DSPlayBufferGrope(SoundEffectTable.CheckedVectorAt(n), 0);
}
