/*
 * Checks HandleCommandLine's return code, standard output and error output for each kind of
 * argument list.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(CommandLineTest, VersionAndHelpAnswerAndEndOthersAreRefused)
{
    struct Case {
        std::vector<std::string> args;
        // Empty when nothing is handled, as for no arguments at all; otherwise the exit code.
        std::optional<int> code;
        const char *out;
        const char *err;
    };
    const Case cases[] = {
        {{}, std::nullopt, "", ""},
        {{"--version"}, 0, "orrendale ", ""},
        {{"--help"}, 0, "Usage: orrendale", ""},
        {{"-h"}, 0, "Usage: orrendale", ""},
        {{"--fullscreen"}, 2, "", "orrendale: unknown option '--fullscreen' (try --help)\n"},
        {{"level.rql"}, 2, "", "unknown option 'level.rql'"},
        // --import without a file, or a name without its value, is wrong usage (the
        // imports themselves are tested in the window test, where the program runs).
        {{"--import"}, 2, "", "--import needs a picture or puzzle file"},
        {{"--import", "--name", "Cat"}, 2, "", "--import needs a picture or puzzle file"},
        {{"--import", "cat.png", "--name"}, 2, "", "--name needs a name"},
    };
    for (const Case &c : cases) {
        std::ostringstream out, err;
        SCOPED_TRACE(c.args.empty() ? "none" : c.args.front());
        EXPECT_EQ(HandleCommandLine(c.args, out, err), c.code);
        // rfind at position 0 tests that the output starts with c.out, and an empty c.out always
        // matches; for example, "--version" output must begin with "orrendale ".
        EXPECT_EQ(out.str().rfind(c.out, 0), 0u) << out.str();
        // find("") returns 0, so an empty expected text accepts any error output.
        EXPECT_NE(err.str().find(c.err), std::string::npos) << err.str();
        EXPECT_TRUE(out.str().empty() || err.str().empty());
    }
    // The prefix test above cannot check the whole version line, so it is compared in full here.
    std::ostringstream out, err;
    HandleCommandLine({"--version"}, out, err);
    EXPECT_EQ(out.str(), std::string("orrendale ") + GameVersion() + "\n");
}

} // namespace
