// The checks of the multi-select, typing and word-search pages' content: a table of small faults,
// each made in a copy of the real content, refused with the file, the page and what is wrong.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "CourseCheck.h"
#include "support/Harness.h"

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

// A row names its section and page as data, so its change is handed the page alone and cannot
// touch the rest of the file.
struct Fault {
    const char* name;
    const char* file;
    const char* section;
    const char* page;
    std::function<void(Json& page)> make;
    // Parts of a single message, in any order: the test looks for them all in the one problem it
    // allows.
    std::vector<std::string> said;
};

// Lets GoogleTest print the row's name with a failure in place of the bytes of the struct.
void PrintTo(const Fault& f, std::ostream* os) { *os << f.name; }

// Each change must break one rule only, as the test accepts exactly one problem. Chips and fields
// are named from 0, so chips[2] is "ch2" and fields[1] is "inPut1"; words, clues and pairs are
// counted from 1, so words[3] is "word 4" and clues[1] is "clue 2".
const std::vector<Fault> kFaults = {
    {"ChipMarkedAgainstTheKey",
     "unit05/select.json",
     "activities",
     "exe_a1_9",
     [](Json& p) { p["chips"][0]["right"] = true; },
     {"unit05/select.json, page activities/exe_a1_9", "chip ch0 \"cloud\" is marked right, the page's key says wrong"}},
    {"ChipMissing",
     "unit05/select.json",
     "activities",
     "exe_a1_9",
     [](Json& p) { p["chips"].erase(7); },
     {"activities/exe_a1_9", "has 7 chips, the page places 8"}},
    {"ChipTwice",
     "unit05/select.json",
     "activities",
     "exe_a1_9",
     [](Json& p) { p["chips"][2] = p["chips"][1]; },
     {"chip ch2 \"bed\" is on the page twice"}},
    {"RightChipNoSentenceSays",
     "unit01/select.json",
     "activities",
     "exe_a1_9",
     [](Json& p) { p["words"][0] = "Our ball is new."; },
     {"unit01/select.json", "chip ch1 \"team\" is right but is not said by a word-sound button"}},
    {"WrongChipASentenceSays",
     "unit09/select.json",
     "activities",
     "exe_a2_21",
     [](Json& p) { p["words"][4] = "Here he is, at the zoo!"; },
     {"chip ch0 \"zoo\" is wrong but is said by a word-sound button"}},
    {"PairWithoutItsWord",
     "unit02/select.json",
     "review",
     "exe_a_10",
     [](Json& p) { p["words"][3] = "bun"; },
     {"review/exe_a_10", "word 4 must say \"sun\", the right word of chips ch4 and ch5"}},
    {"UnknownChipPicture",
     "unit05/select.json",
     "activities",
     "exe_a1_9",
     [](Json& p) { p["chips"][1]["picture"] = "no such picture"; },
     {"chip ch1 \"bed\": unknown picture \"no such picture\""}},
    {"ChipWithoutRight",
     "unit05/select.json",
     "activities",
     "exe_a1_9",
     [](Json& p) { p["chips"][3].erase("right"); },
     {"chip ch3 needs \"right\": true or false"}},
    {"FieldsMissing",
     "unit08/typing.json",
     "review",
     "exe_c_17",
     [](Json& p) { p["fields"].erase(2); },
     {"unit08/typing.json, page review/exe_c_17", "has 2 fields, the page has 3"}},
    {"FieldWithoutAGap",
     "unit08/typing.json",
     "review",
     "exe_c_17",
     [](Json& p) { p["fields"][1]["text"] = "rabbit"; },
     {"field inPut1 \"rabbit\" needs exactly one _ where the field stands"}},
    {"ButtonSaysAnotherWord",
     "unit07/typing.json",
     "review",
     "exe_a1_16",
     [](Json& p) { p["words"][2] = "floor"; },
     {"field inPut1 \"_oor\" with its answer \"d\" reads \"door\", but its word-sound button says \"floor\""}},
    {"ClueNotInTheGrid",
     "unit05/wordsearch.json",
     "workbook",
     "Symbol1copy9_41",
     [](Json& p) { p["clues"][1]["text"] = "kitchens"; },
     {"unit05/wordsearch.json, page workbook/Symbol1copy9_41", "clue 2 \"kitchens\" is not the word the grid hides"}},
    {"CluesMissing",
     "unit05/wordsearch.json",
     "workbook",
     "Symbol1copy9_41",
     [](Json& p) { p["clues"].erase(5); },
     {"has 5 clues, the grid hides 6 words"}},
    // The form of a kind's own keys.
    {"ChipsNotAList",
     "unit05/select.json",
     "activities",
     "exe_a1_9",
     [](Json& p) { p["chips"] = "cloud"; },
     {"unit05/select.json, page activities/exe_a1_9", "\"chips\" is not a list"}},
    {"ChipWithAnUnknownKey",
     "unit05/select.json",
     "activities",
     "exe_a1_9",
     [](Json& p) { p["chips"][2]["colour"] = "red"; },
     {"chip ch2 has an unknown key \"colour\""}},
    {"FieldTextBlank",
     "unit08/typing.json",
     "review",
     "exe_c_17",
     [](Json& p) { p["fields"][0]["text"] = " "; },
     {"field inPut0 text is not a text"}},
    {"ClueWithoutText",
     "unit05/wordsearch.json",
     "workbook",
     "Symbol1copy9_41",
     [](Json& p) { p["clues"][3].erase("text"); },
     {"clue 4 has no \"text\""}},
    // The pictures of the keys every page may carry are checked on these kinds' pages too.
    {"UnknownPictureOfAPair",
     "unit05/select.json",
     "activities",
     "exe_a1_9",
     [](Json& p) {
         // Json::array makes the outer braces a list whatever they hold. The braces inside become
         // objects, because their entries are pairs that begin with a string: one pair, whose
         // target is an object with a picture.
         p["pairs"] = Json::array({{{"item", "cloud"}, {"target", {{"picture", "no-such-picture"}}}}});
     },
     {"unit05/select.json, page activities/exe_a1_9, pair 1", "unknown picture \"no-such-picture\""}},
};

