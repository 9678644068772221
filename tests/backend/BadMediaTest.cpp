// Recordings and pictures a publisher spoilt, one at a time in a copy of the course's folder, played
// and drawn through the real audio device (SDL's dummy driver) and the real renderer: nothing
// freezes, nothing outside the folder is opened, bad data plays silence and is named on standard
// error, and memory stays bounded by the decoders' and the image cache's own counts.
#include <cairo.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "backend/Mp3Decoder.h"
#include "backend/Mp3Frames.h"
#include "backend/Renderer.h"
#include "backend/SdlAudioDevice.h"
#include "support/CourseDriver.h"
#include "support/Harness.h"
#include "support/SampleFiles.h"
#include "support/ScopedEnv.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using backend::Mp3Decoder;
using backend::Mp3Frames;
using support::CourseDriver;

// The story 1 narration of page 1, played by the reader's play button.
const std::string kNarration = "contents/mainScenes/story/sounds/story1/word0.mp3";
const std::string kStoryOpening = "contents/mainScenes/story/sounds/story1/add.mp3";

void writeFile(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// Forwards to the real device and remembers which file each voice plays, so that the test can ask
// the mixer whether a voice ever had a sample mixed.
class ProbeDevice final : public stage::AudioDevice {
public:
    explicit ProbeDevice(backend::SdlAudioDevice& inner) : inner_(inner) {}

    bool hasOutput() const override { return inner_.hasOutput(); }
    std::shared_ptr<stage::AudioSource> open(stage::AppFile file) override {
        const std::string name = file.name;
        auto source = inner_.open(std::move(file));
        names_[source.get()] = name;
        sources_.emplace_back(name, source);
        return source;
    }
    stage::VoiceId play(const std::shared_ptr<stage::AudioSource>& source, double startMs) override {
        const stage::VoiceId v = inner_.play(source, startMs);
        voices_.emplace_back(names_[source.get()], v);
        return v;
    }
    double positionMs(stage::VoiceId voice) const override { return inner_.positionMs(voice); }
    bool finished(stage::VoiceId voice) const override { return inner_.finished(voice); }
    void stop(stage::VoiceId voice) override { inner_.stop(voice); }

    std::vector<stage::VoiceId> voicesOf(const std::string& file) const {
        std::vector<stage::VoiceId> out;
        for (const auto& [name, v] : voices_)
            if (name == file) out.push_back(v);
        return out;
    }
    const backend::Mixer& mixer() const { return inner_.mixer(); }
    // Whether every source opened for the file has been walked to its end, or found bad (and named).
    bool walked(const std::string& file) const {
        for (const auto& [name, source] : sources_)
            if (name == file && !source->complete() && !source->failed()) return false;
        return true;
    }

private:
    backend::SdlAudioDevice& inner_;
    std::map<const stage::AudioSource*, std::string> names_;
    std::vector<std::pair<std::string, stage::VoiceId>> voices_;
    std::vector<std::pair<std::string, std::shared_ptr<stage::AudioSource>>> sources_;
};

// Bytes this process has read from files and pipes so far, as the kernel counts them.
std::uint64_t bytesReadSoFar() {
    std::ifstream io("/proc/self/io");
    std::string key;
    std::uint64_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    ADD_FAILURE() << "no read count in /proc/self/io";
    return 0;
}

// Waits, in real time, for the audio threads; false if `done` never held.
bool waitFor(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (!done() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(1ms);
    return done();
}

// The course with story 1 open, its recordings copied, playing through SDL's dummy output.
class StoryOnRealAudio {
public:
    explicit StoryOnRealAudio(const fs::path& app) : driver_("SDL_AUDIODRIVER", "dummy"), probe(device), c(app, probe) {
        EXPECT_TRUE(device.hasOutput());
        EXPECT_TRUE(c.openMenu());
        EXPECT_TRUE(c.openHost(support::kStoriesButton));
    }
    void click(const std::string& control) { c.h.click(c.at(support::kHost + "/loader/container_mc_1/" + control)); }

private:
    support::ScopedEnv driver_;

public:
    backend::SdlAudioDevice device;
    ProbeDevice probe;
    CourseDriver c;
};

struct BadRecording {
    const char* name;
    std::function<void(const fs::path& file, const fs::path& outside)> apply;
    std::string says;  // on standard error
};

// ID3 tags of no content, `bytes` of them, ahead of the test tone.
std::string afterEmptyTags(std::size_t bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes / 10; ++i) out.append("ID3\x03\x00\x00\x00\x00\x00\x00", 10);
    return out + support::toneCopies(1);
}

const BadRecording kRecordings[] = {
    {"EmptyTagsBeyondTheFirstMebibyte",
     [](const fs::path& f, const fs::path&) { writeFile(f, afterEmptyTags(4u << 20)); },
     kNarration + " is not an MP3 stream: its tags take more than the 1024 KiB that may come before the first frame"},
    {"TagsOfTwoGigabytes",
     [](const fs::path& f, const fs::path&) {
         // Eight tags of the largest size ID3 can state, the file's holes left unwritten.
         const std::string tag("ID3\x03\x00\x00\x7f\x7f\x7f\x7f", 10);
         const std::uint64_t each = 10 + 0x0fffffffu;
         writeFile(f, "");
         std::fstream out(f, std::ios::binary | std::ios::in | std::ios::out);
         for (std::uint64_t i = 0; i < 8; ++i) {
             out.seekp(static_cast<std::streamoff>(i * each));
             out << tag;
         }
         out.seekp(static_cast<std::streamoff>(8 * each));
         out << support::toneCopies(1);
     },
     kNarration + " is not an MP3 stream: its tags take more than the 1024 KiB"},
    {"NamedPipe",
     [](const fs::path& f, const fs::path&) {
         fs::remove(f);
         ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0);
     },
     kNarration + " is a named pipe, not a regular file"},
    {"WavRenamed", [](const fs::path& f, const fs::path&) { writeFile(f, support::wavBytes()); },
     kNarration + " is not an MP3 stream: it holds no MPEG audio frame at byte 0"},
    {"RandomBytes", [](const fs::path& f, const fs::path&) { writeFile(f, support::noiseBytes(64 * 1024, 3)); },
     kNarration + " is not an MP3 stream"},
    {"LinkLeavingTheFolder",
     [](const fs::path& f, const fs::path& outside) {
         fs::copy_file(f, outside);
         fs::remove(f);
         fs::create_symlink(outside, f);
     },
     kNarration + " is a link that leads outside the application folder"},
};

