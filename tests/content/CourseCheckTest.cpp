// The content builder's checks of the course source: the real content passes; a table of small
// faults, each made in a copy of the real content, is refused with a message that names the
// file, the page and what is wrong; and a refused build writes no module at all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "CourseCheck.h"
#include "support/Harness.h"

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

// Reading and checking report into the same list, so a file that cannot be parsed and a page with
// a wrong count both end up in the returned text. An empty string means that neither step found
// anything.
std::string problemsOf(const fs::path& root) {
    content::Problems problems;
    const content::CourseSource source = content::CourseSource::read(root, problems);
    content::checkCourse(source, problems);
    return problems.text();
}

// A copy of the real content in a folder of its own.
class CourseCopy {
public:
    // The temporary folder is already built when this body runs, although its member is declared
    // last. "course" does not exist in it yet; the recursive copy creates it, so root() is valid
    // from here on.
    CourseCopy() { fs::copy(COURSE_CONTENT_DIR, root(), fs::copy_options::recursive); }
    fs::path root() const { return dir_.path() / "course"; }

    // Throws if the file is missing or is not valid JSON, which ends the test there and is not
    // taken for a fault the checks found.
    Json read(const std::string& file) const { return Json::parse(std::ifstream(root() / file)); }
    // Replaces the whole file, or creates it in a folder that exists. The stream is a temporary
    // and closes at the end of the statement, so the bytes are on disk before the checks read
    // them.
    void write(const std::string& file, const std::string& bytes) const { std::ofstream(root() / file) << bytes; }
    // Parses, changes and writes back the whole document. Json keeps the keys of an object sorted,
    // so the rewritten file may differ from the source in key order and spacing as well as in the
    // change.
    void edit(const std::string& file, const std::function<void(Json&)>& change) const {
        Json doc = read(file);
        change(doc);
        write(file, doc.dump(2));
    }

private:
    support::TempAppDir dir_;
};

// The ground the fault rows stand on: they only ask that problems turn up in a spoiled copy, so a
// problem already in the real content could make a row pass for the wrong reason.
TEST(CourseCheck, TheRealContentPasses) { EXPECT_EQ(problemsOf(COURSE_CONTENT_DIR), ""); }

// One row of the table: a fault, the file it is made in, and what the builder has to say about it.
struct Fault {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // what GoogleTest accepts there, such as letters and digits.
    const char* name;
    const char* file;
    // Is handed the row's own file, so that a row names its path once for the change.
    std::function<void(const CourseCopy&, const char* file)> make;
    std::vector<std::string> said;  // what the message holds: the file, the page, what is wrong
};

// GoogleTest finds this by the type of its argument and prints the row's name with a failure;
// without it the row would show as raw bytes.
void PrintTo(const Fault& f, std::ostream* os) { *os << f.name; }

// Changes one page of a unit's choice file.
std::function<void(const CourseCopy&, const char*)> onPage(const char* section, const char* page,
                                                           std::function<void(Json&)> change) {
    // Copies the two pointers and the change, because the returned function runs long after onPage
    // has returned. The pointers stay valid as the rows pass string literals.
    return [=](const CourseCopy& copy, const char* file) {
        // The subscripts create a section or page that does not exist, so a misspelt name in a row
        // would change a new, empty page and leave the real one alone.
        copy.edit(file, [&](Json& doc) { change(doc[section][page]); });
    };
}

