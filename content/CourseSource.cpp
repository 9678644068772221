/*
 * Reads the course's JSON files into a CourseSource and answers lookups on it. The parsing
 * functions give up on bad input by throwing Refused; Reader catches it around one file or one
 * entry, notes it in Problems and lets the reading go on. Units, stories, story pages and
 * dictionary letters get their slot before their content is parsed, so positions stay right when
 * some content is refused. A source read with problems may therefore be partly filled, and the
 * caller has to look at the list before relying on it. Among the lookups, the find methods return
 * null when nothing matches, while word, page and unit throw.
 */
#include "CourseSource.h"

#include <array>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <vector>

#include "KindSource.h"
#include "SourceFields.h"
#include "exercises/PageKinds.h"

#include "course/ModuleTree.h"
#include "stage/JsonFields.h"

namespace content {

using Json = nlohmann::json;
using fields::array, fields::flag, fields::inQuotes, fields::member, fields::onlyKeys, fields::refuse, fields::text,
    fields::textMember, fields::texts;

namespace {

// Builds the table that tells read() which files a unit may have and which extra keys their pages
// may carry. The sourceOf overload is picked by the kind's row type through an empty type_identity
// tag, so no row has to exist.
std::vector<KindFile> makeKindFiles() {
    std::vector<KindFile> files;
    exercises::forEachKind([&](const auto& kind) {
        const KindSource source = sourceOf(std::type_identity<RowOf<decltype(kind)>>{});
        files.push_back({kind.name, std::string(kind.name) + ".json", source.fields});
    });
    return files;
}

// The keys every page may carry, whatever its kind.
constexpr std::array<std::string_view, 6> kPageKeys{"instruction", "words",   "numbered",
                                                    "questions",   "example", "pairs"};

// A string is a word or sentence; an object has "text", "picture" or both.
Item item(const Json& v, const std::string& where) {
    // The short form "cat" gives the same Item as {"text": "cat"}, with the picture left empty.
    if (v.is_string()) return {text(v, where), {}};
    onlyKeys(v, {"text", "picture"}, where);
    Item out;
    if (v.contains("text")) out.text = textMember(v, "text", where);
    if (v.contains("picture")) out.picture = textMember(v, "picture", where);
    // Tests the values once both keys have been read, so that {} is refused too. An empty Item can
    // then only mean that the key holding it was absent, as with a question's prompt.
    if (out.text.empty() && out.picture.empty()) refuse(where + " has neither text nor picture");
    return out;
}

// Only the prompt may be left out. The answer is parsed as a full Item like the choices; nothing
// here compares it with them.
Question question(const Json& v, const std::string& where) {
    onlyKeys(v, {"prompt", "choices", "answer"}, where);
    Question q;
    if (v.contains("prompt")) q.prompt = item(v["prompt"], where + " prompt");
    const Json& choices = array(member(v, "choices", where), where + " choices");
    // The number in the message comes from the choices already stored: with two in the list, the
    // next is "choice 3".
    for (const Json& c : choices)
        q.choices.push_back(item(c, where + " choice " + std::to_string(q.choices.size() + 1)));
    q.answer = item(member(v, "answer", where), where + " answer");
    return q;
}

// Opened as binary so that the parser gets the bytes as they are on disk. The refusal names no
// file, because Reader::file reports it under the file's path. An empty file is read as an empty
// string and refused later, by the parser.
std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) refuse("cannot be read");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The document of a file; a missing or malformed file is refused with the parser's words.
Json document(const std::filesystem::path& file) {
    const std::string bytes = readFile(file);
    try {
        return Json::parse(bytes);
    } catch (const Json::parse_error& e) {
        // Turned into a Refused so that the report has jsonErrorText's wording; left alone, the
        // parse error would reach the Json::exception handler in Reader::file with the library's
        // own text.
        refuse("not valid JSON: " + stage::jsonErrorText(e));
    }
}

// Contains failures at two levels: entry() loses one item, file() the rest of a document. Whatever
// a callback stored before it was refused stays stored. It keeps references to the root and the
// problem list, so both must outlive it.
class Reader {
public:
    Reader(const std::filesystem::path& root, Problems& problems) : root_(root), problems_(problems) {}

    // Runs `read` on the document of `relative`; reports and skips the file when it is refused.
    template <typename Read>
    void file(const std::string& relative, Read read, bool required = true) {
        const std::filesystem::path path = root_ / relative;
        // Only an optional file may be absent without a word; a required one goes on to readFile
        // and is reported as unreadable.
        if (!required && !std::filesystem::exists(path)) return;
        try {
            const Json doc = document(path);
            read(doc, relative);
        } catch (const Refused& e) {
            problems_.add(relative, e.what());
        } catch (const Json::exception& e) {
            // For errors of the JSON library itself, raised while the callback works on the
            // document. entry() does not catch these, so one thrown inside an entry ends the whole
            // file.
            problems_.add(relative, e.what());
        }
    }

