// The audio backend: MP3 files decoded into published frames, the mixer's voices checked sample by
// sample, and the SDL output with the dummy driver and with none.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "backend/Mixer.h"
#include "backend/Mp3Decoder.h"
#include "backend/SdlAudioDevice.h"
#include "support/Harness.h"
#include "support/Mp3Info.h"

namespace {

using namespace std::chrono_literals;
using backend::Mixer;
using backend::Mp3Decoder;

std::filesystem::path tonePath() { return support::testDataDir() / "tone.mp3"; }

// The tone's length by its frame headers. It carries no encoder tag, so the encoder's delay and
// padding cannot be told from the tone and its 1000 ms decode to about 1071.
double toneMs() { return support::mp3LengthMs(tonePath()).value_or(0); }

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Waits until decoding ends either way; gives up after a while so that a hang fails the test.
void waitDecoded(const stage::AudioSource& d) {
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (!d.complete() && !d.failed() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(1ms);
}

std::vector<float> decodedSamples(const Mp3Decoder& d, int channels) {
    std::vector<float> s(d.available() * static_cast<std::size_t>(channels), 0.0f);
    d.addTo(s.data(), 0, d.available());
    return s;
}

// Sign changes of the first channel between two frames.
int signChanges(const std::vector<float>& s, int channels, std::size_t from, std::size_t to) {
    const auto ch = static_cast<std::size_t>(channels);
    int n = 0;
    for (std::size_t f = from + 1; f < to && f * ch < s.size(); ++f)
        if ((s[(f - 1) * ch] < 0) != (s[f * ch] < 0)) ++n;
    return n;
}

// --- decoder ---

struct OutputFormat {
    int rate;
    int channels;
};

class DecoderFormatTest : public testing::TestWithParam<OutputFormat> {};

// The 440 Hz, 22050 Hz mono tone keeps its length and pitch at every output rate.
TEST_P(DecoderFormatTest, ToneKeepsLengthAndPitch) {
    const auto [rate, channels] = GetParam();
    Mp3Decoder d(tonePath(), rate, channels);
    waitDecoded(d);
    ASSERT_TRUE(d.complete());
    EXPECT_FALSE(d.failed());
    EXPECT_NEAR(d.lengthMs(), toneMs(), 1000.0 / rate);
    EXPECT_NEAR(d.lengthMs(), 1000, 80);
    EXPECT_DOUBLE_EQ(d.lengthMs(), static_cast<double>(d.available()) * 1000.0 / rate);

    const auto s = decodedSamples(d, channels);
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::abs(v));
    EXPECT_GT(peak, 0.1f);
    EXPECT_LE(peak, 1.0f);
    // 0.2 s to 0.8 s: well inside the tone, away from the encoder's silence.
    const auto at = [rate](double seconds) { return static_cast<std::size_t>(seconds * rate); };
    EXPECT_NEAR(signChanges(s, channels, at(0.2), at(0.8)), 2 * 440 * 0.6, 3);
    if (channels == 2) {
        for (std::size_t i = 0; i < s.size(); i += 2) ASSERT_EQ(s[i], s[i + 1]) << "frame " << i / 2;
    }
}

INSTANTIATE_TEST_SUITE_P(Outputs, DecoderFormatTest,
                         testing::Values(OutputFormat{22050, 2}, OutputFormat{44100, 2}, OutputFormat{48000, 2},
                                         OutputFormat{44100, 1}));

TEST(DecoderTest, TruncatedFileDecodesWhatItHas) {
    support::TempAppDir dir;
    const std::string bytes = readFile(tonePath());
    dir.write("half.mp3", bytes.substr(0, bytes.size() / 2));

    Mp3Decoder full(tonePath(), 44100, 2);
    Mp3Decoder half(dir.path() / "half.mp3", 44100, 2);
    waitDecoded(full);
    waitDecoded(half);
    ASSERT_TRUE(half.complete());
    EXPECT_FALSE(half.failed());
    EXPECT_GT(half.lengthMs(), 200);
    EXPECT_LT(half.lengthMs(), full.lengthMs() - 200);
    // The frames it has are those of the whole file.
    const auto a = decodedSamples(full, 2);
    const auto b = decodedSamples(half, 2);
    for (std::size_t i = 0; i < b.size() / 2; ++i) ASSERT_FLOAT_EQ(a[i], b[i]) << "sample " << i;
}

struct BadFile {
    const char* name;
    std::function<std::filesystem::path(const support::TempAppDir&)> make;
};

class DecoderBadFileTest : public testing::TestWithParam<BadFile> {};

TEST_P(DecoderBadFileTest, FailsSilently) {
    support::TempAppDir dir;
    Mp3Decoder d(GetParam().make(dir), 44100, 2);
    waitDecoded(d);
    EXPECT_TRUE(d.failed());
    EXPECT_FALSE(d.complete());
    EXPECT_EQ(d.available(), 0u);
    EXPECT_EQ(d.lengthMs(), 0);
    std::vector<float> out(64, 0.5f);
    d.addTo(out.data(), 0, 32);
    EXPECT_EQ(out, std::vector<float>(64, 0.5f));
}

INSTANTIATE_TEST_SUITE_P(Files, DecoderBadFileTest,
                         testing::Values(BadFile{"Missing",
                                                 [](const support::TempAppDir& d) { return d.path() / "missing.mp3"; }},
                                         BadFile{"Folder", [](const support::TempAppDir& d) { return d.path(); }},
                                         BadFile{"Empty",
                                                 [](const support::TempAppDir& d) {
                                                     d.write("empty.mp3", "");
                                                     return d.path() / "empty.mp3";
                                                 }},
                                         BadFile{"Text",
                                                 [](const support::TempAppDir& d) {
                                                     std::string text;
                                                     for (int i = 0; i < 200; ++i) text += "The cat sat on the mat. ";
                                                     d.write("text.mp3", text);
                                                     return d.path() / "text.mp3";
                                                 }},
                                         BadFile{"RandomBytes",
                                                 [](const support::TempAppDir& d) {
                                                     std::mt19937 random(7);
                                                     std::string noise(32 * 1024, '\0');
                                                     for (char& c : noise) c = static_cast<char>(random() & 0xff);
                                                     d.write("noise.mp3", noise);
                                                     return d.path() / "noise.mp3";
                                                 }}),
                         [](const testing::TestParamInfo<BadFile>& param) { return std::string(param.param.name); });

TEST(DecoderTest, MissingFileFailsAtOnce) {
    Mp3Decoder d(support::testDataDir() / "no-such-file.mp3", 44100, 2);
    EXPECT_TRUE(d.failed());
}

// Destroying a decoder mid-file stops and joins its worker (a hang or a race shows up here, under
// the sanitizers).
TEST(DecoderTest, DestroyedWhileDecoding) {
    support::TempAppDir dir;
    const std::string tone = readFile(tonePath());
    std::string longFile;
    for (int i = 0; i < 60; ++i) longFile += tone;
    dir.write("long.mp3", longFile);
    for (int i = 0; i < 5; ++i) {
        auto d = std::make_unique<Mp3Decoder>(dir.path() / "long.mp3", 48000, 2);
        if (i % 2 == 1) {
            const auto until = std::chrono::steady_clock::now() + 10s;
            while (d->available() == 0 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(100us);
            EXPECT_GT(d->available(), 0u);
        }
        d.reset();
    }
}

// --- mixer ---

constexpr int kRate = 44100;
constexpr int kChannels = 2;

double msOf(std::size_t frames) { return static_cast<double>(frames) * 1000.0 / kRate; }

// Frames whose values the test knows, published when the test says.
class TestSource final : public backend::SampleSource {
public:
    TestSource(std::size_t frames, std::function<float(std::size_t frame, int channel)> value) {
        for (std::size_t i = 0; i < frames; ++i)
            for (int c = 0; c < kChannels; ++c) samples_.push_back(value(i, c));
    }
    static std::shared_ptr<TestSource> constant(std::size_t frames, float v) {
        return std::make_shared<TestSource>(frames, [v](std::size_t, int) { return v; });
    }
    // Distinct and exact in float: frame i, channel c holds (2i + c + 1) / 65536.
    static float rampValue(std::size_t frame, int channel) {
        return static_cast<float>(frame * kChannels + static_cast<std::size_t>(channel) + 1) / 65536.0f;
    }
    static std::shared_ptr<TestSource> ramp(std::size_t frames) {
        return std::make_shared<TestSource>(frames, rampValue);
    }

    void publish(std::size_t frames) { published_ = std::min(frames, samples_.size() / kChannels); }
    void finish() {
        publish(samples_.size() / kChannels);
        complete_ = true;
    }

    bool complete() const override { return complete_; }
    std::size_t available() const override { return published_; }
    void addTo(float* out, std::size_t first, std::size_t frames) const override {
        const std::size_t end = std::min(first + frames, published_);
        for (std::size_t i = first * kChannels; i < end * kChannels; ++i) *out++ += samples_[i];
    }

private:
    std::vector<float> samples_;
    std::size_t published_ = 0;
    bool complete_ = false;
};

std::shared_ptr<TestSource> completed(std::shared_ptr<TestSource> s) {
    s->finish();
    return s;
}

std::vector<float> mixFrames(Mixer& mixer, std::size_t frames) {
    std::vector<float> out(frames * kChannels, 99.0f);  // mix() must overwrite every sample
    mixer.mix(out.data(), frames);
    return out;
}

float at(const std::vector<float>& out, std::size_t frame, int channel) {
    return out[frame * kChannels + static_cast<std::size_t>(channel)];
}

TEST(MixerTest, VoicesSumAndClamp) {
    Mixer mixer(kRate, kChannels);
    mixer.play(completed(TestSource::ramp(1000)), 0);
    mixer.play(completed(TestSource::constant(1000, 0.25f)), 0);
    const auto out = mixFrames(mixer, 64);
    for (std::size_t i = 0; i < 64; ++i)
        for (int c = 0; c < kChannels; ++c)
            ASSERT_FLOAT_EQ(at(out, i, c), TestSource::rampValue(i, c) + 0.25f) << "frame " << i << " channel " << c;

    Mixer loud(kRate, kChannels);
    loud.play(completed(TestSource::constant(8, 0.75f)), 0);
    loud.play(completed(TestSource::constant(8, 0.75f)), 0);
    loud.play(completed(TestSource::constant(4, -2.0f)), 0);
    const auto clamped = mixFrames(loud, 8);
    EXPECT_EQ(at(clamped, 0, 0), -0.5f);
    EXPECT_EQ(at(clamped, 3, 1), -0.5f);
    EXPECT_EQ(at(clamped, 4, 0), 1.0f);
    EXPECT_EQ(at(clamped, 7, 1), 1.0f);
}

struct StartCase {
    double startMs;
    std::size_t frame;
};

class MixerStartTest : public testing::TestWithParam<StartCase> {};

TEST_P(MixerStartTest, PlaysFromTheStartFrame) {
    const auto [startMs, frame] = GetParam();
    Mixer mixer(kRate, kChannels);
    const auto voice = mixer.play(completed(TestSource::ramp(10000)), startMs);
    EXPECT_DOUBLE_EQ(mixer.positionMs(voice), msOf(frame));
    const auto out = mixFrames(mixer, 4);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(at(out, i, 1), TestSource::rampValue(frame + i, 1));
    EXPECT_DOUBLE_EQ(mixer.positionMs(voice), msOf(frame + 4));
}

INSTANTIATE_TEST_SUITE_P(Starts, MixerStartTest,
                         testing::Values(StartCase{0, 0}, StartCase{100, 4410}, StartCase{0.5, 22}, StartCase{-5, 0}));

TEST(MixerTest, PositionIsExactToTheFrame) {
    Mixer mixer(kRate, kChannels);
    const auto voice = mixer.play(completed(TestSource::ramp(10000)), 0);
    for (std::size_t n : {300u, 212u, 1u}) mixFrames(mixer, n);
    EXPECT_DOUBLE_EQ(mixer.positionMs(voice), msOf(513));
    EXPECT_EQ(mixer.positionMs(voice + 1000), 0);  // an unknown voice
}

TEST(MixerTest, StopSilencesAtOnceAndKeepsPosition) {
    Mixer mixer(kRate, kChannels);
    const auto ramp = mixer.play(completed(TestSource::ramp(10000)), 0);
    const auto flat = mixer.play(completed(TestSource::constant(10000, 0.25f)), 0);
    mixFrames(mixer, 100);
    mixer.stop(ramp);
    auto out = mixFrames(mixer, 50);
    for (std::size_t i = 0; i < 50; ++i) ASSERT_FLOAT_EQ(at(out, i, 0), 0.25f) << "frame " << i;
    EXPECT_DOUBLE_EQ(mixer.positionMs(ramp), msOf(100));
    EXPECT_DOUBLE_EQ(mixer.positionMs(flat), msOf(150));
    EXPECT_FALSE(mixer.finished(ramp));

    const auto third = mixer.play(completed(TestSource::constant(10000, 0.5f)), 0);
    mixer.stopAll();
    out = mixFrames(mixer, 50);
    EXPECT_EQ(out, std::vector<float>(100, 0.0f));
    EXPECT_DOUBLE_EQ(mixer.positionMs(flat), msOf(150));
    EXPECT_DOUBLE_EQ(mixer.positionMs(third), 0);
}

TEST(MixerTest, FinishesOnlyAtTheEndOfACompleteSource) {
    Mixer mixer(kRate, kChannels);
    const auto source = TestSource::ramp(1000);
    source->publish(1000);
    const auto voice = mixer.play(source, 0);
    mixFrames(mixer, 1000);
    EXPECT_FALSE(mixer.finished(voice)) << "all published, but decoding goes on";
    source->finish();
    EXPECT_TRUE(mixer.finished(voice));

    const auto again = mixer.play(source, 0);
    auto out = mixFrames(mixer, 512);
    EXPECT_FALSE(mixer.finished(again));
    out = mixFrames(mixer, 512);
    EXPECT_FLOAT_EQ(at(out, 487, 1), TestSource::rampValue(999, 1));
    for (std::size_t i = 488; i < 512; ++i) ASSERT_EQ(at(out, i, 0), 0.0f) << "frame " << i;
    EXPECT_TRUE(mixer.finished(again));
    EXPECT_DOUBLE_EQ(mixer.positionMs(again), msOf(1000));

    // Started past the end: it has played all there is.
    const auto late = mixer.play(source, 1000);
    EXPECT_TRUE(mixer.finished(late));
    EXPECT_DOUBLE_EQ(mixer.positionMs(late), msOf(1000));
}

TEST(MixerTest, WaitsForDecodingAndResumesWhereItWas) {
    Mixer mixer(kRate, kChannels);
    const auto source = TestSource::ramp(1000);
    source->publish(100);
    const auto voice = mixer.play(source, 0);
    auto out = mixFrames(mixer, 256);
    EXPECT_FLOAT_EQ(at(out, 99, 0), TestSource::rampValue(99, 0));
    for (std::size_t i = 100; i < 256; ++i) ASSERT_EQ(at(out, i, 0), 0.0f) << "frame " << i;
    EXPECT_DOUBLE_EQ(mixer.positionMs(voice), msOf(100));

    out = mixFrames(mixer, 256);
    EXPECT_EQ(out, std::vector<float>(512, 0.0f));
    EXPECT_DOUBLE_EQ(mixer.positionMs(voice), msOf(100));

    source->publish(300);
    out = mixFrames(mixer, 256);
    for (std::size_t i = 0; i < 200; ++i) ASSERT_FLOAT_EQ(at(out, i, 1), TestSource::rampValue(100 + i, 1)) << i;
    for (std::size_t i = 200; i < 256; ++i) ASSERT_EQ(at(out, i, 1), 0.0f) << "frame " << i;
    EXPECT_DOUBLE_EQ(mixer.positionMs(voice), msOf(300));
    EXPECT_FALSE(mixer.finished(voice));
}

// The delay from play() to a voice's first frame, in output frames: none when its source has
// frames, otherwise the buffers mixed while it waited.
TEST(MixerTest, StartDelayCountsFramesBeforeTheFirstSample) {
    Mixer mixer(kRate, kChannels);
    mixFrames(mixer, 512);
    const auto ready = mixer.play(completed(TestSource::ramp(1000)), 0);
    const auto empty = TestSource::ramp(1000);
    const auto waiting = mixer.play(empty, 0);
    EXPECT_EQ(mixer.startDelayFrames(ready), std::nullopt);
    mixFrames(mixer, 512);
    EXPECT_EQ(mixer.startDelayFrames(ready), 0u);
    EXPECT_EQ(mixer.startDelayFrames(waiting), std::nullopt);
    empty->publish(10);
    mixFrames(mixer, 512);
    EXPECT_EQ(mixer.startDelayFrames(waiting), 512u);
}

// A voice that ended lets go of its source (its decoded frames), yet still answers.
TEST(MixerTest, EndedVoicesReleaseTheirSources) {
    Mixer mixer(kRate, kChannels);
    auto played = completed(TestSource::ramp(100));
    auto stopped = completed(TestSource::ramp(100));
    const auto playedVoice = mixer.play(played, 0);
    const auto stoppedVoice = mixer.play(stopped, 0);
    mixFrames(mixer, 100);
    mixer.stop(stoppedVoice);
    EXPECT_EQ(stopped.use_count(), 1);
    for (int i = 0; i < 10; ++i) mixer.stop(mixer.play(completed(TestSource::ramp(10)), 0));
    EXPECT_EQ(played.use_count(), 1);
    EXPECT_TRUE(mixer.finished(playedVoice));
    EXPECT_DOUBLE_EQ(mixer.positionMs(playedVoice), msOf(100));
    EXPECT_FALSE(mixer.finished(stoppedVoice));
    EXPECT_DOUBLE_EQ(mixer.positionMs(stoppedVoice), msOf(100));
}

// Many ended voices are forgotten, oldest first, but never one still playing.
TEST(MixerTest, ForgettingEndedVoicesKeepsThosePlaying) {
    Mixer mixer(kRate, kChannels);
    const auto playing = mixer.play(completed(TestSource::constant(100000, 0.25f)), 0);
    const auto firstEnded = mixer.play(completed(TestSource::ramp(10)), 0);
    mixer.stop(firstEnded);
    stage::VoiceId lastEnded = 0;
    for (int i = 0; i < 400; ++i) {
        lastEnded = mixer.play(completed(TestSource::ramp(10)), 0);
        mixFrames(mixer, 1);
        mixer.stop(lastEnded);
    }
    mixer.play(completed(TestSource::ramp(10)), 0);
    EXPECT_EQ(mixer.positionMs(firstEnded), 0) << "forgotten";
    EXPECT_DOUBLE_EQ(mixer.positionMs(lastEnded), msOf(1));
    EXPECT_DOUBLE_EQ(mixer.positionMs(playing), msOf(400));
    const auto out = mixFrames(mixer, 4);
    EXPECT_FLOAT_EQ(at(out, 0, 0), 0.25f + TestSource::rampValue(0, 0));
}

// Mixing while the decoder still writes: what the voice plays, gaps left out, is the whole file.
TEST(MixerTest, PlaysAFileWhileItDecodes) {
    support::TempAppDir dir;
    const std::string tone = readFile(tonePath());
    std::string longFile;
    for (int i = 0; i < 10; ++i) longFile += tone;
    dir.write("long.mp3", longFile);

    Mixer mixer(kRate, kChannels);
    auto decoder = std::make_shared<Mp3Decoder>(dir.path() / "long.mp3", kRate, kChannels);
    const auto voice = mixer.play(decoder, 0);
    const auto frameAt = [&] { return static_cast<std::size_t>(std::lround(mixer.positionMs(voice) * kRate / 1000)); };
    std::vector<float> heard;
    const auto until = std::chrono::steady_clock::now() + 20s;
    while (!mixer.finished(voice) && std::chrono::steady_clock::now() < until) {
        const std::size_t before = frameAt();
        const auto out = mixFrames(mixer, 512);
        const std::size_t played = frameAt() - before;
        heard.insert(heard.end(), out.begin(), out.begin() + static_cast<std::ptrdiff_t>(played * kChannels));
    }
    ASSERT_TRUE(mixer.finished(voice));
    EXPECT_DOUBLE_EQ(mixer.positionMs(voice), decoder->lengthMs());
    EXPECT_NEAR(decoder->lengthMs(), 10 * toneMs(), 1);
    EXPECT_TRUE(heard == decodedSamples(*decoder, kChannels));
}

// --- SDL output ---

// Sets an environment variable for the length of a test.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(SdlAudioDeviceTest, PlaysThroughTheDummyDriver) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    backend::SdlAudioDevice device;
    ASSERT_TRUE(device.hasOutput());
    const auto source = device.open(tonePath());
    const auto voice = device.play(source, 0);
    std::this_thread::sleep_for(200ms);
    const double played = device.positionMs(voice);
    EXPECT_GT(played, 50);
    EXPECT_LT(played, 800);
    EXPECT_FALSE(device.finished(voice));

    device.stop(voice);
    const double stoppedAt = device.positionMs(voice);
    EXPECT_GE(stoppedAt, played);
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(device.positionMs(voice), stoppedAt);
    EXPECT_FALSE(device.finished(voice));
}

TEST(SdlAudioDeviceTest, RestsOnlyWhileNothingPlaysAndTheNextVoiceWakesIt) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    backend::SdlAudioDevice device;
    ASSERT_TRUE(device.hasOutput());
    const auto source = device.open(tonePath());
    waitDecoded(*source);
    EXPECT_TRUE(device.rest());

    // A voice started while resting is heard as soon as the output asks for its next buffer.
    const auto voice = device.play(source, 0);
    EXPECT_FALSE(device.resting());
    EXPECT_FALSE(device.rest()) << "a voice plays";
    std::this_thread::sleep_for(200ms);
    EXPECT_GT(device.positionMs(voice), 50);

    device.stop(voice);
    EXPECT_TRUE(device.rest());
    // Closing while resting lets the output's thread go first instead of waiting for it forever.
}

TEST(SdlAudioDeviceTest, WithoutADriverHasNoOutputButDecodes) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    backend::SdlAudioDevice device;
    EXPECT_FALSE(device.hasOutput());
    const auto source = device.open(tonePath());
    waitDecoded(*source);
    EXPECT_TRUE(source->complete());
    EXPECT_NEAR(source->lengthMs(), toneMs(), 1);
    EXPECT_TRUE(device.open(support::testDataDir() / "no-such-file.mp3")->failed());
    const auto voice = device.play(source, 0);
    EXPECT_EQ(device.positionMs(voice), 0);
    device.stop(voice);
    EXPECT_FALSE(device.finished(voice));
}

}  // namespace
