// The typing page: a row of one-letter input fields "inPut" + n, a check armed by the focus
// entering a field, judged on each field's lower-cased, trimmed text, and try-again. Every page
// runs this class with its own catalogue row.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "controls/WordSoundButtons.h"
#include "exercises/common/ExercisePage.h"
#include "exercises/other/TypingCatalogue.h"
#include "exercises/other/TypingNames.h"
#include "stage/ClipRef.h"

namespace exercises {

class Typing : public ExercisePage {
public:
    explicit Typing(const TypingPage& row);

    // Frame 1, each time the page clip is made: the page's data, then `init`.
    void onFrame(int frame) override;

    void init();
    void onFocusIn(stage::Event& e);
    void checkWords(stage::Event& e);
    void fillTextfeild();
    void removeFeedback(stage::Event& e);
    void removegood(stage::Event& e);
    void playAgain(stage::Event& e);
    // The text without white space at its start and its end (Unicode spaces included, as an
    // input method may type them).
    static std::string trim(std::string_view text);

    const TypingPage& row() const { return row_; }
    // Field k of `wordArr`, or null where the page has none.
    stage::Clip* field(std::size_t k) const;

    // The page's fields in order: `wordArr`[k] is "inPut" + k.
    std::vector<stage::ClipRef> wordArr;
    std::vector<std::string> answerArr;
    bool flag = true;
    controls::WordSoundButtons wordButtons;

private:
    void wireButton(stage::Clip* button, const std::string& name, stage::Handler handler);

    const TypingPage& row_;
};

}  // namespace exercises
