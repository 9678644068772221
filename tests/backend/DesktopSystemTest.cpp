// Links reach the desktop's opener as one argument, and only web and mail addresses do.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "backend/DesktopSystem.h"
#include "support/Harness.h"

namespace {

// Checks the desktop calls at two levels. A table of addresses goes straight to the link filter,
// while the other tests drive a DesktopSystem: one starts a real script as the opener and reads
// back what it received, the other watches the full-screen callback and the quit flag. The opener
// test depends on order, since its output file is complete only once the system has been
// destroyed.
struct LinkCase {
    const char* url;
    bool openable;
};

class OpenableLink : public testing::TestWithParam<LinkCase> {};

TEST_P(OpenableLink, OnlyWebAndMailAddressesPass) {
    EXPECT_EQ(backend::isOpenableLink(GetParam().url), GetParam().openable);
}

// The refused cases include a scheme with nothing after it, a leading dash that a program could
// take for an option, and a space or line break after an otherwise good address.
INSTANTIATE_TEST_SUITE_P(Links, OpenableLink,
                         testing::Values(LinkCase{"https://www.example.org/", true},
                                         LinkCase{"http://www.example.org/course?x=1&y=2", true},
                                         LinkCase{"HTTPS://WWW.EXAMPLE.ORG/", true},
                                         LinkCase{"mailto:contact@example.org", true}, LinkCase{"https://", false},
                                         LinkCase{"file:///etc/passwd", false}, LinkCase{"javascript:alert(1)", false},
                                         LinkCase{"--help", false},
                                         LinkCase{"https://example.org/ --new-window", false},
                                         LinkCase{"https://example.org/\n", false}, LinkCase{"", false}));

// The opener is a small script that writes its arguments, one per line, so the test sees exactly
// what it was given.
TEST(DesktopSystem, StartsTheOpenerWithTheLinkAsItsOnlyArgument) {
    support::TempAppDir dir;
    const auto out = dir.path() / "args.txt";
    // Quoting "$@" keeps each argument whole, so a link split in two would show as two lines. Each
    // run overwrites args.txt, so the file can't reveal an earlier start; the count of running
    // openers does that.
    dir.write("opener.sh", "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" + out.string() + "'\n");
    std::filesystem::permissions(dir.path() / "opener.sh", std::filesystem::perms::owner_all);
    {
        backend::DesktopSystem system(nullptr, (dir.path() / "opener.sh").string());
        system.openLink("https://www.example.org/a b;$(touch x)", "_blank");  // refused: has a space
        EXPECT_EQ(system.openersRunning(), 0u);
        // Without a space this link passes the filter, yet a shell would expand or split it at
        // $(id), the backticks, ; and &. Getting it back unchanged shows that no shell parsed it.
        system.openLink("https://www.example.org/?q=$(id);`id`&x='a'", "_blank");
        EXPECT_EQ(system.openersRunning(), 1u);
    }  // waits for the opener
    std::ifstream in(out);
    const std::string args((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(args, "https://www.example.org/?q=$(id);`id`&x='a'\n");
}

TEST(DesktopSystem, QuitAndFullScreenAreForwarded) {
    std::vector<bool> calls;
    // The callback holds calls by reference, so calls is declared first and outlives system.
    backend::DesktopSystem system([&](bool on) { calls.push_back(on); });
    system.setFullScreen(true);
    EXPECT_EQ(calls, std::vector<bool>{true});
    EXPECT_FALSE(system.quitRequested());
    system.quit();
    EXPECT_TRUE(system.quitRequested());
}

}  // namespace