    // Runs `read` for one entry; reports and skips it when it is refused.
    template <typename Read>
    void entry(const std::string& where, Read read) {
        try {
            read();
        } catch (const Refused& e) {
            problems_.add(where, e.what());
        }
    }

private:
    const std::filesystem::path& root_;
    Problems& problems_;
};

// Builds one page, or throws with nothing stored: the caller adds the page to its unit only once
// this has returned. Messages say just "the page", since the caller's entry() puts the file,
// section and class in front.
PageContent readPage(const KindFile& kind, const std::string& file, const std::string& section,
                     const std::string& className, const Json& v) {
    PageContent p;
    p.file = file;
    p.section = section;
    p.className = className;
    const std::string where = "the page";
    if (!v.is_object()) refuse("the page is not an object");
    // Keys are checked before any value is parsed, so that a misspelt optional key such as
    // "exmaple" is refused instead of being passed over as absent.
    for (const auto& [key, value] : v.items()) {
        bool known = false;
        for (std::string_view k : kPageKeys) known = known || k == key;
        for (std::string_view k : kind.fields) {
            if (k == key) {
                known = true;
                // A key of the page's kind is also kept as raw JSON, for code that knows the kind;
                // the common keys are kept only in their parsed form.
                p.fields[key] = value;
            }
        }
        if (!known) refuse("the page has an unknown key " + inQuotes(key));
    }
    // The instruction is the one key every page must have; the others are read only if present,
    // and which of them a kind needs is not decided here.
    p.instruction = textMember(v, "instruction", where);
    if (v.contains("words")) p.words = texts(v["words"], "words");
    if (v.contains("numbered")) p.numbered = flag(v["numbered"], "numbered");
    if (v.contains("questions"))
        for (const Json& q : array(v["questions"], "questions"))
            p.questions.push_back(question(q, "question " + std::to_string(p.questions.size() + 1)));
    if (v.contains("example")) p.example = question(v["example"], "the example");
    if (v.contains("pairs"))
        for (const Json& pr : array(v["pairs"], "pairs")) {
            const std::string at = "pair " + std::to_string(p.pairs.size() + 1);
            onlyKeys(pr, {"item", "target"}, at);
            p.pairs.push_back(
                {item(member(pr, "item", at), at + " item"), item(member(pr, "target", at), at + " target")});
        }
    // "categories" is not among the common keys, so it gets this far only for a kind that lists it
    // as its own. It is then held twice: raw in p.fields and parsed in p.categories.
    if (v.contains("categories"))
        for (const Json& c : array(v["categories"], "categories")) {
            const std::string at = "category " + std::to_string(p.categories.size() + 1);
            onlyKeys(c, {"name", "words"}, at);
            p.categories.push_back({textMember(c, "name", at), texts(member(c, "words", at), at + " words")});
        }
    return p;
}

}  // namespace

// Each line ends in a newline, the last one too; an empty list gives an empty string.
std::string Problems::text() const {
    std::string out;
    for (const std::string& line : list_) out += line + "\n";
    return out;
}

// Names an item for a message, with its text in quotes and its picture's name without. An item
// with both reads like: picture cat with "a cat".
std::string describe(const Item& item) {
    if (item.picture.empty()) return inQuotes(item.text);
    if (item.text.empty()) return "picture " + item.picture;
    return "picture " + item.picture + " with " + inQuotes(item.text);
}

std::string PageContent::where() const { return file + ", page " + section + "/" + className; }

// The table is built on the first call and not changed afterwards, so the returned span stays
// valid for later callers.
std::span<const KindFile> kindFiles() {
    static const std::vector<KindFile> files = makeKindFiles();
    return files;
}

// Pads to two digits: 7 gives "unit07" and 12 gives "unit12". Messages use this name as well as
// paths, so both point to the same folder.
std::string unitFolder(int unit) { return std::string(unit < 10 ? "unit0" : "unit") + std::to_string(unit); }

