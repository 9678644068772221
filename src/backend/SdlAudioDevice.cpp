#include "backend/SdlAudioDevice.h"

#include <SDL.h>

#include "backend/Mp3Decoder.h"
#include "backend/Mp3File.h"

namespace backend {

namespace {
constexpr int kRate = 44100;
constexpr int kChannels = 2;
// 512 frames at 44100 Hz: a voice starts within 12 ms of being played.
constexpr Uint16 kBufferFrames = 512;
}  // namespace

SdlAudioDevice::SdlAudioDevice() {
    int rate = kRate;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        audioStarted_ = true;
        SDL_AudioSpec want{};
        want.freq = kRate;
        want.format = AUDIO_F32SYS;
        want.channels = kChannels;
        want.samples = kBufferFrames;
        want.callback = &SdlAudioDevice::fill;
        want.userdata = this;
        SDL_AudioSpec have{};
        // SDL converts to whatever the hardware takes, except the rate, which the decoders match.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (device_ != 0) rate = have.freq;
    }
    mixer_ = std::make_unique<Mixer>(rate, kChannels);
    // The device opens paused: it starts once the mixer it calls exists.
    if (device_ != 0) SDL_PauseAudioDevice(device_, 0);
}

SdlAudioDevice::~SdlAudioDevice() {
    // Closing waits for the output's thread, which must not be waiting for the lock.
    wake();
    mixer_->stopAll();
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::fill(void* self, std::uint8_t* stream, int bytes) {
    Mixer& mixer = *static_cast<SdlAudioDevice*>(self)->mixer_;
    const auto frames = static_cast<std::size_t>(bytes) / (sizeof(float) * static_cast<std::size_t>(mixer.channels()));
    mixer.mix(reinterpret_cast<float*>(stream), frames);
}

std::shared_ptr<stage::AudioSource> SdlAudioDevice::open(stage::AppFile file) {
    return std::make_shared<Mp3File>(std::move(file));
}

stage::VoiceId SdlAudioDevice::play(const std::shared_ptr<stage::AudioSource>& source, double startMs) {
    // A source this device did not open, or a file that is no MP3 stream, gives a voice that stays
    // silent. The voice holds the only reference to its decoder: when it ends, decoding ends.
    std::shared_ptr<SampleSource> stream;
    if (const auto mp3 = std::dynamic_pointer_cast<Mp3File>(source); mp3 && !mp3->failed())
        stream = std::make_shared<Mp3Decoder>(mp3->file(), Mixer::frameAt(startMs, mixer_->rate()), mixer_->rate(),
                                              mixer_->channels());
    const stage::VoiceId voice = mixer_->play(std::move(stream), startMs);
    // Let go after the voice is in, so that the first buffer the output fills has it.
    wake();
    return voice;
}

bool SdlAudioDevice::rest() {
    // The output's thread takes the lock around each buffer it asks for; held, it waits there
    // without waking, and the device plays out the silence it has. Let go, it fills the next buffer
    // straight away.
    if (!resting_ && device_ != 0 && mixer_->silent()) {
        SDL_LockAudioDevice(device_);
        resting_ = true;
    }
    return resting_;
}

void SdlAudioDevice::wake() {
    if (!resting_) return;
    SDL_UnlockAudioDevice(device_);
    resting_ = false;
}

double SdlAudioDevice::positionMs(stage::VoiceId voice) const { return mixer_->positionMs(voice); }
bool SdlAudioDevice::finished(stage::VoiceId voice) const { return mixer_->finished(voice); }
void SdlAudioDevice::stop(stage::VoiceId voice) { mixer_->stop(voice); }

}  // namespace backend
