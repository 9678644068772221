// Word-sound buttons: placed clips "word" + n that play entry n of the page's list of recordings
// on a press and show the press by their scale. A page with such buttons derives from this class,
// so the list, the channel and the handlers are the page's own fields under their usual names.
#pragma once

#include <charconv>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "stage/Clip.h"
#include "stage/Events.h"
#include "stage/InstanceName.h"
#include "stage/Sound.h"
#include "stage/Stage.h"

namespace exercises {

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
    // the press handler and the release handler of the page's release target. Wiring again adds
    // no second handler.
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

// Defined in the header, as the rest of the buttons are.
inline std::vector<std::string> numberedWordSounds(std::string_view folder, int first, int count) {
    std::vector<std::string> out;
    for (int n = 0; n < count; ++n)
        out.push_back("sounds/" + std::string(folder) + "/word" + std::to_string(first + n) + ".mp3");
    return out;
}

inline std::optional<std::uint32_t> readWordNumber(std::string_view name, NumberReading reading) {
    if (!name.starts_with(kWordPrefix)) return std::nullopt;
    if (reading == NumberReading::OneDigit) name = name.substr(0, kWordPrefix.size() + 1);
    return stage::numberAfter(name, kWordPrefix.size());
}

inline void WordSoundButtons::resetWordSounds() { myChannel.reset(); }

inline void WordSoundButtons::wireWordButtons(stage::Clip& page) {
    page_ = &page;
    const bool releasedOver = wordSettings.releaseTarget == ReleaseTarget::ReleasedOver;
    for (i = 0; i < soundArray.size(); ++i) {
        stage::Clip* button = page.child(std::string(kWordPrefix) + std::to_string(i));
        if (!button) continue;
        button->setHandCursor(true);
        button->addListener(stage::EventType::Press, page, "word_playsound",
                            [this](stage::Event& e) { word_playsound(e); });
        if (releasedOver)
            button->addListener(stage::EventType::Release, page, "word_stopsound",
                                [this](stage::Event& e) { word_stopsound(e); });
        else
            button->addListener(stage::EventType::Release, page, "onOutOfword",
                                [this](stage::Event& e) { onOutOfword(e); });
    }
}

inline void WordSoundButtons::word_playsound(stage::Event& e) {
    stage::Clip* button = e.currentTarget;
    if (!button || !page_) return;
    if (wordSettings.stopAllFirst) page_->stage().stopAllSounds();
    currentobj = button->weak_from_this();
    const std::optional<std::uint32_t> n = readWordNumber(button->name(), wordSettings.numberReading);
    if (n) Num_ = *n;
    button->setScale(wordSettings.pressScale);
    // Only wired buttons carry this handler, so the number names an entry; a name that does not
    // (a button renamed after wiring) plays nothing rather than a wrong word.
    if (!n || *n >= soundArray.size()) return;
    mySound = page_->stage().loadSound(*page_, soundArray[*n]);
    if (myChannel) myChannel->stop();
    myChannel = mySound->play(0);
}

inline void WordSoundButtons::onOutOfword(stage::Event&) {
    if (const stage::ClipPtr last = currentobj.lock()) last->setScale(wordSettings.releaseScale);
}

inline void WordSoundButtons::word_stopsound(stage::Event& e) {
    stage::Clip* button = e.currentTarget;
    if (!button) return;
    currentobj = button->weak_from_this();
    if (const std::optional<std::uint32_t> n = readWordNumber(button->name(), wordSettings.numberReading)) Num_ = *n;
    button->setScale(wordSettings.releaseScale);
}

}  // namespace exercises
