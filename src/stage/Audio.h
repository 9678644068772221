// The audio device interface the backend implements: it takes a file the stage opened and decodes
// it (decoding goes on while the sound already plays) and mixes the voices playing. All calls come
// from the main thread.
#pragma once

#include <cstdint>
#include <memory>

#include "stage/AppFile.h"

namespace stage {

using VoiceId = std::uint64_t;

class AudioSource {
public:
    virtual ~AudioSource() = default;
    // Decoding has reached the end of the file.
    virtual bool complete() const = 0;
    // The file holds no audio that can be played: it plays silence.
    virtual bool failed() const = 0;
    // The length decoded so far, in milliseconds; the whole length once complete.
    virtual double lengthMs() const = 0;
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // False where no audio output could be opened: then playing yields no channel.
    virtual bool hasOutput() const = 0;
    // Takes a regular file of the application folder, opened anew for this request, and starts
    // reading it; never null (a file that holds no audio is a failed source).
    virtual std::shared_ptr<AudioSource> open(AppFile file) = 0;
    // Starts a voice at `startMs` into the source.
    virtual VoiceId play(const std::shared_ptr<AudioSource>& source, double startMs) = 0;
    // Milliseconds into the source that the voice has played.
    virtual double positionMs(VoiceId voice) const = 0;
    // The voice has played to the end of a completely decoded source.
    virtual bool finished(VoiceId voice) const = 0;
    virtual void stop(VoiceId voice) = 0;
};

// A device without output, for a machine with no sound.
class SilentAudioDevice final : public AudioDevice {
public:
    bool hasOutput() const override { return false; }
    std::shared_ptr<AudioSource> open(AppFile) override;
    VoiceId play(const std::shared_ptr<AudioSource>&, double) override { return 0; }
    double positionMs(VoiceId) const override { return 0; }
    bool finished(VoiceId) const override { return true; }
    void stop(VoiceId) override {}
};

}  // namespace stage