CourseSource CourseSource::read(const std::filesystem::path& root, Problems& problems) {
    CourseSource s;
    s.root_ = root;
    Reader reader(root, problems);

    reader.file("pictures.json", [&](const Json& doc, const std::string& file) {
        if (!doc.is_object()) refuse("is not an object of picture names");
        for (const auto& [name, v] : doc.items())
            reader.entry(file + ", picture " + inQuotes(name), [&] {
                // Filled apart and stored only at the end, so a refused picture leaves no entry;
                // pages that use its name are then reported by the course check as well.
                Picture p;
                if (v.is_string()) {
                    p.emoji = text(v, "the emoji");
                } else {
                    onlyKeys(v, {"emoji", "image"}, "the picture");
                    if (v.contains("emoji")) p.emoji = textMember(v, "emoji", "the picture");
                    if (v.contains("image")) p.image = textMember(v, "image", "the picture");
                    // The two sides are equal when both are empty or both are filled, so this one
                    // test refuses a picture with neither and a picture with both.
                    if (p.emoji.empty() == p.image.empty()) refuse("needs either an emoji or an image");
                }
                s.pictures_[name] = p;
            });
    });

    reader.file("instructions.json", [&](const Json& doc, const std::string&) {
        onlyKeys(doc, {"poster", "practice", "practiceNext", "review", "story"}, "the file");
        // The texts go in by position, so their order here must follow the members of
        // instructions_. All five are read before the assignment; if one is refused, none is
        // stored.
        s.instructions_ = {textMember(doc, "poster", "the file"), textMember(doc, "practice", "the file"),
                           textMember(doc, "practiceNext", "the file"), textMember(doc, "review", "the file"),
                           textMember(doc, "story", "the file")};
    });

    for (int u = 1; u <= course::kUnits; ++u) {
        // Added before its files are read, so that unit u stands at index u - 1 whatever happens
        // to them; CourseSource::unit counts on that. The reference is used only within this turn
        // of the loop, as the next emplace_back may move the units.
        UnitContent& unit = s.units_.emplace_back();
        unit.unit = u;
        unit.folder = unitFolder(u);
        reader.file(unit.folder + "/words.json", [&](const Json& doc, const std::string& file) {
            onlyKeys(doc, {"words", "poster", "practice"}, "the file");
            // A "words" key that is absent or no array is refused outside any entry(), which gives
            // up the whole file, poster and practice included. A single bad word costs only
            // itself.
            for (const Json& w : array(member(doc, "words", "the file"), "words")) {
                const std::string at = file + ", word " + std::to_string(unit.words.size() + 1);
                reader.entry(at, [&] {
                    onlyKeys(w, {"word", "picture", "sentence"}, "the word");
                    unit.words.push_back({textMember(w, "word", "the word"), textMember(w, "picture", "the word"),
                                          textMember(w, "sentence", "the word")});
                });
            }
            // The poster and the practice pages are separate entries, so that a mistake in one
            // does not hide those in the other.
            reader.entry(file + ", poster", [&] {
                const Json& poster = member(doc, "poster", "the file");
                onlyKeys(poster, {"buttons", "reading"}, "the poster");
                unit.poster.buttons = texts(member(poster, "buttons", "the poster"), "buttons");
                unit.poster.reading = textMember(poster, "reading", "the poster");
            });
            reader.entry(file + ", practice", [&] {
                for (const Json& pg : array(member(doc, "practice", "the file"), "practice"))
                    unit.practice.push_back(texts(pg, "page " + std::to_string(unit.practice.size() + 1)));
            });
        });
        // These files are optional, as the false at the end of the call says: a unit need not have
        // pages of every kind.
        for (const KindFile& kind : kindFiles()) {
            reader.file(
                unit.folder + "/" + kind.file,
                [&](const Json& doc, const std::string& file) {
                    if (!doc.is_object()) refuse("is not an object of sections");
                    for (const auto& [section, pages] : doc.items()) {
                        bool known = false;
                        for (std::string_view k : course::kExerciseSections) known = known || k == section;
                        if (!known) {
                            // Added to the list directly instead of refused, since a refusal would
                            // end the file and leave its other sections unread.
                            problems.add(file, "unknown section " + inQuotes(section));
                            continue;
                        }
                        if (!pages.is_object()) {
                            problems.add(file, "section " + inQuotes(section) + " is not an object of pages");
                            continue;
                        }
                        for (const auto& [className, v] : pages.items())
                            reader.entry(file + ", page " + section + "/" + className, [&] {
                                // Pages are grouped by kind, in the order items() gives them. For
                                // this JSON type that is the order of the section and class names,
                                // not the order in the file.
                                unit.pages[std::string(kind.kind)].push_back(
                                    readPage(kind, file, section, className, v));
                            });
                    }
                },
                false);
        }
        // A file in the folder that no kind reads would be edited in vain.
        std::error_code ec;
        // With ec given, a folder that cannot be opened yields an empty range instead of an
        // exception; its words.json has been reported by then. Subfolders are listed too, and
        // count as unknown like any stray file.
        for (const auto& e : std::filesystem::directory_iterator(root / unit.folder, ec)) {
            const std::string name = e.path().filename().string();
            bool known = name == "words.json";
            for (const KindFile& kind : kindFiles()) known = known || name == kind.file;
            if (!known)
                problems.add(unit.folder + "/" + name, "is not a file of the course (words.json or a page kind's)");
        }
    }

    for (int n = 1; n <= course::kStories; ++n) {
        Story& story = s.stories_.emplace_back();
        // Set before reading, so that the later checks can name the story even when its file was
        // refused.
        story.file = "stories/story" + std::to_string(n) + ".json";
        reader.file(story.file, [&](const Json& doc, const std::string& file) {
            onlyKeys(doc, {"title", "pages"}, "the file");
            story.title = textMember(doc, "title", "the file");
            for (const Json& pg : array(member(doc, "pages", "the file"), "pages")) {
                // The page takes its place before it is parsed: if page 3 is refused, the next is
                // still page 4 and the count of pages stays true.
                StoryPage& page = story.pages.emplace_back();
                reader.entry(file + ", page " + std::to_string(story.pages.size()), [&] {
                    onlyKeys(pg, {"text", "night", "sky", "ground", "asleep"}, "the page");
                    // The text is required. The other keys may be absent, and their members then
                    // stay as constructed.
                    page.text = textMember(pg, "text", "the page");
                    if (pg.contains("night")) page.night = flag(pg["night"], "night");
                    if (pg.contains("sky")) page.sky = texts(pg["sky"], "sky");
                    if (pg.contains("ground")) page.ground = texts(pg["ground"], "ground");
                    if (pg.contains("asleep")) page.asleep = texts(pg["asleep"], "asleep");
                });
            }
        });
    }

    reader.file("dictionary.json", [&](const Json& doc, const std::string& file) {
        for (const Json& l : array(doc, "the file")) {
            // A refused letter keeps its place for the same reason: the course check compares each
            // letter with its position, and a gap would make all that follow look misplaced.
            DictionaryLetter& letter = s.dictionary_.emplace_back();
            reader.entry(file + ", letter " + std::to_string(s.dictionary_.size()), [&] {
                onlyKeys(l, {"letter", "words"}, "the letter");
                letter.letter = textMember(l, "letter", "the letter");
                // The words have no entry() of their own, so a bad one ends its letter; the words
                // before it are kept.
                for (const Json& w : array(member(l, "words", "the letter"), "words")) {
                    onlyKeys(w, {"word", "picture"}, "the word");
                    letter.entries.push_back({textMember(w, "word", "the word"), textMember(w, "picture", "the word")});
                }
            });
        }
    });
    return s;
}

