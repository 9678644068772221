#include "backend/Mixer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace backend {

Mixer::Mixer(int rate, int channels) : rate_(rate), channels_(channels) {
    if (rate <= 0 || channels <= 0) throw std::invalid_argument("mixer needs a positive rate and channel count");
    voices_.reserve(64);
}

const Mixer::Voice* Mixer::find(stage::VoiceId voice) const {
    const auto it = std::lower_bound(voices_.begin(), voices_.end(), voice,
                                     [](const Voice& v, stage::VoiceId id) { return v.id < id; });
    return it != voices_.end() && it->id == voice ? &*it : nullptr;
}

Mixer::Voice* Mixer::find(stage::VoiceId voice) { return const_cast<Voice*>(std::as_const(*this).find(voice)); }

std::size_t Mixer::heardPosition(const Voice& v) {
    // A start past the end of a complete source has played all there is.
    if (!v.ended() && v.source && v.source->complete()) return std::min(v.position, v.source->available());
    return v.position;
}

bool Mixer::reachedEnd(const Voice& v) {
    if (v.done) return true;
    if (v.stopped || !v.source) return false;
    // complete() first: once it is true, available() is final.
    return v.source->complete() && v.position >= v.source->available();
}

void Mixer::endVoice(Voice& v, bool stopped, Released& released) {
    v.position = heardPosition(v);
    v.stopped = stopped;
    v.done = !stopped;
    released.push_back(std::move(v.source));
}

void Mixer::retireFinished(Released& released) {
    std::size_t ended = 0;
    for (Voice& v : voices_) {
        if (!v.ended() && reachedEnd(v)) endVoice(v, false, released);
        if (v.ended()) ++ended;
    }
    if (ended <= kKeptEnded) return;
    std::size_t excess = ended - kKeptEnded;
    // The oldest ended voices go first; voices_ is in order of id, hence of age.
    auto kept = voices_.begin();
    for (auto it = voices_.begin(); it != voices_.end(); ++it) {
        if (excess > 0 && it->ended()) {
            --excess;
            continue;
        }
        if (kept != it) *kept = std::move(*it);
        ++kept;
    }
    voices_.erase(kept, voices_.end());
}

stage::VoiceId Mixer::play(std::shared_ptr<SampleSource> source, double startMs) {
    Released released;  // freed after unlocking: dropping a source may wait for its decoder to stop
    std::lock_guard lock(mutex_);
    retireFinished(released);
    Voice v;
    v.id = nextId_++;
    v.source = std::move(source);
    v.position = frameAt(startMs, rate_);
    v.playedAt = clock_;
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

void Mixer::stop(stage::VoiceId voice) {
    Released released;
    std::lock_guard lock(mutex_);
    if (Voice* v = find(voice); v && !v->ended()) endVoice(*v, true, released);
}

void Mixer::stopAll() {
    Released released;
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_)
        if (!v.ended()) endVoice(v, true, released);
}

double Mixer::positionMs(stage::VoiceId voice) const {
    std::lock_guard lock(mutex_);
    const Voice* v = find(voice);
    return v ? static_cast<double>(heardPosition(*v)) * 1000.0 / rate_ : 0.0;
}

bool Mixer::finished(stage::VoiceId voice) const {
    std::lock_guard lock(mutex_);
    const Voice* v = find(voice);
    return v && reachedEnd(*v);
}

std::size_t Mixer::frameAt(double ms, int rate) {
    // Bounded so that any start converts to a frame count; NaN starts at the beginning.
    const double frame = std::round(std::clamp(ms, 0.0, 1e12) * rate / 1000.0);
    return std::isfinite(frame) ? static_cast<std::size_t>(frame) : 0;
}

bool Mixer::silent() {
    Released released;
    std::lock_guard lock(mutex_);
    retireFinished(released);
    return std::all_of(voices_.begin(), voices_.end(), [](const Voice& v) { return v.ended(); });
}

std::optional<std::uint64_t> Mixer::startDelayFrames(stage::VoiceId voice) const {
    std::lock_guard lock(mutex_);
    const Voice* v = find(voice);
    return v ? v->startDelay : std::nullopt;
}

void Mixer::mix(float* out, std::size_t frames) {
    const std::size_t samples = frames * static_cast<std::size_t>(channels_);
    std::fill_n(out, samples, 0.0f);
    {
        std::lock_guard lock(mutex_);
        for (Voice& v : voices_) {
            if (v.ended() || !v.source) continue;
            const bool complete = v.source->complete();  // first: then available() is final
            const std::size_t available = v.source->available();
            if (v.position >= available) continue;
            // A voice whose decoding is behind waits for a whole buffer: a slow start or a stall
            // then delays the sound instead of chopping it into fragments with gaps between.
            if (!complete && available - v.position < frames) continue;
            const std::size_t n = std::min(frames, available - v.position);
            v.source->addTo(out, v.position, n);
            v.position += n;
            if (!v.startDelay) v.startDelay = clock_ - v.playedAt;
        }
        clock_ += frames;
    }
    // Full scale at most, whatever the sources hold: a sum of loud voices is clipped, and a sample
    // that is not a number is silence.
    for (std::size_t i = 0; i < samples; ++i) out[i] = std::isnan(out[i]) ? 0.0f : std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace backend
