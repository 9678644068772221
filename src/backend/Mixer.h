// Sums the voices playing into the audio output, sample by sample. It knows no audio library, so its
// timing is exact and testable: mix() runs on the audio thread, every other call on the main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "stage/Audio.h"

namespace backend {

// Interleaved float frames at the mixer's rate and channel count, published in order while they
// are being decoded.
class SampleSource {
public:
    virtual ~SampleSource() = default;
    // Every frame is published; available() no longer changes. Read it before available() to know
    // whether that count is final.
    virtual bool complete() const = 0;
    // Frames published so far, counted from the start of the sound.
    virtual std::size_t available() const = 0;
    // Adds frames [first, first + frames) to `out`; frames not published yet are left out. The mixer
    // reads one source's frames once and in order, so a source may reuse the room of frames read.
    virtual void addTo(float* out, std::size_t first, std::size_t frames) const = 0;
};

class Mixer {
public:
    Mixer(int rate, int channels);
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    int rate() const { return rate_; }
    int channels() const { return channels_; }

    // Starts a voice `startMs` into the source; it is heard from the next mix(). A null source gives
    // a voice that stays silent and never finishes.
    stage::VoiceId play(std::shared_ptr<SampleSource> source, double startMs);
    // Silences the voice from the next mix(); its position stays where it was.
    void stop(stage::VoiceId voice);
    void stopAll();
    // The frame `ms` milliseconds into a sound at `rate`, as play() counts it.
    static std::size_t frameAt(double ms, int rate);
    // Milliseconds into the source the voice has played, exact to the frame; 0 for an unknown voice.
    double positionMs(stage::VoiceId voice) const;
    // The voice has played the last frame of a completely decoded source.
    bool finished(stage::VoiceId voice) const;
    // Whether no voice has anything left to play: every one stopped or played to the end. Lets go
    // of the sources of voices that ended.
    bool silent();
    // Output frames mixed between play() and the voice's first frame; empty until that is mixed.
    // Lets a benchmark check that a voice starts within one device buffer.
    std::optional<std::uint64_t> startDelayFrames(stage::VoiceId voice) const;

    // Writes `frames` interleaved frames: the sum of every voice, clamped to -1..1 (a sample that is
    // not a number gives 0). A voice whose source has fewer than `frames` decoded frames ahead of it
    // (and is still decoding) gets silence and waits there. Allocates nothing.
    void mix(float* out, std::size_t frames);

private:
    struct Voice {
        stage::VoiceId id = 0;
        // Dropped on the main thread once the voice ended, so the audio thread never frees a source.
        std::shared_ptr<SampleSource> source;
        std::size_t position = 0;    // frames into the source
        std::uint64_t playedAt = 0;  // mixer clock at play()
        std::optional<std::uint64_t> startDelay;
        bool stopped = false;
        bool done = false;  // finished, and its source dropped
        bool ended() const { return stopped || done; }
    };
    using Released = std::vector<std::shared_ptr<SampleSource>>;

    // Ended voices kept so that their position and end can still be asked for; older ones are
    // forgotten.
    static constexpr std::size_t kKeptEnded = 256;

    const Voice* find(stage::VoiceId voice) const;
    Voice* find(stage::VoiceId voice);
    static std::size_t heardPosition(const Voice& v);
    static bool reachedEnd(const Voice& v);
    void endVoice(Voice& v, bool stopped, Released& released);
    void retireFinished(Released& released);

    const int rate_;
    const int channels_;
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;  // in order of id
    stage::VoiceId nextId_ = 1;
    std::uint64_t clock_ = 0;  // frames mixed so far
};

}  // namespace backend
