// The audio backend: MP3 files checked frame by frame and decoded into published frames, a bounded
// stretch ahead of the voice; the mixer's voices checked sample by sample and never beyond full
// scale; and the SDL output with the dummy driver and with none.
#include <gtest/gtest.h>
#include <mpg123.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "backend/Mixer.h"
#include "backend/Mp3Decoder.h"
#include "backend/Mp3File.h"
#include "backend/Mp3Frames.h"
#include "backend/SdlAudioDevice.h"
#include "stage/AppFile.h"
#include "support/Harness.h"
#include "support/Mp3Info.h"
#include "support/SampleFiles.h"
#include "support/ScopedEnv.h"

namespace {

using namespace std::chrono_literals;
using backend::Mixer;
using backend::Mp3Decoder;
using backend::Mp3File;

std::filesystem::path tonePath() { return support::testDataDir() / "tone.mp3"; }

// The tone's length by its frame headers. It carries no encoder tag, so the encoder's delay and
// padding cannot be told from the tone and its 1000 ms decode to about 1071.
double toneMs() { return support::mp3LengthMs(tonePath()).value_or(0); }

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A file opened as the stage opens recordings.
stage::AppFile openFile(const std::filesystem::path& file) {
    auto opened = stage::openAppFile(file.parent_path(), file.filename().string());
    if (!opened.file) throw std::runtime_error(file.string() + " " + opened.reason);
    return std::move(*opened.file);
}
std::shared_ptr<const stage::AppFile> sharedFile(const std::filesystem::path& file) {
    return std::make_shared<const stage::AppFile>(openFile(file));
}

// Waits until the work ends either way; gives up after a while so that a hang fails the test.
template <typename Source>
void waitDone(const Source& d) {
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (!d.complete() && !d.failed() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(1ms);
}

std::vector<float> decodedSamples(const Mp3Decoder& d, int channels, std::size_t from = 0) {
    std::vector<float> s((d.available() - from) * static_cast<std::size_t>(channels), 0.0f);
    d.addTo(s.data(), from, d.available() - from);
    return s;
}

double msOfFrames(std::size_t frames) { return static_cast<double>(frames) * 1000.0 / 44100; }

// The whole file decoded, with room for all of it.
struct WholeDecode {
    WholeDecode(const std::filesystem::path& file, int rate, int channels, std::size_t start = 0)
        : decoder(sharedFile(file), start, rate, channels, 30 * static_cast<std::size_t>(rate)) {
        waitDone(decoder);
        samples = decodedSamples(decoder, channels, start);
    }
    Mp3Decoder decoder;
    std::vector<float> samples;
};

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
    Mp3File file(openFile(tonePath()));
    waitDone(file);
    ASSERT_TRUE(file.complete());
    EXPECT_FALSE(file.failed());
    EXPECT_NEAR(file.lengthMs(), toneMs(), 1000.0 / rate);
    EXPECT_NEAR(file.lengthMs(), 1000, 80);

    const WholeDecode d(tonePath(), rate, channels);
    ASSERT_TRUE(d.decoder.complete());
    EXPECT_FALSE(d.decoder.failed());
    EXPECT_NEAR(static_cast<double>(d.decoder.available()) * 1000.0 / rate, file.lengthMs(), 1000.0 / rate);
    const auto& s = d.samples;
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

    const WholeDecode full(tonePath(), 44100, 2);
    const WholeDecode half(dir.path() / "half.mp3", 44100, 2);
    ASSERT_TRUE(half.decoder.complete());
    EXPECT_FALSE(half.decoder.failed());
    EXPECT_GT(msOfFrames(half.decoder.available()), 200);
    EXPECT_LT(msOfFrames(half.decoder.available()), msOfFrames(full.decoder.available()) - 200);
    // The frames it has are those of the whole file.
    for (std::size_t i = 0; i < half.samples.size() / 2; ++i)
        ASSERT_FLOAT_EQ(full.samples[i], half.samples[i]) << "sample " << i;
    Mp3File file(openFile(dir.path() / "half.mp3"));
    waitDone(file);
    EXPECT_TRUE(file.complete());
    EXPECT_NEAR(file.lengthMs(), msOfFrames(half.decoder.available()), 0.1);
}

// A start inside the stream gives the frames the whole decode has there.
TEST(DecoderTest, StartsInsideTheStreamWhereTheWholeDecodeIs) {
    support::TempAppDir dir;
    dir.write("long.mp3", support::toneCopies(4));
    const WholeDecode whole(dir.path() / "long.mp3", 44100, 2);
    // 2.5 s: an even output frame, so the tone's 22050 Hz samples line up with the output's.
    for (std::size_t start : {std::size_t{110250}, std::size_t{50}}) {
        SCOPED_TRACE(start);
        const WholeDecode part(dir.path() / "long.mp3", 44100, 2, start);
        ASSERT_EQ(part.decoder.available(), whole.decoder.available());
        ASSERT_EQ(part.samples.size() + start * 2, whole.samples.size());
        for (std::size_t i = 0; i < part.samples.size(); ++i)
            ASSERT_NEAR(part.samples[i], whole.samples[start * 2 + i], 1e-4) << "sample " << i;
    }
}

// Recordings the course's encoder makes carry its delay and padding: they decode to the length
// the decoder library's own gapless reading gives, and the file states the same length.
TEST(DecoderTest, EncoderDelayAndPaddingAreLeftOut) {
    const auto recording = support::courseAppDir() / "contents/mainScenes/units/unit3/sounds/review/add2.mp3";
    ASSERT_TRUE(std::filesystem::exists(recording));
    // The library's own count, reading the file in its gapless mode.
    mpg123_handle* mh = mpg123_new(nullptr, nullptr);
    ASSERT_NE(mh, nullptr);
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0);
    ASSERT_EQ(mpg123_open(mh, recording.c_str()), MPG123_OK);
    ASSERT_EQ(mpg123_scan(mh), MPG123_OK);
    long rate = 0;
    int channels = 0, encoding = 0;
    mpg123_getformat(mh, &rate, &channels, &encoding);
    const off_t samples = mpg123_length(mh);
    mpg123_close(mh);
    mpg123_delete(mh);
    ASSERT_GT(samples, 0);

