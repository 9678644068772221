#include "ShownChecks.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "KindFields.h"
#include "Phrases.h"

namespace content {

namespace {

using fields::inQuotes;

// A word or a name of a few words ("ice cream", "t-shirt"), not a sentence, a letter or a pair of
// letters ("Bb"), nor a text with a gap.
bool isWord(const std::string& text) {
    if (text.size() < 2 || !std::isalpha(static_cast<unsigned char>(text.front()))) return false;
    const bool allowed = std::all_of(text.begin(), text.end(), [](char c) {
        return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == ' ' || c == '-' || c == '\'';
    });
    return allowed && !(text.size() == 2 && std::tolower(static_cast<unsigned char>(text[0])) ==
                                                std::tolower(static_cast<unsigned char>(text[1])));
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Two words that name the same thing: one is the other, its plural or its -ing form, or ends with
// it ("basketball" and "ball", "have a picnic" and "picnic").
bool sameThing(std::string a, std::string b) {
    a = lowered(a);
    b = lowered(b);
    if (a.size() < b.size()) std::swap(a, b);
    if (endsWith(a, b)) return true;
    const std::string stem = b.back() == 'e' ? b.substr(0, b.size() - 1) : b;
    for (const std::string& form : {b + "s", b + "es", b + "ing", b + b.back() + "ing", stem + "ing"})
        if (a == form) return true;
    return false;
}

struct Use {
    std::string word;
    std::string where;
};

class UnitChecker {
public:
    UnitChecker(const CourseSource& source, const UnitContent& unit, Problems& problems)
        : source_(source), unit_(unit), problems_(problems) {}

    // --- one picture, one word ---

    void pictureWords() {
        for (const Word& w : unit_.words) pictureFor(w.picture, w.word, unit_.folder + "/words.json");
        for (const auto& [kind, pages] : unit_.pages)
            for (const PageContent& p : pages) pageWords(p);
        // The first word of each picture that names another thing than a word before it.
        for (const auto& [picture, uses] : uses_)
            for (auto later = uses.begin() + 1; later < uses.end(); ++later) {
                const auto other =
                    std::find_if(uses.begin(), later, [&](const Use& u) { return !sameThing(u.word, later->word); });
                if (other == later) continue;
                problems_.add(unit_.folder, "one picture, " + picture + ", stands for " + inQuotes(other->word) + " (" +
                                                other->where + ") and for " + inQuotes(later->word) + " (" +
                                                later->where + "): give each word a picture of its own");
                break;
            }
    }

    // --- word-sound buttons ---

    // Every button says a word the page shows (a picture's, a choice's, a card's, a chip's or the
    // instruction's), or a sentence that names one.
    void buttonsShown(const PageContent& p) {
        if (p.words.empty()) return;
        const std::vector<std::string> texts = shownTexts(p);
        std::vector<std::string> words;
        for (const std::string& t : texts)
            if (isWord(t) && t.size() >= 3) words.push_back(t);
        for (const std::string& picture : picturesOf(p))
            for (const std::string& w : wordsOfPicture(picture)) words.push_back(w);
        for (std::size_t n = 0; n < p.words.size(); ++n) {
            const std::string& said = p.words[n];
            const bool shown = std::any_of(texts.begin(), texts.end(), [&](auto& t) { return heardIn(said, t); }) ||
                               std::any_of(words.begin(), words.end(), [&](auto& w) {
                                   return heardIn(said, w) || (!isWord(said) && heardIn(w, said));
                               });
            if (!shown)
                problems_.add(p.where(), "word button " + std::to_string(n + 1) + " says " + inQuotes(said) +
                                             ", which the page does not show: add it to the task or the instruction");
        }
    }

    // On a page whose task is to listen, no button shows what answers a question: the sentence
    // that fills a question's gap, or a chip to tick.
    void listeningAnswersHidden(const PageContent& p, const std::string& kind) {
        if (p.words.empty() || p.numbered || !heardIn("listen", p.instruction)) return;
        const std::string hint = ": a listening page's buttons show their numbers (\"numbered\": true)";
        if (kind == "choice") {
            for (std::size_t q = 0; q < p.questions.size(); ++q) {
                const Question& question = p.questions[q];
                const std::string filled = filledPrompt(question);
                if (filled.empty()) continue;
                std::vector<std::string> answers = wordsOfPicture(question.answer.picture);
                if (!question.answer.text.empty()) answers.push_back(question.answer.text);
                for (std::size_t n = 0; n < p.words.size(); ++n) {
                    const std::string& shown = p.words[n];
                    if (heardIn(filled, shown) &&
                        std::any_of(answers.begin(), answers.end(), [&](auto& a) { return heardIn(a, shown); }))
                        problems_.add(p.where(), "word button " + std::to_string(n + 1) + " shows " + inQuotes(shown) +
                                                     ", the answer of question " + std::to_string(q + 1) + hint);
                }
            }
        } else if (kind == "select") {
            SelectFields f;
            try {
                f = selectFields(p);
            } catch (const Refused&) {
                return;  // reported with the page's own checks
            }
            if (f.pairs) return;  // its buttons show a speaker alone
            for (const Chip& chip : f.chips)
                for (std::size_t n = 0; chip.right && n < p.words.size(); ++n)
                    if (heardIn(chip.item.text, p.words[n])) {
                        problems_.add(p.where(), "word button " + std::to_string(n + 1) + " shows " +
                                                     inQuotes(p.words[n]) + " with the right chip " +
                                                     inQuotes(chip.item.text) + hint);
                        return;
                    }
        }
    }

private:
    void pictureFor(const std::string& picture, const std::string& word, const std::string& where) {
        if (picture.empty() || !isWord(word)) return;
        const Picture* found = source_.findPicture(picture);
        const std::string shown = found ? (found->emoji.empty() ? found->image : found->emoji) : picture;
        uses_[shown].push_back({lowered(word), where});
    }
    void pictureFor(const Item& item, const std::string& where) { pictureFor(item.picture, item.text, where); }
    // A picture alone on one side and a word alone on the other name each other.
    void named(const Item& a, const Item& b, const std::string& where) {
        if (a.text.empty() && b.picture.empty()) pictureFor(a.picture, b.text, where);
        if (b.text.empty() && a.picture.empty()) pictureFor(b.picture, a.text, where);
    }

    void pageWords(const PageContent& p) {
        const std::string where = p.where();
        std::vector<Question> questions = p.questions;
        if (p.example) questions.push_back(*p.example);
        for (const Question& q : questions) {
            pictureFor(q.prompt, where);
            for (const Item& c : q.choices) pictureFor(c, where);
            named(q.prompt, q.answer, where);
        }
        for (const Pair& pair : p.pairs) {
            pictureFor(pair.item, where);
            pictureFor(pair.target, where);
            named(pair.item, pair.target, where);
        }
        for (const Item& i : fieldItems(p)) pictureFor(i, where);
    }

    // The chips and word-search clues of a page, as items; none where they are malformed (the
    // page's own checks report that).
    static std::vector<Item> fieldItems(const PageContent& p) {
        std::vector<Item> out;
        try {
            for (const Chip& c : selectFields(p).chips) out.push_back(c.item);
            for (const Item& i : wordSearchClues(p)) out.push_back(i);
        } catch (const Refused&) {
        }
        return out;
    }

    static std::vector<Item> itemsOf(const PageContent& p) {
        std::vector<Item> out = fieldItems(p);
        std::vector<Question> questions = p.questions;
        if (p.example) questions.push_back(*p.example);
        for (const Question& q : questions) {
            out.push_back(q.prompt);
            out.insert(out.end(), q.choices.begin(), q.choices.end());
        }
        for (const Pair& pair : p.pairs) {
            out.push_back(pair.item);
            out.push_back(pair.target);
        }
        return out;
    }

    static std::vector<std::string> shownTexts(const PageContent& p) {
        std::vector<std::string> out{p.instruction};
        for (const Item& i : itemsOf(p))
            if (!i.text.empty()) out.push_back(i.text);
        for (const Category& c : p.categories) {
            out.push_back(c.name);
            out.insert(out.end(), c.words.begin(), c.words.end());
        }
        return out;
    }

    static std::vector<std::string> picturesOf(const PageContent& p) {
        std::vector<std::string> out;
        for (const Item& i : itemsOf(p))
            if (!i.picture.empty()) out.push_back(i.picture);
        return out;
    }

    // What a picture shows: its name, and the words of the unit drawn with it.
    std::vector<std::string> wordsOfPicture(const std::string& picture) const {
        if (picture.empty()) return {};
        std::vector<std::string> out{picture};
        for (const Word& w : unit_.words)
            if (w.picture == picture) out.push_back(w.word);
        return out;
    }

    // A question's sentence as the learner reads it once answered, its gap filled with the answer;
    // none for a prompt of one word, which shows no more than the word itself.
    static std::string filledPrompt(const Question& q) {
        std::string text = q.prompt.text;
        const std::size_t gap = text.find("___");
        if (gap == std::string::npos) return isWord(text) ? std::string() : text;
        if (q.answer.text.empty()) return {};
        return text.replace(gap, 3, q.answer.text);
    }

    const CourseSource& source_;
    const UnitContent& unit_;
    Problems& problems_;
    std::map<std::string, std::vector<Use>> uses_;  // picture -> the words it stands for, where
};

}  // namespace

void checkShownWords(const CourseSource& source, const UnitContent& unit, Problems& problems) {
    UnitChecker check(source, unit, problems);
    check.pictureWords();
    for (const std::string_view kind : {"choice", "match", "select"}) {
        const auto pages = unit.pages.find(kind);
        if (pages == unit.pages.end()) continue;
        for (const PageContent& p : pages->second) {
            check.buttonsShown(p);
            check.listeningAnswersHidden(p, std::string(kind));
        }
    }
}

}  // namespace content