class BadRecordingTest : public testing::TestWithParam<BadRecording> {};

// Play on the story reader returns at once and nothing is heard; the file is named.
TEST_P(BadRecordingTest, PlaysSilenceAndIsNamed) {
    support::TempAppDir outer;
    const fs::path app = outer.path() / "app";
    support::copyCourseModules(app);
    for (const std::string& file : {kNarration, kStoryOpening}) {
        fs::create_directories((app / file).parent_path());
        fs::copy_file(support::courseAppDir() / file, app / file);
    }
    GetParam().apply(app / kNarration, outer.path() / "outside.mp3");
    StoryOnRealAudio s(app);

    testing::internal::CaptureStderr();
    s.click("play_btn");
    s.c.h.tick(10);
    // The voice, if one started, never gets a sample mixed; its decoder has let go by then.
    for (const stage::VoiceId v : s.probe.voicesOf(kNarration))
        EXPECT_TRUE(waitFor([&] { return s.device.finished(v); }));
    EXPECT_TRUE(waitFor([&] { return s.probe.walked(kNarration); }));
    std::this_thread::sleep_for(50ms);
    s.c.h.tick(2);
    const std::string err = testing::internal::GetCapturedStderr();
    for (const stage::VoiceId v : s.probe.voicesOf(kNarration)) {
        EXPECT_EQ(s.probe.mixer().startDelayFrames(v), std::nullopt) << "a sample of the bad file was mixed";
        EXPECT_EQ(s.device.positionMs(v), 0);
    }
    EXPECT_NE(err.find("english-course: " + GetParam().says), std::string::npos) << err;
    // The story goes on: paging works and the next page's narration is only missing.
    s.click("next_mc");
    s.c.h.tick(2);
    EXPECT_EQ(s.c.shownChild("container_mc_1").currentFrame(), 2);
    EXPECT_EQ(s.c.h.system().quits, 0);
}

