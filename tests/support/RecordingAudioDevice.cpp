/*
 * Simulates playback without producing sound. Opening a file logs its name, measures its length
 * and queues its source for decoding; playing a source adds a voice, and time passes only through
 * advance. A voice id is its index in voices_ plus one, and voiceSources_ runs parallel to
 * voices_. Neither list ever shrinks, so ids stay valid for the life of the device.
 */
#include "support/RecordingAudioDevice.h"

#include <algorithm>

#include "support/Mp3Info.h"

namespace support {

class RecordingAudioDevice::Source final : public stage::AudioSource {
public:
    Source(std::string file, std::optional<double> length, int ticks)
        : file_(std::move(file)), length_(length), left_(ticks) {}
    // Without a length the source has failed and never completes, however many ticks pass.
    bool complete() const override { return length_ && left_ <= 0; }
    bool failed() const override { return !length_; }
    double lengthMs() const override { return length_ ? *length_ : 0; }
    void tick() { --left_; }
    const std::string& file() const { return file_; }

private:
    std::string file_;
    std::optional<double> length_;
    int left_;
};

std::shared_ptr<stage::AudioSource> RecordingAudioDevice::open(stage::AppFile file) {
    opened_.push_back(file.name);
    auto s = std::make_shared<Source>(file.name, mp3LengthMs(file), decodeTicks_);
    decoding_.push_back(s);
    return s;
}

stage::VoiceId RecordingAudioDevice::play(const std::shared_ptr<stage::AudioSource>& source, double startMs) {
    auto s = std::dynamic_pointer_cast<Source>(source);
    Voice v;
    v.file = s ? s->file() : std::string();
    v.startMs = v.positionMs = startMs;
    v.lengthMs = source->lengthMs();
    // A failed source reports length 0, so its voice is finished from the start.
    v.finished = startMs >= v.lengthMs;
    voices_.push_back(v);
    voiceSources_.push_back(s);
    return voices_.size();  // ids start at 1
}

double RecordingAudioDevice::positionMs(stage::VoiceId voice) const {
    return voice >= 1 && voice <= voices_.size() ? voices_[voice - 1].positionMs : 0;
}

bool RecordingAudioDevice::finished(stage::VoiceId voice) const {
    return voice >= 1 && voice <= voices_.size() && voices_[voice - 1].finished;
}

void RecordingAudioDevice::stop(stage::VoiceId voice) {
    if (voice >= 1 && voice <= voices_.size()) voices_[voice - 1].stopped = true;
}

void RecordingAudioDevice::advance(double ms) {
    // Sources tick before voices move, so a voice can finish in the same call that completes its
    // source.
    for (auto& s : decoding_) s->tick();
    // Dropping a source here only ends its ticking; voices hold their own shared pointers to it.
    std::erase_if(decoding_, [](const auto& s) { return s->complete() || s->failed(); });
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        Voice& v = voices_[i];
        if (v.stopped || v.finished) continue;
        v.positionMs = std::min(v.positionMs + ms, v.lengthMs);
        const auto& src = voiceSources_[i];
        // A voice at its end waits for decoding: at 990 of 1000 ms, a step of 20 stops at 1000,
        // but playing() still lists it until the source completes.
        if (v.positionMs >= v.lengthMs && (!src || src->complete())) v.finished = true;
    }
}

std::vector<std::string> RecordingAudioDevice::playing() const {
    std::vector<std::string> out;
    for (const Voice& v : voices_)
        if (!v.stopped && !v.finished) out.push_back(v.file);
    return out;
}

// Voices are kept, because ids and the counts given to startedSince index into them.
void RecordingAudioDevice::clearLog() { opened_.clear(); }

}  // namespace support