    const WholeDecode d(recording, static_cast<int>(rate), 1);
    EXPECT_EQ(d.decoder.available(), static_cast<std::size_t>(samples));
    Mp3File file(openFile(recording));
    waitDone(file);
    EXPECT_DOUBLE_EQ(file.lengthMs(), static_cast<double>(samples) * 1000.0 / static_cast<double>(rate));
}

struct BadFile {
    const char* name;
    std::function<std::string()> bytes;
};

// A tone with `count` stretches of its frames overwritten by noise.
std::string damagedTone(int count) {
    std::string bytes = support::toneCopies(4);
    for (int i = 0; i < count; ++i) {
        const std::size_t at = bytes.size() / 2 + static_cast<std::size_t>(i) * 700;
        bytes.replace(at, 300, support::noiseBytes(300, static_cast<unsigned>(i)));
    }
    return bytes;
}

// The tone's first `n` frames, then noise: a stream that starts like an MP3 and does not go on as one.
std::string framesBeforeNoise(int n) {
    const std::string tone = support::toneCopies(1);
    std::size_t end = 0;
    for (int i = 0; i < n; ++i) {
        const auto h = backend::parseMp3Header(reinterpret_cast<const std::uint8_t*>(tone.data() + end));
        if (!h) throw std::runtime_error("the tone has no frame at byte " + std::to_string(end));
        end += h->bytes;
    }
    // A header's four bytes at least, so that even no whole frame leaves a sync word in front.
    return tone.substr(0, std::max<std::size_t>(end, 4)) + support::noiseBytes(32 * 1024, 11);
}

class DecoderBadFileTest : public testing::TestWithParam<BadFile> {};