INSTANTIATE_TEST_SUITE_P(Story, BadRecordingTest, testing::ValuesIn(kRecordings),
                         [](const testing::TestParamInfo<BadRecording>& p) { return std::string(p.param.name); });

// A 30-minute narration, Play and Stop pressed twelve times: each Play decodes a bounded stretch
// ahead, each Stop ends that decoding, so memory stays at one decoder's buffer.
TEST(LongRecording, PlayAndStopKeepMemoryBounded) {
    support::TempAppDir app;
    support::copyCourseModules(app.path());
    writeFile(app.path() / kNarration, support::toneCopies(1700));
    StoryOnRealAudio s(app.path());
    s.c.h.tick(5);
    ASSERT_TRUE(waitFor([] { return Mp3Decoder::liveDecoders() == 0; })) << "the opening sound is missing";
    const std::size_t oneBuffer =
        static_cast<std::size_t>(Mp3Decoder::kLookAheadSeconds * s.device.mixer().rate()) * 2 * sizeof(float);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        s.click("play_btn");
        ASSERT_EQ(Mp3Decoder::liveDecoders(), 1u);
        // Decoding runs until its buffer is full, then waits for the voice.
        const auto voice = s.probe.voicesOf(kNarration).back();
        ASSERT_TRUE(waitFor([&] { return s.probe.mixer().startDelayFrames(voice).has_value(); }));
        std::this_thread::sleep_for(100ms);
        s.c.h.tick(6);
        EXPECT_EQ(Mp3Decoder::liveBufferBytes(), oneBuffer);
        EXPECT_LE(oneBuffer, 1u << 20);
        EXPECT_GT(s.device.positionMs(voice), 0);
        s.click("stop_btn");
        EXPECT_EQ(Mp3Decoder::liveDecoders(), 0u) << "the stopped sound's decoding goes on";
        EXPECT_EQ(Mp3Decoder::liveBufferBytes(), 0u);
    }
}

// --- pictures ---

std::uint32_t crc32(const std::string& bytes) {
    std::uint32_t c = 0xffffffffu;
    for (const unsigned char b : bytes) {
        c ^= b;
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return ~c;
}
std::string be32(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}
std::string chunk(const std::string& type, const std::string& data) {
    return be32(static_cast<std::uint32_t>(data.size())) + type + data + be32(crc32(type + data));
}
// The start of a PNG of the given size: its header says all a reader needs to allocate.
std::string pngHeader(std::uint32_t w, std::uint32_t h) {
    return std::string("\x89PNG\r\n\x1a\n", 8) +
           chunk("IHDR", be32(w) + be32(h) + std::string("\x08\x06\x00\x00\x00", 5)) + chunk("IEND", "");
}
void writeRealPng(const fs::path& file, int width, int height) {
    fs::create_directories(file.parent_path());
    backend::SurfacePtr s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    backend::CairoPtr cr(cairo_create(s.get()));
    cairo_set_source_rgb(cr.get(), 0.2, 0.6, 0.9);
    cairo_paint(cr.get());
    ASSERT_EQ(cairo_surface_write_to_png(s.get(), file.c_str()), CAIRO_STATUS_SUCCESS);
}

// Unit 3's poster with pictures placed on its root, as a publisher would add them.
void placePictures(const fs::path& app, const std::vector<std::string>& pictures) {
    const fs::path poster = app / (course::unitSectionPath(3, "poster") + ".json");
    std::ifstream in(poster);
    nlohmann::json module = nlohmann::json::parse(in);
    for (const std::string& picture : pictures)
        module["symbols"][module["root"].get<std::string>()]["children"].push_back(
            {{"image", {{"path", picture}, {"width", 400}, {"height", 300}}},
             {"x", 300},
             {"y", 200},
             {"name", "picture"}});
    writeFile(poster, module.dump());
}
void placePicture(const fs::path& app, const std::string& picture) { placePictures(app, {picture}); }

struct BadPicture {
    const char* name;
    std::function<void(const fs::path& file, const fs::path& outside)> make;
    std::string says;
};

const BadPicture kPictures[] = {
    {"TwentyThousandPixelsSquare", [](const fs::path& f, const fs::path&) { writeFile(f, pngHeader(20000, 20000)); },
     "images/picture.png is 20000 x 20000 pixels, more than a picture may have"},
    {"NamedPipe",
     [](const fs::path& f, const fs::path&) {
         fs::create_directories(f.parent_path());
         ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0);
     },
     "images/picture.png is a named pipe, not a regular file"},
    {"LinkLeavingTheFolder",
     [](const fs::path& f, const fs::path& outside) {
         writeRealPng(outside, 64, 64);
         fs::create_directories(f.parent_path());
         fs::create_symlink(outside, f);
     },
     "images/picture.png is a link that leads outside the application folder"},
    {"NotAPicture", [](const fs::path& f, const fs::path&) { writeFile(f, support::noiseBytes(64 * 1024, 3)); },
     "images/picture.png is not a PNG picture"},
};

