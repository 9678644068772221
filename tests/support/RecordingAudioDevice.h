// An audio device for tests: it records every file requested and every voice started and
// stopped, and plays in step with the hand-driven clock.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "stage/Audio.h"

namespace support {

class RecordingAudioDevice final : public stage::AudioDevice {
public:
    struct Voice {
        std::string file;  // relative to the application folder
        double startMs = 0;
        double positionMs = 0;
        double lengthMs = 0;
        bool stopped = false;
        bool finished = false;
    };

    // Without output, playing yields no channel, as on a machine with no sound.
    void setOutput(bool on) { output_ = on; }
    // Ticks a source takes to decode completely; it plays from the start meanwhile.
    void setDecodeTicks(int ticks) { decodeTicks_ = ticks; }

    bool hasOutput() const override { return output_; }
    std::shared_ptr<stage::AudioSource> open(stage::AppFile file) override;
    stage::VoiceId play(const std::shared_ptr<stage::AudioSource>& source, double startMs) override;
    double positionMs(stage::VoiceId voice) const override;
    bool finished(stage::VoiceId voice) const override;
    void stop(stage::VoiceId voice) override;

    // Moves every voice and decoder on by one tick of the clock.
    void advance(double ms);

    // Files opened, in order, relative to the application folder.
    const std::vector<std::string>& opened() const { return opened_; }
    // Every voice ever started, in order.
    const std::vector<Voice>& voices() const { return voices_; }
    // Files of the voices started since `from`, a count of `voices()` taken earlier, in order.
    std::vector<std::string> startedSince(std::size_t from) const {
        std::vector<std::string> out;
        for (std::size_t v = from; v < voices_.size(); ++v) out.push_back(voices_[v].file);
        return out;
    }
    // Files of the voices playing now.
    std::vector<std::string> playing() const;
    void clearLog();

private:
    class Source;
    bool output_ = true;
    int decodeTicks_ = 1;
    std::vector<std::string> opened_;
    std::vector<std::shared_ptr<Source>> decoding_;
    std::vector<Voice> voices_;
    std::vector<std::shared_ptr<Source>> voiceSources_;
};

}  // namespace support
