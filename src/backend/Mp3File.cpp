/*
 * Learns an MP3 file's length by walking its frame headers on a worker thread, and shares the
 * outcome through atomics. scan() is their only writer: it updates the length as it goes, then
 * sets either complete or failed, or neither if it is stopped first.
 */
#include "backend/Mp3File.h"

#include <new>

#include "backend/Mp3Frames.h"
#include "stage/Report.h"

namespace backend {

Mp3File::Mp3File(stage::AppFile file)
    : file_(std::make_shared<const stage::AppFile>(std::move(file))),
      worker_([this](std::stop_token stop) { scan(std::move(stop)); }) {}

Mp3File::~Mp3File() = default;

bool Mp3File::complete() const { return complete_.load(std::memory_order_acquire); }
bool Mp3File::failed() const { return failed_.load(std::memory_order_acquire); }
double Mp3File::lengthMs() const { return lengthMs_.load(std::memory_order_acquire); }

void Mp3File::scan(std::stop_token stop) {
    Mp3Frames frames(file_);
    // Valid only after next() has returned a frame: until then the format is not read.
    const auto msOf = [&](std::uint64_t samples) {
        return static_cast<double>(samples) * 1000.0 / frames.format().sampleRate;
    };
    const auto heard = [&](std::uint64_t end) { return end > frames.leadIn() ? end - frames.leadIn() : 0; };
    try {
        while (!stop.stop_requested()) {
            std::span<const std::uint8_t> frame;
            const auto next = frames.next(frame);
            if (next == Mp3Frames::Next::Frame) {
                // An interim length every 64 frames: at 1152 samples and 44100 Hz, about every
                // 1.67 seconds of sound.
                if (frames.frames() % 64 == 0)
                    lengthMs_.store(msOf(heard(frames.frames() * frames.format().samples)), std::memory_order_release);
                continue;
            }
            if (next == Mp3Frames::Next::End && frames.frames() > 0) {
                // Stored before complete_, so a reader that sees complete_ set also sees the final
                // length, without the encoder's padding.
                lengthMs_.store(msOf(heard(frames.endOf(frames.frames()))), std::memory_order_release);
                complete_.store(true, std::memory_order_release);
                return;
            }
            stage::reportProblem(stage::shownName(file_->name, stage::kShownPathChars) + " is not an MP3 stream: " +
                                 (frames.problem().empty() ? std::string("it holds no sound") : frames.problem()));
            break;
        }
    } catch (const std::bad_alloc&) {
    }
    if (stop.stop_requested()) return;
    // Running out of memory ends here too, but unreported; the interim length is withdrawn before
    // failed_ shows.
    lengthMs_.store(0, std::memory_order_release);
    failed_.store(true, std::memory_order_release);
}

}  // namespace backend
