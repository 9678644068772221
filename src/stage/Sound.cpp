/*
 * Turns an audio source into playback: play starts a voice on the device and hands its channel to
 * the stage, whose polling later notices the end. A source that cannot be played still yields
 * objects with the same interface, so callers need no special case for a bad file.
 */
#include "stage/Sound.h"

#include "stage/Module.h"
#include "stage/Stage.h"

namespace stage {

namespace {
// The source of a file that cannot be played.
class FailedSource final : public AudioSource {
public:
    bool complete() const override { return false; }
    bool failed() const override { return true; }
    double lengthMs() const override { return 0; }
};
}  // namespace

std::shared_ptr<AudioSource> SilentAudioDevice::open(AppFile) { return std::make_shared<FailedSource>(); }

Sound::Sound(Stage& stage, std::shared_ptr<Module> module, std::string path, std::shared_ptr<AudioSource> source)
    : stage_(stage), module_(std::move(module)), path_(std::move(path)), source_(std::move(source)) {}

std::shared_ptr<SoundChannel> Sound::play(double startMs) {
    AudioDevice& audio = stage_.audio();
    if (!audio.hasOutput()) return nullptr;
    // This channel has no voice, so it starts out not playing, and it is not handed to the stage,
    // so no completion is sent for it.
    if (source_->failed() || !stillLoaded(module_))
        return std::make_shared<SoundChannel>(stage_, module_, std::nullopt, path_);
    auto channel = std::make_shared<SoundChannel>(stage_, module_, audio.play(source_, std::max(0.0, startMs)), path_);
    // The stage holds the channel from here on, so the sound plays to its end even if the caller
    // drops the returned pointer.
    stage_.addChannel(channel);
    return channel;
}

double Sound::length() const { return source_->lengthMs(); }
bool Sound::loaded() const { return source_->complete(); }
bool Sound::failed() const { return source_->failed(); }

SoundChannel::SoundChannel(Stage& stage, std::shared_ptr<Module> module, std::optional<VoiceId> voice, std::string path)
    : stage_(stage), module_(std::move(module)), voice_(voice), path_(std::move(path)), playing_(voice.has_value()) {}

double SoundChannel::position() const {
    if (!playing_ || !voice_) return stoppedAt_;
    return stage_.audio().positionMs(*voice_);
}

void SoundChannel::stop() {
    if (!playing_) return;
    // Read before playing_ is cleared, as position answers with the old stoppedAt_ after that.
    stoppedAt_ = position();
    if (voice_) stage_.audio().stop(*voice_);
    playing_ = false;
}

}  // namespace stage
