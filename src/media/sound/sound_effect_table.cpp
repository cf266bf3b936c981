/*
 * Holds the global sound effect lists and fills the definitions with built-in defaults. Both lists
 * use the same index, and resetting loads no sound: it only sizes the buffers' list and writes the
 * definitions.
 */
#include "media/sound/sound_effect_table.h"

#include "foundation/sjis_literal.h"

CheckedVector<BufferGrope> SoundEffectTable;
CheckedVector<SoundEffectDef> SoundEffectDefs;

namespace {
// Row order fixes the effect numbers, so moving a row changes which sound an index plays.
const char* const kSoundEffectPaths[kSoundEffectCount] = {
    "wave\\カーソル移動.wav", "wave\\決定.wav",       "wave\\キャンセル.wav", "wave\\エラー.wav",
    "wave\\装備.wav",         "wave\\メッセージ.wav", "wave\\売買.wav",       "wave\\クリア.wav",
    "wave\\攻撃.wav",         "wave\\必殺.wav",       "wave\\回復.wav",
};
}  // namespace

void ResetSoundEffectDefs() {
    SoundEffectTable.resize(kSoundEffectCount);
    SoundEffectDefs.resize(kSoundEffectCount);
    for (int i = 0; i < kSoundEffectCount; ++i) {
        SoundEffectDef& def = SoundEffectDefs.CheckedVectorAt(i);
        def.path = SjisLiteral(kSoundEffectPaths[i]);
        def.copies = 1;
        def.volume = 0;
        def.enabled = 1;
    }
}
