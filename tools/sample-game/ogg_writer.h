#pragma once

#include <filesystem>
#include <vector>

// Encodes mono samples (-1..1) as an Ogg Vorbis file with libvorbisenc.
bool WriteOggVorbis(const std::filesystem::path& path, int sampleRate,
                    const std::vector<float>& samples, float quality);
