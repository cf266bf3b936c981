#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace sound_fixtures {

// A fresh folder under the system's temporary folder, removed on destruction.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::filesystem::path& Path() const { return path_; }
    void Write(const std::string& name, const std::string& bytes) const;

private:
    std::filesystem::path path_;
};

// Little-endian RIFF building blocks.
std::string Le16(uint16_t v);
std::string Le32(uint32_t v);
std::string Chunk(const std::string& id, const std::string& body);
// A PCM "fmt " chunk body of 16 bytes.
std::string PcmFormat(int channels, int rate, int bits);
// A RIFF WAVE file of the given chunks.
std::string Riff(const std::string& chunks);

// A Standard MIDI File: header (format, division) and tracks of raw event bytes.
std::string Smf(int format, int division, const std::vector<std::string>& tracks);
std::string Vlq(uint32_t value);

// An Ogg Vorbis file of a mono sine tone.
std::string OggTone(int rate, double seconds, double frequency);

}  // namespace sound_fixtures