class BadPictureTest : public testing::TestWithParam<BadPicture> {};

// The poster shows without the picture, which is named; the cache holds no pixels for it.
TEST_P(BadPictureTest, IsRefusedAndNamed) {
    support::TempAppDir outer;
    const fs::path app = outer.path() / "app";
    support::copyCourseModules(app);
    placePicture(app, "images/picture.png");
    GetParam().make(app / "images/picture.png", outer.path() / "outside.png");
    CourseDriver c(app);
    ASSERT_TRUE(c.openMenu());
    ASSERT_TRUE(c.openHost(2));
    ASSERT_NE(c.shown()->child("picture"), nullptr);

    backend::Renderer renderer;
    backend::SurfacePtr target(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1024, 768));
    testing::internal::CaptureStderr();
    EXPECT_TRUE(renderer.render(c.h.stage(), target.get(), true));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("english-course: " + GetParam().says), std::string::npos) << err;
    EXPECT_EQ(renderer.images().bytes(), 0u);
    // Refused once while shown: drawing again reads nothing.
    testing::internal::CaptureStderr();
    EXPECT_TRUE(renderer.render(c.h.stage(), target.get(), true));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

INSTANTIATE_TEST_SUITE_P(Poster, BadPictureTest, testing::ValuesIn(kPictures),
                         [](const testing::TestParamInfo<BadPicture>& p) { return std::string(p.param.name); });

// A picture is kept while its module is shown and freed when the learner leaves it.
TEST(Pictures, AreFreedWhenTheirModuleIsUnloaded) {
    support::TempAppDir app;
    support::copyCourseModules(app.path());
    placePicture(app.path(), "images/picture.png");
    writeRealPng(app.path() / "images/picture.png", 64, 64);
    CourseDriver c(app.path());
    ASSERT_TRUE(c.openMenu());
    ASSERT_TRUE(c.openHost(2));

    backend::Renderer renderer;
    backend::SurfacePtr target(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1024, 768));
    EXPECT_TRUE(renderer.render(c.h.stage(), target.get(), true));
    EXPECT_EQ(renderer.images().images(), 1u);
    EXPECT_EQ(renderer.images().bytes(), 64u * 64 * 4);
    // Dimmed, it takes a copy of its own, which goes with it too.
    c.shown()->child("picture")->setBrightness(-0.3);
    EXPECT_TRUE(renderer.render(c.h.stage(), target.get(), true));
    EXPECT_EQ(renderer.images().bytes(), 2u * 64 * 64 * 4);

    ASSERT_TRUE(c.clickTab(1));
    EXPECT_TRUE(renderer.render(c.h.stage(), target.get(), true));
    EXPECT_EQ(renderer.images().images(), 0u);
    EXPECT_EQ(renderer.images().bytes(), 0u);
}