// Each row leans on what the real content holds, so editing that content can mean editing a row.
// Indices in the changes count from 0 and the messages from 1: questions[2] is "question 3". In
// MissingQuestion, erasing index 5 takes the last of six questions, hence "has 5 questions, the
// page asks 6".
const std::vector<Fault> kFaults = {
    {"RightChoiceAtTheWrongPlace",
     "unit03/choice.json",
     onPage("activities", "exe_a1_9",
            [](Json& p) { std::swap(p["questions"][0]["choices"][0], p["questions"][0]["choices"][1]); }),
     {"unit03/choice.json", "activities/exe_a1_9", "question 1", "the right choice \"apple\" is choice 2",
      "key says choice 1"}},
    {"MissingQuestion",
     "unit03/choice.json",
     onPage("activities", "exe_a1_9", [](Json& p) { p["questions"].erase(5); }),
     {"unit03/choice.json", "activities/exe_a1_9", "has 5 questions, the page asks 6"}},
    {"ExtraChoice",
     "unit10/choice.json",
     onPage("review", "exe_a_10", [](Json& p) { p["questions"][1]["choices"].push_back("kite"); }),
     {"unit10/choice.json", "review/exe_a_10", "question 2", "has 3 choices, the page places 2"}},
    {"DuplicateChoice",
     "unit07/choice.json",
     onPage("review", "exe_a_10", [](Json& p) { p["questions"][0]["choices"][2] = p["questions"][0]["choices"][1]; }),
     {"unit07/choice.json", "review/exe_a_10", "question 1", "choices 2 and 3 are the same"}},
    {"AnswerNotAChoice",
     "unit01/choice.json",
     onPage("workbook", "exe_b_15", [](Json& p) { p["questions"][2]["answer"] = "shoes"; }),
     {"unit01/choice.json", "workbook/exe_b_15", "question 3", "the answer \"shoes\" is not one of its choices"}},
    {"UnknownPicture",
     "unit05/choice.json",
     onPage("workbook", "exe_e_36",
            [](Json& p) {
                // The double braces make an object with the key "picture", which takes the place
                // of the first choice; single braces would make a list of two strings.
                p["questions"][0]["choices"][0] = {{"picture", "sofaa"}};
            }),
     {"unit05/choice.json", "workbook/exe_e_36", "question 1", "unknown picture \"sofaa\""}},
    {"WordButtonsMissing",
     "unit08/choice.json",
     onPage("activities", "exe_a2_21", [](Json& p) { p.erase("words"); }),
     {"unit08/choice.json", "activities/exe_a2_21", "has 0 words for its sound buttons, the page places 3"}},
    {"ExampleMissing",
     "unit10/choice.json",
     onPage("activities", "exe_a1copy_20", [](Json& p) { p.erase("example"); }),
     {"unit10/choice.json", "activities/exe_a1copy_20", "needs an example"}},
    {"UnknownKey",
     "unit02/choice.json",
     onPage("review", "exe_d_18", [](Json& p) { p["instructions"] = "typo"; }),
     {"unit02/choice.json", "review/exe_d_18", "unknown key \"instructions\""}},
    {"PageMissing",
     "unit02/choice.json",
     [](const CourseCopy& copy, const char* file) { copy.edit(file, [](Json& d) { d["review"].erase("exe_d_18"); }); },
     {"unit02/choice.json", "review/exe_d_18", "is missing"}},
    {"PageNoModuleHas",
     "unit02/choice.json",
     [](const CourseCopy& copy, const char* file) {
         // The new page is an exact copy of one that passes, so its name is the only thing wrong
         // with it.
         copy.edit(file, [](Json& d) { d["review"]["exe_x_99"] = d["review"]["exe_d_18"]; });
     },
     {"unit02/choice.json", "review/exe_x_99", "no single-choice page of this name"}},
    {"NotValidJson",
     "unit04/choice.json",
     [](const CourseCopy& copy, const char* file) { copy.write(file, "{\"activities\": {\"exe_a1_9\": {,}}"); },
     {"unit04/choice.json", "not valid JSON", "line 1"}},
    {"PosterButtonsOfOneRecordingDiffer",
     "unit07/words.json",
     [](const CourseCopy& copy, const char* file) {
         // Index 6 is button 7. Only that one of the two buttons sharing a recording gets a new
         // word, so buttons 1 and 7 now disagree.
         copy.edit(file, [](Json& d) { d["poster"]["buttons"][6] = "pen"; });
     },
     {"unit07/words.json", "poster", "buttons 1 and 7 play the same recording"}},
    {"PracticeWordNotInTheUnit",
     "unit06/words.json",
     [](const CourseCopy& copy, const char* file) { copy.edit(file, [](Json& d) { d["practice"][1][0] = "rocket"; }); },
     {"unit06/words.json", "practice page 2", "\"rocket\" is not a word of the unit"}},
    {"DictionaryOutOfOrder",
     "dictionary.json",
     [](const CourseCopy& copy, const char* file) { copy.edit(file, [](Json& d) { std::swap(d[1], d[2]); }); },
     {"dictionary.json", "letter \"C\"", "where \"B\" belongs"}},
    {"DictionaryWordOfAnotherLetter",
     "dictionary.json",
     [](const CourseCopy& copy, const char* file) {
         // Index 23 is the letter X, counting from A at 0. "fox" ends with the letter but does not
         // begin with it, so a check that merely looked for an x in the word would miss this.
         copy.edit(file, [](Json& d) { d[23]["words"].push_back({{"word", "fox"}, {"picture", "fox"}}); });
     },
     {"dictionary.json", "letter \"X\"", "the word \"fox\" does not begin with \"X\""}},
    {"StoryPictureUnknown",
     "stories/story2.json",
     [](const CourseCopy& copy, const char* file) {
         // Index 3 is the page the message calls page 4.
         copy.edit(file, [](Json& d) { d["pages"][3]["ground"][0] = "kat"; });
     },
     {"stories/story2.json", "page 4", "unknown picture \"kat\""}},
    {"SleeperNotOnThePage",
     "stories/story5.json",
     [](const CourseCopy& copy, const char* file) {
         // The braces make a list of one name. The ground of the page is left as it is, so the
         // sleeper has no picture there to match.
         copy.edit(file, [](Json& d) { d["pages"][3]["asleep"] = {"teacher"}; });
     },
     {"stories/story5.json", "page 4", "the sleeper \"teacher\" is not among the pictures on its ground"}},
    {"DragPairMissing",
     "unit04/drag.json",
     onPage("workbook", "exe_j_32", [](Json& p) { p["pairs"].erase(11); }),
     {"unit04/drag.json", "workbook/exe_j_32", "has 11 pairs, the page places 12 items"}},
    {"DragTargetsOfTwoKinds",
     "unit03/drag.json",
     onPage("review", "exe_c_22",
            [](Json& p) {
                // Only the third pair is changed. The others keep their sentence endings, so the
                // page ends up with targets of both kinds.
                p["pairs"][2]["target"] = Json{{"picture", "apple"}};
            }),
     {"unit03/drag.json", "review/exe_c_22", "pair 3", "all pictures or all sentence endings"}},
    {"DragPictureUnknown",
     "unit02/drag.json",
     onPage("activities", "exe_b_26", [](Json& p) { p["pairs"][1]["target"]["picture"] = "surfboard"; }),
     {"unit02/drag.json", "activities/exe_b_26", "pair 2", "unknown picture \"surfboard\""}},
    {"SortingCategoryOneWordShort",
     "unit10/drag.json",
     onPage("review", "exe_dcopy4_16", [](Json& p) { p["categories"][1]["words"].erase(5); }),
     {"unit10/drag.json", "review/exe_dcopy4_16", "category \"Outside\" has 5 words", "puts 6 items in it"}},
    {"DragPageNoModuleHas",
     "unit08/drag.json",
     [](const CourseCopy& copy, const char* file) {
         // The file is written whole, not edited, so this row does not depend on the unit having a
         // drag file already. The page itself is well formed; what is refused is that it stands
         // where the unit has no such page.
         copy.write(
             file,
             R"({"review": {"exe_a_10": {"instruction": "Drag.", "pairs": [{"item": "cow", "target": "moo"}]}}})");
     },
     {"unit08/drag.json", "review/exe_a_10", "no drag-and-drop page of this name stands in unit 8"}},
    {"MatchPairMissing",
     "unit06/match.json",
     onPage("review", "exe_dcopy_17", [](Json& p) { p["pairs"].erase(9); }),
     {"unit06/match.json", "review/exe_dcopy_17", "has 9 pairs, the page places 10 items"}},
    {"MatchTwoPartnersAlike",
     "unit09/match.json",
     onPage("review", "exe_d_47", [](Json& p) { p["pairs"][3]["target"] = p["pairs"][1]["target"]; }),
     {"unit09/match.json", "review/exe_d_47", "pair 4", "its target is pair 2's"}},
    {"MatchWordButtonShort",
     "unit07/match.json",
     onPage("workbook", "exe_phonics_ccopy2_37", [](Json& p) { p["words"].erase(8); }),
     {"unit07/match.json", "workbook/exe_phonics_ccopy2_37", "has 8 words for its sound buttons, the page places 9"}},
    {"MatchWordsOnAPageWithoutButtons",
     "unit10/match.json",
     onPage("workbook", "exe_phonics_ccopy_58", [](Json& p) { p["words"] = {"bee"}; }),
     {"unit10/match.json", "workbook/exe_phonics_ccopy_58", "has 1 word for its sound buttons, the page places 0"}},
    {"MatchPictureUnknown",
     "unit05/match.json",
     onPage("workbook", "exe_ecopy2_37", [](Json& p) { p["pairs"][0]["target"]["picture"] = "settee"; }),
     {"unit05/match.json", "workbook/exe_ecopy2_37", "pair 1 target", "unknown picture \"settee\""}},
    {"MatchPageMissing",
     "unit03/match.json",
     [](const CourseCopy& copy, const char* file) {
         // With the entry gone, the file itself holds no trace of the page, so the check has to
         // know from elsewhere which pages the unit needs.
         copy.edit(file, [](Json& d) { d["workbook"].erase("exe_a2_9"); });
     },
     {"unit03/match.json", "workbook/exe_a2_9", "is missing"}},
    {"OnePictureForTwoWords",
     "unit01/match.json",
     onPage("workbook", "exe_e_18", [](Json& p) { p["pairs"][0]["item"] = "hoop"; }),
     {"unit01", "stands for \"ball\" (unit01/words.json) and for \"hoop\"", "workbook/exe_e_18"}},
    {"WordButtonThePageDoesNotShow",
     "unit10/match.json",
     onPage("workbook", "exe_phonics_ccopy2_62",
            [](Json& p) { p["instruction"] = "Listen to the words. Match the pictures to the words."; }),
     {"unit10/match.json", "workbook/exe_phonics_ccopy2_62",
      "word button 4 says \"paint\", which the page does not show"}},
    {"ListeningAnswerPrintedOnAButton",
     "unit09/choice.json",
     onPage("review", "exe_dcopy2_52", [](Json& p) { p.erase("numbered"); }),
     {"unit09/choice.json", "review/exe_dcopy2_52",
      "word button 1 shows \"The cat is in the box.\", the answer of question 1", "\"numbered\": true"}},
    {"NumberedNotTrueOrFalse",
     "unit09/choice.json",
     onPage("review", "exe_dcopy2_52", [](Json& p) { p["numbered"] = "yes"; }),
     {"unit09/choice.json", "review/exe_dcopy2_52", "numbered is not true or false"}},
    {"ListeningChipPrintedOnAButton",
     "unit02/select.json",
     onPage("activities", "exe_a2_22", [](Json& p) { p.erase("numbered"); }),
     {"unit02/select.json", "activities/exe_a2_22", "with the right chip \"beach\""}},
};

