// Word-sound buttons: placed clips "word" + n that play entry n of the page's list of recordings
// on a press and show the press by their scale. A page with such buttons holds one of these as a
// member; the list, the channel and the handlers carry their usual names there.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "stage/Clip.h"
#include "stage/Events.h"
#include "stage/Sound.h"

namespace controls {

inline constexpr std::string_view kWordPrefix = "word";

// How a button's number is read from its name.
enum class NumberReading {
    OneDigit,   // the fifth character alone: "word0" to "word9"
    AllDigits,  // everything after "word": "word12" is 12
};

// Which button a release over a word-sound button rescales.
enum class ReleaseTarget {
    LastPressed,   // `onOutOfword`: the button pressed last, wherever the release happens on a button
    ReleasedOver,  // `word_stopsound`: the button under the pointer, pressed or not
};

struct WordSoundSettings {
    double pressScale = 1.05;  // absolute, on both axes
    double releaseScale = 1;   // absolute, on both axes
    NumberReading numberReading = NumberReading::OneDigit;
    bool stopAllFirst = false;  // a press stops every sound of the application before anything else
    ReleaseTarget releaseTarget = ReleaseTarget::LastPressed;
};

// "sounds/" + folder + "/word" + k + ".mp3" for k = first .. first + count - 1.
std::vector<std::string> numberedWordSounds(std::string_view folder, int first, int count);

// The number in a button's name under the reading; none when the name holds no number there.
std::optional<std::uint32_t> readWordNumber(std::string_view name, NumberReading reading);

class WordSoundButtons {
public:
    explicit WordSoundButtons(const WordSoundSettings& settings) : wordSettings(settings) {}

    // The page's first-frame script: the page starts without a word channel.
    void resetWordSounds();
    // Wires "word" + n of `page` for every n below the length of `soundArray`: the hand cursor,
    // the press handler and the release handler of the page's release target, each listening
    // for the page. Wiring again adds no second handler.
    void wireWordButtons(stage::Clip& page);

    void word_playsound(stage::Event& e);
    void onOutOfword(stage::Event& e);
    void word_stopsound(stage::Event& e);

    const WordSoundSettings wordSettings;
    std::vector<std::string> soundArray;
    std::shared_ptr<stage::Sound> mySound;
    std::shared_ptr<stage::SoundChannel> myChannel;
    // The button the running handler acts on (the one pressed last where the release target is
    // the button pressed last); weak, so a button taken off the page is not kept alive.
    std::weak_ptr<stage::Clip> currentobj;
    std::uint32_t Num_ = 0;
    std::uint32_t i = 0;

private:
    stage::Clip* page_ = nullptr;
};

}  // namespace controls
