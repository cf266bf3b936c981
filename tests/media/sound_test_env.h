/*
 * Sets up the platform state that the sound tests share and puts it back afterwards. Tests place
 * files in the game folder, move playback on with Render, and read the outcome from the report or
 * the synthesiser's entries.
 */
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "foundation/report_log.h"
#include "foundation/sjis_literal.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/midi_synth.h"
#include "platform/game_path.h"
#include "support/sound_fixtures.h"

// A game folder in a temporary folder, the offline audio output, a report
// file to read the messages from, and a recording synthesiser.
class SoundTestEnv : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetGameFolder(folder_.Path());
        platform::SetPreferredAudioBackend(platform::AudioBackend::Offline);
        ASSERT_TRUE(platform::OpenAudio(platform::AudioBackend::Offline));
        report_ = (folder_.Path() / "report.txt").string();
        ReportOpen(report_);
        synth_ = std::make_shared<platform::RecordingMidiSynth>();
        platform::SetMidiSynthOverride(synth_);
    }
    // These settings belong to the process, not the fixture, so they would otherwise reach the
    // tests that follow.
    void TearDown() override {
        platform::SetMidiSynthOverride(nullptr);
        platform::CloseAudio();
        platform::SetPreferredAudioBackend(platform::AudioBackend::Sdl);
    }
    std::string Report() const {
        std::ifstream in(report_, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The report is in Shift-JIS, so the text is converted first; part of a message is enough to
    // match.
    bool Reported(const char* utf8) const {
        return Report().find(SjisLiteral(utf8)) != std::string::npos;
    }
    // Two floats a frame, for stereo; the samples are thrown away.
    void Render(int frames) {
        std::vector<float> out(static_cast<size_t>(frames) * 2);
        platform::RenderAudio(out.data(), frames);
    }

    sound_fixtures::TempFolder folder_;
    std::string report_;
    std::shared_ptr<platform::RecordingMidiSynth> synth_;
};
