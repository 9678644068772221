/*
 * Attaches press and release handlers to a page's numbered clips; a press turns the clip's name
 * into an index of soundArray and plays that entry, and a release sets the scale back. Fill
 * soundArray before wiring, as its length decides which clips are looked up. The page is kept as a
 * bare pointer, so it has to outlive the presses.
 */
#include "controls/WordSoundButtons.h"

#include "stage/InstanceName.h"
#include "stage/Stage.h"

namespace controls {

std::vector<std::string> numberedWordSounds(std::string_view folder, int first, int count) {
    std::vector<std::string> out;
    for (int n = 0; n < count; ++n)
        out.push_back("sounds/" + std::string(folder) + "/word" + std::to_string(first + n) + ".mp3");
    return out;
}

std::optional<std::uint32_t> readWordNumber(std::string_view name, NumberReading reading) {
    if (!name.starts_with(kWordPrefix)) return std::nullopt;
    // Keeps five characters, so "word12" reads as 1 here but as 12 under AllDigits.
    if (reading == NumberReading::OneDigit) name = name.substr(0, kWordPrefix.size() + 1);
    return stage::numberAfter(name, kWordPrefix.size());
}

// Lets go of the channel without stopping it; the next press then finds no earlier word to stop.
void WordSoundButtons::resetWordSounds() { myChannel.reset(); }

void WordSoundButtons::wireWordButtons(stage::Clip& page) {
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

void WordSoundButtons::word_playsound(stage::Event& e) {
    stage::Clip* button = e.currentTarget;
    if (!button || !page_) return;
    if (wordSettings.stopAllFirst) page_->stage().stopAllSounds();
    currentobj = button->weak_from_this();
    const std::optional<std::uint32_t> n = readWordNumber(button->name(), wordSettings.numberReading);
    if (n) Num_ = *n;
    // Scaled before the check below, so a press that plays nothing still shows, and onOutOfword
    // can undo it through currentobj.
    button->setScale(wordSettings.pressScale);
    // Only wired buttons carry this handler, so the number names an entry; a name that does not
    // (a button renamed after wiring) plays nothing rather than a wrong word.
    if (!n || *n >= soundArray.size()) return;
    mySound = page_->stage().loadSound(*page_, soundArray[*n]);
    // One channel serves the page: the previous word is cut off before the next starts.
    if (myChannel) myChannel->stop();
    myChannel = mySound->play(0);
}

void WordSoundButtons::onOutOfword(stage::Event&) {
    // The place of the release does not count: after a press on word2, a release over word5
    // restores word2. Nothing happens when that button is gone.
    if (const stage::ClipPtr last = currentobj.lock()) last->setScale(wordSettings.releaseScale);
}

void WordSoundButtons::word_stopsound(stage::Event& e) {
    stage::Clip* button = e.currentTarget;
    if (!button) return;
    currentobj = button->weak_from_this();
    if (const std::optional<std::uint32_t> n = readWordNumber(button->name(), wordSettings.numberReading)) Num_ = *n;
    button->setScale(wordSettings.releaseScale);
}

}  // namespace controls
