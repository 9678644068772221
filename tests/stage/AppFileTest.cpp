// The one opening path for the application folder's files: regular files beneath the folder open,
// everything else is refused with its reason, and nothing blocks (a named pipe with no writer).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "stage/AppFile.h"
#include "support/Harness.h"

namespace {

namespace fs = std::filesystem;
using stage::FileProblem;

// One row of the table. The outcome is picked by `problem`: when it is none the file has to open
// with the known bytes, and `reason` is not compared; otherwise both the problem and the exact
// wording of the reason must match.
struct OpenCase {
    const char* name;
    std::string path;  // relative to the application folder
    std::function<void(const fs::path& app, const fs::path& outside)> make;
    std::optional<FileProblem> problem;  // none: the file opens
    std::string reason;
};

class AppFileTest : public testing::TestWithParam<OpenCase> {};

// Each case gets its own temporary folder, so links and pipes made by one case cannot be met by
// another.
TEST_P(AppFileTest, OpensOnlyRegularFilesInsideTheFolder) {
    // The application folder sits inside the temporary folder, next to a file that only a path or
    // a link leaving the folder could reach.
    support::TempAppDir outer;
    outer.write("secret.json", "outside");
    // Writing this file also brings the app/sounds folder into being, which the cases need before
    // they can put links or a pipe in it. Its text is six bytes long, the size expected below,
    // while the file outside holds seven.
    outer.write("app/sounds/word0.mp3", "inside");
    const fs::path app = outer.path() / "app";
    // The extra files are made after both text files exist and before the opening is tried.
    GetParam().make(app, outer.path() / "secret.json");

    const auto result = stage::openAppFile(app, GetParam().path);
    if (!GetParam().problem) {
        ASSERT_TRUE(result.file) << result.reason;
        // The name is the path that was asked for, not the one a link leads to: for the link
        // inside the folder it is sounds/link.mp3, although the bytes come from word0.mp3.
        EXPECT_EQ(result.file->name, GetParam().path);
        EXPECT_EQ(result.file->size, 6u);
        std::string bytes(6, '\0');
        EXPECT_EQ(result.file->readAt(bytes.data(), 6, 0), 6u);
        EXPECT_EQ(bytes, "inside");
        return;
    }
    EXPECT_FALSE(result.file);
    EXPECT_EQ(result.problem, *GetParam().problem);
    EXPECT_EQ(result.reason, GetParam().reason);
}

// For the cases that need nothing beyond the two files written by the test itself.
void none(const fs::path&, const fs::path&) {}

INSTANTIATE_TEST_SUITE_P(
    Files, AppFileTest,
    testing::Values(OpenCase{"RegularFile", "sounds/word0.mp3", none, std::nullopt, ""},
                    OpenCase{"LinkInsideTheFolder", "sounds/link.mp3",
                             [](const fs::path& app, const fs::path&) {
                                 // A relative link target counts from the folder that holds the
                                 // link, so this one leads to sounds/word0.mp3.
                                 fs::create_symlink("word0.mp3", app / "sounds/link.mp3");
                             },
                             std::nullopt, ""},
                    OpenCase{"Missing", "sounds/none.mp3", none, FileProblem::Missing, "is missing"},
                    OpenCase{"MissingFolder", "nowhere/none.mp3", none, FileProblem::Missing, "is missing"},
                    OpenCase{"Folder", "sounds", none, FileProblem::Refused, "is a folder, not a regular file"},
                    OpenCase{"NamedPipe", "sounds/pipe.mp3",
                             [](const fs::path& app, const fs::path&) {
                                 // A plain blocking open for reading would wait here until
                                 // something opened the pipe for writing, and the test would hang
                                 // instead of failing.
                                 ASSERT_EQ(::mkfifo((app / "sounds/pipe.mp3").c_str(), 0600), 0);
                             },
                             FileProblem::Refused, "is a named pipe, not a regular file"},
                    OpenCase{"LinkLeavingTheFolder", "sounds/secret.mp3",
                             [](const fs::path& app, const fs::path& outside) {
                                 fs::create_symlink(outside, app / "sounds/secret.mp3");
                             },
                             FileProblem::Refused, "is a link that leads outside the application folder"},
                    OpenCase{"RelativeLinkLeavingTheFolder", "sounds/up.mp3",
                             [](const fs::path& app, const fs::path&) {
                                 // Counted from app/sounds, the first step up is app and the
                                 // second is the temporary folder, where secret.json lies.
                                 fs::create_symlink("../../secret.json", app / "sounds/up.mp3");
                             },
                             FileProblem::Refused, "is a link that leads outside the application folder"},
                    OpenCase{"FolderLinkLeavingTheFolder", "out/secret.json",
                             [](const fs::path& app, const fs::path& outside) {
                                 // Here the last part of the path is a regular file and the link
                                 // is the folder before it, so looking at the last part alone
                                 // would not reveal the way out.
                                 fs::create_directory_symlink(outside.parent_path(), app / "out");
                             },
                             FileProblem::Refused, "is a link that leads outside the application folder"},
                    OpenCase{"DanglingLink", "sounds/gone.mp3",
                             [](const fs::path& app, const fs::path&) {
                                 // A link may be made without its target. It counts as missing
                                 // rather than refused, since it does not lead outside.
                                 fs::create_symlink("nothing.mp3", app / "sounds/gone.mp3");
                             },
                             FileProblem::Missing, "is missing"},
                    OpenCase{"ParentPath", "../secret.json", none, FileProblem::Refused,
                             "is not a plain path inside the application folder"},
                    OpenCase{"AbsolutePath", "/etc/passwd", none, FileProblem::Refused,
                             "is not a plain path inside the application folder"}),
    [](const testing::TestParamInfo<OpenCase>& param) { return std::string(param.param.name); });

}  // namespace
