// A sound file requested by a module, and the channel of one playback of it. Each Sound opens its
// file anew: nothing is cached, so a replaced recording is heard at the next press.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "stage/Audio.h"
#include "stage/Events.h"

namespace stage {

class Stage;
class SoundChannel;

class Sound : public EventDispatcher, public std::enable_shared_from_this<Sound> {
public:
    Sound(Stage& stage, std::shared_ptr<Module> module, std::string path, std::shared_ptr<AudioSource> source);

    // The path as the page asked for it, relative to its module's folder.
    const std::string& path() const { return path_; }
    // Plays from `startMs`. Null where there is no audio output; a file that failed to load gives
    // a channel that stays silent and never completes.
    std::shared_ptr<SoundChannel> play(double startMs = 0);
    // Milliseconds decoded so far; the whole length once loaded.
    double length() const;
    bool loaded() const;
    bool failed() const;
    const std::shared_ptr<Module>& module() const { return module_; }

private:
    friend class Stage;
    Stage& stage_;
    std::shared_ptr<Module> module_;
    std::string path_;
    std::shared_ptr<AudioSource> source_;
    bool completeSent_ = false;
};

class SoundChannel : public EventDispatcher {
public:
    SoundChannel(Stage& stage, std::shared_ptr<Module> module, std::optional<VoiceId> voice, std::string path);

    // Milliseconds into the sound; it stays where it was once the channel stopped.
    double position() const;
    void stop();
    bool playing() const { return playing_; }
    const std::string& path() const { return path_; }
    const std::shared_ptr<Module>& module() const { return module_; }

private:
    friend class Stage;
    Stage& stage_;
    std::shared_ptr<Module> module_;
    std::optional<VoiceId> voice_;  // none: a silent channel of a file that failed
    std::string path_;
    bool playing_ = true;
    double stoppedAt_ = 0;
};

}  // namespace stage