// Data that is not an MP3 stream plays nothing at all: the file fails, and a decoder started on it
// anyway publishes no frame.
TEST_P(DecoderBadFileTest, PlaysNothing) {
    support::TempAppDir dir;
    dir.write("bad.mp3", GetParam().bytes());
    testing::internal::CaptureStderr();
    Mp3File file(openFile(dir.path() / "bad.mp3"));
    waitDone(file);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(file.failed());
    EXPECT_FALSE(file.complete());
    EXPECT_EQ(file.lengthMs(), 0);
    EXPECT_NE(err.find("bad.mp3 is not an MP3 stream"), std::string::npos) << err;

    Mp3Decoder d(file.file(), 0, 44100, 2);
    waitDone(d);
    EXPECT_TRUE(d.complete());
    EXPECT_TRUE(d.failed());
    EXPECT_EQ(d.available(), 0u);
    std::vector<float> out(64, 0.5f);
    d.addTo(out.data(), 0, 32);
    EXPECT_EQ(out, std::vector<float>(64, 0.5f));
}

INSTANTIATE_TEST_SUITE_P(Files, DecoderBadFileTest,
                         testing::Values(BadFile{"Empty", [] { return std::string(); }},
                                         BadFile{"Text",
                                                 [] {
                                                     std::string text;
                                                     for (int i = 0; i < 200; ++i) text += "The cat sat on the mat. ";
                                                     return text;
                                                 }},
                                         BadFile{"RandomBytes", [] { return support::noiseBytes(32 * 1024, 7); }},
                                         BadFile{"Wav", support::wavBytes},
                                         BadFile{"WavBeforeATone",
                                                 [] { return support::wavBytes() + support::toneCopies(1); }},
                                         // The first frames must chain before any of them plays.
                                         BadFile{"SyncWordBeforeNoise", [] { return framesBeforeNoise(0); }},
                                         BadFile{"TwoFramesBeforeNoise", [] { return framesBeforeNoise(2); }}),
                         [](const testing::TestParamInfo<BadFile>& param) { return std::string(param.param.name); });

// A few damaged stretches are skipped: the stream goes on after each.
TEST(DecoderTest, AFewDamagedStretchesAreSkipped) {
    support::TempAppDir dir;
    dir.write("damaged.mp3", damagedTone(3));
    Mp3File file(openFile(dir.path() / "damaged.mp3"));
    waitDone(file);
    ASSERT_TRUE(file.complete());
    EXPECT_GT(file.lengthMs(), 3.5 * toneMs());
    const WholeDecode d(dir.path() / "damaged.mp3", 44100, 2);
    EXPECT_FALSE(d.decoder.failed());
    EXPECT_GT(msOfFrames(d.decoder.available()), 3.5 * toneMs());
}

// Past a bounded number of damaged stretches the file counts as bad: it is named, and a decoder
// already playing it stops there.
TEST(DecoderTest, ManyDamagedStretchesMakeTheFileBad) {
    support::TempAppDir dir;
    dir.write("damaged.mp3", damagedTone(12));
    testing::internal::CaptureStderr();
    Mp3File file(openFile(dir.path() / "damaged.mp3"));
    waitDone(file);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(file.failed());
    EXPECT_EQ(file.lengthMs(), 0);
    EXPECT_NE(err.find("damaged.mp3 is not an MP3 stream: it has more than 8 damaged stretches"), std::string::npos)
        << err;
    const WholeDecode d(dir.path() / "damaged.mp3", 44100, 2);
    EXPECT_TRUE(d.decoder.failed());
    EXPECT_LT(msOfFrames(d.decoder.available()), 3 * toneMs());
}