// Twelve pictures of the largest size on one page: the first eight are kept, which fill the budget
// of all pictures together, and each of the others is named and not drawn. Leaving the page lets
// all of them go.
TEST(Pictures, TogetherStayWithinTheirBudget) {
    support::TempAppDir app;
    support::copyCourseModules(app.path());
    writeRealPng(app.path() / "images/big0.png", 4096, 2048);
    std::vector<std::string> pictures;
    for (int i = 0; i < 12; ++i) {
        pictures.push_back("images/big" + std::to_string(i) + ".png");
        if (i > 0) fs::copy_file(app.path() / pictures[0], app.path() / pictures.back());
    }
    placePictures(app.path(), pictures);
    CourseDriver c(app.path());
    ASSERT_TRUE(c.openMenu());
    ASSERT_TRUE(c.openHost(2));

    backend::Renderer renderer;
    backend::SurfacePtr target(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1024, 768));
    testing::internal::CaptureStderr();
    EXPECT_TRUE(renderer.render(c.h.stage(), target.get(), true));
    const std::string err = testing::internal::GetCapturedStderr();
    constexpr std::size_t kOne = 4096u * 2048 * 4;
    EXPECT_EQ(renderer.images().bytes(), 8 * kOne);
    EXPECT_LE(renderer.images().bytes(), backend::ImageCache::kMaxBytes);
    for (std::size_t i = 8; i < pictures.size(); ++i)
        EXPECT_NE(err.find("english-course: " + pictures[i] +
                           " is not shown: with it the pictures shown would take more than the 256 MiB"),
                  std::string::npos)
            << err;
    EXPECT_EQ(err.find(pictures[7]), std::string::npos) << err;
    // Dimmed, the page takes copies within their own bound.
    for (const auto& child : c.shown()->children())
        if (child->name() == "picture") child->setBrightness(-0.3);
    EXPECT_TRUE(renderer.render(c.h.stage(), target.get(), true));
    EXPECT_LE(renderer.images().bytes(), backend::ImageCache::kMaxBytes + backend::ImageCache::kMaxVariantBytes);

    ASSERT_TRUE(c.clickTab(1));
    EXPECT_TRUE(renderer.render(c.h.stage(), target.get(), true));
    EXPECT_EQ(renderer.images().bytes(), 0u);
}

// Tags ahead of a recording are read no further than the bound: with 4 MiB of them, Play reads
// a little over 1 MiB of the file, and with tags that end within the bound the recording plays.
TEST(RecordingTags, AreReadNoFurtherThanTheirBound) {
    for (const auto& [tags, plays] :
         {std::pair{std::size_t{4} << 20, false}, std::pair{(std::size_t{1} << 20) - 10, true}}) {
        SCOPED_TRACE(tags);
        support::TempAppDir app;
        support::copyCourseModules(app.path());
        writeFile(app.path() / kNarration, afterEmptyTags(tags));
        // The file is walked from the moment the story opens it.
        testing::internal::CaptureStderr();
        StoryOnRealAudio s(app.path());
        s.c.h.tick(5);
        EXPECT_TRUE(waitFor([] { return Mp3Decoder::liveDecoders() == 0; }));
        const std::uint64_t before = bytesReadSoFar();
        s.click("play_btn");
        const std::vector<stage::VoiceId> voices = s.probe.voicesOf(kNarration);
        EXPECT_EQ(voices.size(), 1u);
        for (const stage::VoiceId voice : voices) {
            if (plays) {
                EXPECT_TRUE(waitFor([&] { return s.probe.mixer().startDelayFrames(voice).has_value(); }));
            } else {
                EXPECT_TRUE(waitFor([&] { return s.device.finished(voice); }));
                EXPECT_EQ(s.probe.mixer().startDelayFrames(voice), std::nullopt);
            }
        }
        s.click("stop_btn");
        EXPECT_TRUE(waitFor([&] {
            s.c.h.tick();
            return Mp3Decoder::liveDecoders() == 0 && s.probe.walked(kNarration);
        }));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err.find(kNarration) == std::string::npos, plays) << err;
        // Play's decoder, and the walk over the headers should it still run, each read the tags no
        // further than the bound.
        EXPECT_LT(bytesReadSoFar() - before, 2 * (Mp3Frames::kMaxLeadBytes + (256u << 10)));
        EXPECT_EQ(s.c.h.system().quits, 0);
    }
}

}  // namespace
