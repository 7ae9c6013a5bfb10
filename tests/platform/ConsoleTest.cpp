#include "platform/Platform.h"

#include "platform/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A window system that cannot show message boxes.
class NoDialogs : public platform::HeadlessBackend {
public:
    bool messageBox(const std::string &, const std::string &) override { return false; }
};

// Installs a back end for one test and removes it afterwards.
template <class B>
class Installed {
public:
    Installed()
    {
        auto made = std::make_unique<B>();
        backend = made.get();
        platform::install(std::move(made));
    }
    ~Installed() { platform::install(nullptr); }
    B *backend = nullptr;
};

} // namespace

TEST(ConsoleTest, PrintWritesALine)
{
    testing::internal::CaptureStdout();
    Print(u"Napotkano problem : zażółć");
    Print(u"");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Napotkano problem : zażółć\n\n");
}

TEST(ConsoleTest, NotifyShowsAMessageBox)
{
    Installed<platform::HeadlessBackend> installed;
    testing::internal::CaptureStdout();
    Notify(u"Brak pliku: gfx/zamek.png");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(installed.backend->messages(), std::vector<std::string>{"Brak pliku: gfx/zamek.png"});
}

// With no back end, or one that cannot show a box, a message still reaches the
// console.
TEST(ConsoleTest, NotifyFallsBackToTheConsole)
{
    platform::install(nullptr);
    testing::internal::CaptureStdout();
    Notify(u"Couldn't initiate the graphics driver!");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Couldn't initiate the graphics driver!\n");

    Installed<NoDialogs> installed;
    testing::internal::CaptureStdout();
    Notify(u"zażółć", 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "zażółć\n");
}

// The links come from a data file: only web addresses may reach the browser.
TEST(ConsoleTest, OpenUrlTakesOnlyWebAddresses)
{
    Installed<platform::HeadlessBackend> installed;
    for (const char16_t *url : {u"file:///etc/passwd", u"--help", u"http://", u"javascript:x",
                                u"https://example.com/a\nb", u""}) {
        SCOPED_TRACE(ToUtf8(url));
        EXPECT_FALSE(OpenURL(url));
    }
    EXPECT_TRUE(OpenURL(u"https://example.com/gry?id=1"));
    EXPECT_TRUE(OpenURL(u"HTTP://example.com"));
    EXPECT_EQ(installed.backend->openedUrls(),
              (std::vector<std::string>{"https://example.com/gry?id=1", "HTTP://example.com"}));

    platform::install(nullptr);
    EXPECT_FALSE(OpenURL(u"https://example.com/")); // nothing to open it with
}

TEST(ConsoleDeathTest, ExitProgramEndsTheProcess)
{
    EXPECT_EXIT(ExitProgram(), testing::ExitedWithCode(0), "");
}