// Destroying a decoder mid-file stops and joins its worker (a hang or a race shows up here, under
// the sanitizers).
TEST(DecoderTest, DestroyedWhileDecoding) {
    support::TempAppDir dir;
    dir.write("long.mp3", support::toneCopies(60));
    const auto file = sharedFile(dir.path() / "long.mp3");
    for (int i = 0; i < 5; ++i) {
        auto d = std::make_unique<Mp3Decoder>(file, 0, 48000, 2);
        if (i % 2 == 1) {
            const auto until = std::chrono::steady_clock::now() + 10s;
            while (d->available() == 0 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(100us);
            EXPECT_GT(d->available(), 0u);
        }
        d.reset();
    }
    EXPECT_EQ(Mp3Decoder::liveDecoders(), 0u);
    EXPECT_EQ(Mp3Decoder::liveBufferBytes(), 0u);
}

// A long recording is decoded only a bounded stretch ahead of what was played: memory stays at the
// decoder's buffer, however long the file.
TEST(DecoderTest, DecodesOnlyABoundedStretchAhead) {
    support::TempAppDir dir;
    dir.write("long.mp3", support::toneCopies(60));
    Mp3Decoder d(sharedFile(dir.path() / "long.mp3"), 0, 44100, 2);
    const std::size_t room = static_cast<std::size_t>(Mp3Decoder::kLookAheadSeconds * 44100);
    EXPECT_EQ(d.bufferBytes(), room * 2 * sizeof(float));
    EXPECT_EQ(Mp3Decoder::liveBufferBytes(), d.bufferBytes());
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (d.available() < room && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(1ms);
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(d.available(), room) << "decoding went on past its buffer";
    EXPECT_FALSE(d.complete());
    // Reading frees room, and decoding goes on into it.
    std::vector<float> out(room * 2);
    d.addTo(out.data(), 0, room);
    while (d.available() < room + room / 4 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(1ms);
    EXPECT_GE(d.available(), room + room / 4);
    EXPECT_LE(d.available(), 2 * room);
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

// Whatever the sources hold, the output stays within full scale and is a number.
struct LoudCase {
    const char* name;
    std::vector<float> voices;  // one constant voice each
};

class MixerFullScaleTest : public testing::TestWithParam<LoudCase> {};

TEST_P(MixerFullScaleTest, NeverExceedsFullScale) {
    Mixer mixer(kRate, kChannels);
    for (float v : GetParam().voices) mixer.play(completed(TestSource::constant(256, v)), 0);
    for (const float sample : mixFrames(mixer, 256)) {
        ASSERT_TRUE(std::isfinite(sample));
        ASSERT_LE(std::abs(sample), 1.0f);
    }
}

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
INSTANTIATE_TEST_SUITE_P(
    Inputs, MixerFullScaleTest,
    testing::Values(LoudCase{"EightVoicesAtFullScale", std::vector<float>(8, 1.0f)},
                    LoudCase{"EightTimesFullScale", {8.0f}}, LoudCase{"NegativeBeyondScale", {-8.0f, -0.5f}},
                    LoudCase{"Infinite", {kInf}}, LoudCase{"NegativeInfinite", {-kInf}},
                    LoudCase{"InfinitiesThatCancel", {kInf, -kInf}}, LoudCase{"NotANumber", {kNaN, 0.5f}},
                    LoudCase{"LargestFloat", {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()}}),
    [](const testing::TestParamInfo<LoudCase>& param) { return std::string(param.param.name); });

// Noise decoded from a damaged but well-framed file is limited by the mixer, whatever its peaks.
TEST(MixerTest, DecodedNoiseStaysWithinFullScale) {
    support::TempAppDir dir;
    std::string bytes = support::toneCopies(2);
    // Keep every frame header, fill the rest with noise: frames that decode to anything.
    const std::string junk = support::noiseBytes(bytes.size(), 11);
    for (std::size_t at = 0; at + 4 <= bytes.size();) {
        const auto h = backend::parseMp3Header(reinterpret_cast<const std::uint8_t*>(bytes.data() + at));
        if (!h) break;
        for (std::size_t i = at + 6; i < at + h->bytes && i < bytes.size(); ++i) bytes[i] = junk[i];
        at += h->bytes;
    }
    dir.write("noise.mp3", bytes);
    Mixer mixer(kRate, kChannels);
    auto decoder = std::make_shared<Mp3Decoder>(sharedFile(dir.path() / "noise.mp3"), 0, kRate, kChannels, 10 * kRate);
    waitDone(*decoder);
    mixer.play(decoder, 0);
    mixer.play(decoder, 0);
    for (int n = 0; n < 200; ++n)
        for (const float sample : mixFrames(mixer, 512)) ASSERT_LE(std::abs(sample), 1.0f);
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

// A voice whose decoding is behind plays whole buffers only: a stall delays its sound but never
// cuts a gap into it; once decoding is complete, the last frames play however few they are.
TEST(MixerTest, WaitsForAWholeBufferAndResumesWhereItWas) {
    Mixer mixer(kRate, kChannels);
    const auto source = TestSource::ramp(1000);
    source->publish(100);
    const auto voice = mixer.play(source, 0);
    auto out = mixFrames(mixer, 256);
    EXPECT_EQ(out, std::vector<float>(512, 0.0f)) << "a fragment played before its decoding caught up";
    EXPECT_DOUBLE_EQ(mixer.positionMs(voice), 0);

    source->publish(300);
    out = mixFrames(mixer, 256);
    for (std::size_t i = 0; i < 256; ++i) ASSERT_FLOAT_EQ(at(out, i, 1), TestSource::rampValue(i, 1)) << i;
    EXPECT_DOUBLE_EQ(mixer.positionMs(voice), msOf(256));

    out = mixFrames(mixer, 256);
    EXPECT_EQ(out, std::vector<float>(512, 0.0f)) << "44 frames ahead are not a buffer";
    EXPECT_DOUBLE_EQ(mixer.positionMs(voice), msOf(256));

    source->finish();
    for (int buffer = 0; buffer < 2; ++buffer) {
        out = mixFrames(mixer, 256);
        for (std::size_t i = 0; i < 256; ++i)
            ASSERT_FLOAT_EQ(at(out, i, 0), TestSource::rampValue(256 * (buffer + 1) + i, 0)) << i;
    }
    out = mixFrames(mixer, 256);
    for (std::size_t i = 0; i < 232; ++i) ASSERT_FLOAT_EQ(at(out, i, 0), TestSource::rampValue(768 + i, 0)) << i;
    for (std::size_t i = 232; i < 256; ++i) ASSERT_EQ(at(out, i, 0), 0.0f) << "frame " << i;
    EXPECT_TRUE(mixer.finished(voice));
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
    empty->publish(511);
    mixFrames(mixer, 512);
    EXPECT_EQ(mixer.startDelayFrames(waiting), std::nullopt) << "511 frames are not a buffer";
    empty->publish(512);
    mixFrames(mixer, 512);
    EXPECT_EQ(mixer.startDelayFrames(waiting), 1024u);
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

// Mixing while the decoder still writes into its bounded buffer: what the voice plays, gaps left
// out, is the whole file.
TEST(MixerTest, PlaysAFileWhileItDecodes) {
    support::TempAppDir dir;
    dir.write("long.mp3", support::toneCopies(10));
    const WholeDecode whole(dir.path() / "long.mp3", kRate, kChannels);

    Mixer mixer(kRate, kChannels);
    auto decoder = std::make_shared<Mp3Decoder>(sharedFile(dir.path() / "long.mp3"), 0, kRate, kChannels);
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
    EXPECT_DOUBLE_EQ(mixer.positionMs(voice), msOf(whole.decoder.available()));
    EXPECT_NEAR(mixer.positionMs(voice), 10 * toneMs(), 1);
    EXPECT_TRUE(heard == whole.samples);
}

// --- SDL output ---

using support::ScopedEnv;

TEST(SdlAudioDeviceTest, PlaysThroughTheDummyDriver) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    backend::SdlAudioDevice device;
    ASSERT_TRUE(device.hasOutput());
    const auto source = device.open(openFile(tonePath()));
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
    const auto source = device.open(openFile(tonePath()));
    waitDone(*source);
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
    const auto source = device.open(openFile(tonePath()));
    waitDone(*source);
    EXPECT_TRUE(source->complete());
    EXPECT_NEAR(source->lengthMs(), toneMs(), 1);
    const auto voice = device.play(source, 0);
    EXPECT_EQ(device.positionMs(voice), 0);
    device.stop(voice);
    EXPECT_FALSE(device.finished(voice));
}

}  // namespace
