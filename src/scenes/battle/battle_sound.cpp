#include "scenes/battle/battle_sound.h"

#include "media/sound/ds_sound.h"
#include "media/sound/sound_effect_table.h"

void PlaySystemSound(int n) {
    if (n < 0 || n >= static_cast<int>(SoundEffectTable.size())) return;
    DSPlayBufferGrope(SoundEffectTable.CheckedVectorAt(n), 0);
}