// Units are counted from 1, so 0 is refused as well as a number past the end, and the index is one
// less.
const UnitContent& CourseSource::unit(int unit) const {
    if (unit < 1 || unit > static_cast<int>(units_.size())) throw std::out_of_range("no unit " + std::to_string(unit));
    return units_[static_cast<std::size_t>(unit - 1)];
}

// The match is exact, with case and spaces counting, and the first of two equal words wins.
const Word* CourseSource::findWord(int unit, std::string_view word) const {
    for (const Word& w : words(unit))
        if (w.word == word) return &w;
    return nullptr;
}

// For callers that cannot go on without the word; the exception names the file to look in. Use
// findWord where its absence is an ordinary answer.
const Word& CourseSource::word(int unit, std::string_view word) const {
    const Word* w = findWord(unit, word);
    if (!w) throw std::out_of_range(unitFolder(unit) + "/words.json has no word " + inQuotes(word));
    return *w;
}

// Looks through the pages of all kinds, so the caller need not know the kind; section and class
// name together pick the page out. Null means that the unit has no such page, while a unit out of
// range still throws. The pointer leads into the source itself and must not outlive it.
const PageContent* CourseSource::findPage(int unit, std::string_view section, std::string_view className) const {
    for (const auto& [kind, pages] : this->unit(unit).pages)
        for (const PageContent& p : pages)
            if (p.section == section && p.className == className) return &p;
    return nullptr;
}

const PageContent& CourseSource::page(int unit, std::string_view section, std::string_view className) const {
    const PageContent* p = findPage(unit, section, className);
    if (!p)
        throw std::out_of_range(unitFolder(unit) + " has no page " + std::string(section) + "/" +
                                std::string(className));
    return *p;
}

// Null also for a picture whose entry was refused in reading. Otherwise the pointer leads to the
// source's own entry.
const Picture* CourseSource::findPicture(std::string_view name) const {
    const auto it = pictures_.find(name);
    return it == pictures_.end() ? nullptr : &it->second;
}

}  // namespace content