class KindCheck : public testing::TestWithParam<Fault> {};

// Makes the row's change in its own copy of the content, then runs the reader and the checks on
// that copy as a whole, so a side effect on another file's checks would show too.
TEST_P(KindCheck, IsRefusedNamingTheFilePageAndFault) {
    const Fault& f = GetParam();
    support::TempAppDir dir;
    const fs::path root = dir.path() / "course";
    // Creates the "course" folder, which does not exist yet, and fills it with all units.
    fs::copy(COURSE_CONTENT_DIR, root, fs::copy_options::recursive);
    Json doc = Json::parse(std::ifstream(root / f.file));
    // A section or page that does not exist would be created empty by the subscripts, so a row's
    // names must match the real content exactly.
    f.make(doc[f.section][f.page]);
    // The temporary stream closes at the end of this statement; a named one still open could hold
    // back bytes from the read below.
    std::ofstream(root / f.file) << doc.dump(2);

    content::Problems problems;
    // Takes the same list as the check after it, so a problem found while reading counts towards
    // the one allowed.
    const content::CourseSource source = content::CourseSource::read(root, problems);
    content::checkCourse(source, problems);
    // Exactly one problem: a second would mean that the change broke another rule or that a check
    // reports the same fault twice. It must be an ASSERT, as the loop takes the first entry of the
    // list.
    ASSERT_EQ(problems.list().size(), 1u) << problems.text();
    for (const std::string& part : f.said)
        EXPECT_NE(problems.list()[0].find(part), std::string::npos) << problems.text();
}

INSTANTIATE_TEST_SUITE_P(Faults, KindCheck, testing::ValuesIn(kFaults),
                         [](const auto& tested) { return std::string(tested.param.name); });

// The row test's suite carries the prefix "Faults/", so this plain test can share the name
// KindCheck with it.
TEST(KindCheck, APageNoRowNamesIsRefused) {
    support::TempAppDir dir;
    const fs::path root = dir.path() / "course";
    fs::copy(COURSE_CONTENT_DIR, root, fs::copy_options::recursive);
    Json doc = Json::parse(std::ifstream(root / "unit05/select.json"));
    // The page is copied before the original is erased in the next statement; the other way round
    // there would be nothing left to copy.
    doc["review"]["exe_z_99"] = doc["activities"]["exe_a1_9"];
    doc["activities"].erase("exe_a1_9");
    std::ofstream(root / "unit05/select.json") << doc.dump(2);

    content::Problems problems;
    const content::CourseSource source = content::CourseSource::read(root, problems);
    content::checkCourse(source, problems);
    // One move brings two problems, the page missing from its place and the unknown one in the
    // review section, so the whole text is searched here and no count is asked for.
    const std::string text = problems.text();
    EXPECT_NE(text.find("unit05/select.json: page activities/exe_a1_9 is missing"), std::string::npos) << text;
    EXPECT_NE(text.find("page review/exe_z_99: no multi-select page of this name stands in unit 5's review module"),
              std::string::npos)
        << text;
}

}  // namespace
