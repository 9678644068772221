// The sound output: SDL's default audio device fed from the mixer, playing MP3 files decoded by
// mpg123, each playback with a decoder of its own that stops with the voice. Where no audio device
// opens it still checks files, but has no output.
#pragma once

#include <cstdint>
#include <memory>

#include "backend/Mixer.h"
#include "stage/Audio.h"

namespace backend {

class SdlAudioDevice final : public stage::AudioDevice {
public:
    // Starts SDL's audio subsystem (only that) and opens the default output, float stereo at
    // 44100 Hz or whatever rate the device prefers, in buffers of 512 frames.
    SdlAudioDevice();
    // Stops every voice, closes the output and quits the audio subsystem.
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    bool hasOutput() const override { return device_ != 0; }
    std::shared_ptr<stage::AudioSource> open(stage::AppFile file) override;
    stage::VoiceId play(const std::shared_ptr<stage::AudioSource>& source, double startMs) override;
    double positionMs(stage::VoiceId voice) const override;
    bool finished(stage::VoiceId voice) const override;
    void stop(stage::VoiceId voice) override;

    // Holds the output's thread still while no voice plays, so that a course at rest wakes
    // nothing; the next voice started lets it go at once. Whether it rests.
    bool rest();
    bool resting() const { return resting_; }

    // For benchmarks that measure how soon a voice starts.
    const Mixer& mixer() const { return *mixer_; }

private:
    static void fill(void* self, std::uint8_t* stream, int bytes);
    void wake();

    bool audioStarted_ = false;
    std::uint32_t device_ = 0;  // SDL_AudioDeviceID; 0 without output
    std::unique_ptr<Mixer> mixer_;
    bool resting_ = false;  // the output's thread waits on the device lock, which this holds
};

}  // namespace backend