class ContentFault : public testing::TestWithParam<Fault> {};

// Each row works on a fresh copy, so no fault can carry over into the next row and the rows may
// run in any order.
TEST_P(ContentFault, IsRefusedNamingTheFilePageAndFault) {
    CourseCopy copy;
    GetParam().make(copy, GetParam().file);
    const std::string problems = problemsOf(copy.root());
    // Stops here when nothing was reported; otherwise each expected part would fail in turn
    // against an empty text.
    ASSERT_NE(problems, "") << "the fault was not found";
    // The parts may stand in any order and in different messages, and further problems are
    // allowed, since one change can break more than one rule.
    for (const std::string& part : GetParam().said)
        EXPECT_NE(problems.find(part), std::string::npos) << part << " not in:\n" << problems;
}

INSTANTIATE_TEST_SUITE_P(SmallFaults, ContentFault, testing::ValuesIn(kFaults),
                         [](const auto& tested) { return std::string(tested.param.name); });

// The builder checks everything before it writes anything: a refused source leaves an empty
// application folder behind, and the builder says why and fails.
TEST(ContentBuilder, RefusesBadContentWritingNothing) {
    CourseCopy copy;
    // Erasing the first of six questions leaves five, the number the message below must give.
    copy.edit("unit03/choice.json", [](Json& d) { d["activities"]["exe_a1_9"]["questions"].erase(0); });
    support::TempAppDir app;
    // The log lies beside the application folder, not in it, because the folder must still be
    // empty at the end. Its name comes from that folder, so it is as unique as the folder is.
    const fs::path log = app.path() / ".." / (app.path().filename().string() + ".log");
    // The command goes through a shell: the single quotes keep a path with spaces in one piece,
    // and only standard error goes to the log.
    const std::string command = std::string("'") + CONTENT_BUILDER + "' '" + app.path().string() + "' '" +
                                copy.root().string() + "' 2>'" + log.string() + "'";
    // A status other than zero also comes back when the builder cannot be started at all, so the
    // message is checked as well.
    EXPECT_NE(std::system(command.c_str()), 0);
    std::ifstream in(log);
    // The parentheses around the first iterator are needed: without them the line would declare a
    // function, not a string.
    const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Removed by hand, as it lies outside the temporary folder, and before the expectations, whose
    // text is already in memory.
    fs::remove(log);
    EXPECT_NE(said.find("unit03/choice.json, page activities/exe_a1_9: has 5 questions"), std::string::npos) << said;
    // Asks for a folder that exists and has no entries; if the builder had deleted it, is_empty
    // would throw.
    EXPECT_TRUE(fs::is_empty(app.path())) << "a refused build wrote files";
}

}  // namespace
