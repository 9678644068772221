// The course's content as a publisher writes it: plain JSON files under content/course/, read and
// checked for form here. Every word, picture, question and recording phrase a page shows comes
// from this source; the page writers ask it by unit, section and class name.
#pragma once

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace content {

// What is wrong with the source: one line per fault, each naming the file and the page or entry.
class Problems {
public:
    void add(const std::string& where, const std::string& what) { list_.push_back(where + ": " + what); }
    bool empty() const { return list_.empty(); }
    const std::vector<std::string>& list() const { return list_; }
    // All of them, one a line.
    std::string text() const;

private:
    std::vector<std::string> list_;
};

// A word or a sentence, a picture, or both: a prompt, a choice, an item or a target of a pair.
struct Item {
    std::string text;
    std::string picture;  // a name of pictures.json; empty: none
    bool operator==(const Item&) const = default;
};
// "apple", "picture apple" or "picture apple with "apple"", for messages.
std::string describe(const Item& item);

struct Question {
    Item prompt;
    std::vector<Item> choices;
    Item answer;  // equal to one of the choices
};

struct Pair {
    Item item;
    Item target;
};

// A named group of a sorting page, with the words that belong in it.
struct Category {
    std::string name;
    std::vector<std::string> words;
};

// One exercise page, keyed in its file by section and class name.
struct PageContent {
    std::string file;  // relative to the content folder: "unit03/choice.json"
    std::string section;
    std::string className;
    std::string instruction;
    std::vector<std::string> words;  // the texts of the word-sound buttons, in button order
    // The buttons show a speaker and their number instead of their text: on a page whose task is
    // to listen, what a button says is the answer.
    bool numbered = false;
    std::vector<Question> questions;
    std::optional<Question> example;  // a worked row, shown with its answer marked
    std::vector<Pair> pairs;
    std::vector<Category> categories;                  // a sorting page's groups (drag pages)
    nlohmann::json fields = nlohmann::json::object();  // the keys only its kind of page has
    // "unit03/choice.json, page activities/exe_a1_9": how messages name the page.
    std::string where() const;
};

struct Word {
    std::string word;
    std::string picture;
    std::string sentence;
};

struct Poster {
    std::vector<std::string> buttons;  // the word of each word-sound button, in placed order
    std::string reading;               // what the reading button reads
};

struct UnitContent {
    int unit = 0;
    std::string folder;  // "unit03"
    std::vector<Word> words;
    Poster poster;
    std::vector<std::vector<std::string>> practice;                      // practice pages 1 and 2: their buttons' words
    std::map<std::string, std::vector<PageContent>, std::less<>> pages;  // by kind of page
};

// A picture name stands for a character of the colour emoji font, or for a publisher's own image.
struct Picture {
    std::string emoji;
    std::string image;  // relative to the content folder
};

struct StoryPage {
    std::string text;
    bool night = false;               // the scene under a night sky
    std::vector<std::string> sky;     // pictures in the sky of the page's scene
    std::vector<std::string> ground;  // pictures standing on its grass, left to right
    std::vector<std::string> asleep;  // those of the ground that sleep, drawn with kSleepPicture
};
// The picture a sleeper of a story page has above its shoulder.
inline constexpr std::string_view kSleepPicture = "zzz";

struct Story {
    std::string file;
    std::string title;
    std::vector<StoryPage> pages;
};

struct DictionaryEntry {
    std::string word;
    std::string picture;
};

struct DictionaryLetter {
    std::string letter;  // "A"
    std::vector<DictionaryEntry> entries;
};

// What the navigators and opening sounds say, and the lines the listening pages show.
struct Instructions {
    std::string poster;        // the poster's line, spoken after the unit's name when it opens
    std::string practice;      // the practice pages' line, spoken when the module opens and on back
    std::string practiceNext;  // spoken on every page forward
    std::string review;        // spoken when a review module opens
    std::string story;         // spoken after a story's title when it opens
};

// A kind of exercise page of the table of kinds as the source holds it: the file its pages live
// in, in each unit's folder ("choice.json"), and the keys of its own that a page of the kind may
// carry besides the shared ones.
struct KindFile {
    std::string_view kind;
    std::string file;
    std::span<const std::string_view> fields;
};
std::span<const KindFile> kindFiles();

class CourseSource {
public:
    // Reads every file of the source. A file that cannot be read, or holds what the format does
    // not allow, is reported to `problems` with its name and left out.
    static CourseSource read(const std::filesystem::path& root, Problems& problems);

    const std::filesystem::path& root() const { return root_; }
    // Throw std::out_of_range for a unit outside 1..10, or a page or picture that is not there
    // (the checks have reported those before anything is written).
    const UnitContent& unit(int unit) const;
    const std::vector<Word>& words(int unit) const { return this->unit(unit).words; }
    const Word* findWord(int unit, std::string_view word) const;
    const Word& word(int unit, std::string_view word) const;
    const PageContent* findPage(int unit, std::string_view section, std::string_view className) const;
    const PageContent& page(int unit, std::string_view section, std::string_view className) const;
    const std::map<std::string, Picture, std::less<>>& pictures() const { return pictures_; }
    const Picture* findPicture(std::string_view name) const;
    const std::vector<Story>& stories() const { return stories_; }
    const std::vector<DictionaryLetter>& dictionary() const { return dictionary_; }
    const Instructions& instructions() const { return instructions_; }

private:
    std::filesystem::path root_;
    std::vector<UnitContent> units_;
    std::map<std::string, Picture, std::less<>> pictures_;
    std::vector<Story> stories_;
    std::vector<DictionaryLetter> dictionary_;
    Instructions instructions_;
};

// "unit03": the folder of a unit's files.
std::string unitFolder(int unit);

}  // namespace content
