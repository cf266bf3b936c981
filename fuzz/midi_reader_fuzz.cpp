#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "media/sound/midi.h"

// Converts the bytes and streams the whole image into buffers, as the player does.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Midi* midi = new Midi("fuzz.mid");  // no file: no stream, no thread
    auto image = midi->Init(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!image) return 0;
    std::vector<uint8_t> block(Midi::kBufferSize);
    platform::MidiHeader header;
    header.data = block.data();
    header.bufferLength = Midi::kBufferSize;
    const uint8_t* p = image->data() + Midi::kFirstEvent;
    const uint8_t* end = image->data() + image->size();
    while (p < end) {
        uint32_t used = midi->FillBuffer(p, end, header);
        if (used == 0 || header.bytesRecorded > header.bufferLength) __builtin_trap();
        p += used;
    }
    return 0;
}
