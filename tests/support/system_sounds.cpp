/*
 * Puts one short wave file per sound effect into the game folder, points the global effect
 * definitions at them and loads them into the global effect table on the offline output. The
 * constructor needs its order: files and definitions first, then the output, then the sound layer,
 * then the buffers. The destructor undoes this from the buffers outward.
 */
#include "system_sounds.h"

#include <filesystem>
#include <string>

#include "media/sound/ds_sound.h"
#include "media/sound/sound_effect_table.h"
#include "platform/audio/audio_output.h"
#include "sound_fixtures.h"

SystemSounds::SystemSounds(const TempFolder& gameFolder) {
    std::filesystem::create_directories(gameFolder.path() / "wave");
    ResetSoundEffectDefs();
    // Unsigned 8-bit PCM rests at 0x80, so this is silence: 2000 samples at 22050 Hz last about 91
    // ms.
    const std::string wave =
        sound_fixtures::Riff(sound_fixtures::Chunk("fmt ", sound_fixtures::PcmFormat(1, 22050, 8)) +
                             sound_fixtures::Chunk("data", std::string(2000, '\x80')));
    for (int i = 0; i < kSoundEffectCount; ++i) {
        const std::string name = "se" + std::to_string(i) + ".wav";
        gameFolder.Write("wave/" + name, wave);
        SoundEffectDefs[static_cast<size_t>(i)].path = "wave\\" + name;
    }
    platform::SetPreferredAudioBackend(platform::AudioBackend::Offline);
    // An early return leaves `ready_` false; the destructor still runs.
    if (!platform::OpenAudio(platform::AudioBackend::Offline)) return;
    if (!DS_Init(nullptr, 22050, 8, 1)) return;
    DSCreateBufferGropes(SoundEffectTable, SoundEffectDefs, 0);
    ready_ = true;
}

SystemSounds::~SystemSounds() {
    for (BufferGrope& grope : SoundEffectTable) DSReleaseBufferGrope(grope);
    DS_Release();
    platform::CloseAudio();
    platform::SetPreferredAudioBackend(platform::AudioBackend::Sdl);
}

std::vector<int> SystemSounds::Played() {
    std::vector<int> played;
    for (int i = 0; i < static_cast<int>(SoundEffectTable.size()); ++i) {
        for (auto& buffer : SoundEffectTable[static_cast<size_t>(i)].buffers) {
            // Stopping a reported buffer keeps it out of the next call's result.
            if (buffer && buffer->IsPlaying()) {
                played.push_back(i);
                buffer->Stop();
            }
        }
    }
    return played;
}
