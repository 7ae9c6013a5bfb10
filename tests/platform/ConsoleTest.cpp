#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <string>

TEST(ConsoleTest, PrintWritesALine)
{
    testing::internal::CaptureStdout();
    Print(u"Napotkano problem : zażółć");
    Print(u"");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Napotkano problem : zażółć\n\n");
}

// With no back end (or no window system) a message still reaches the console.
TEST(ConsoleTest, NotifyFallsBackToTheConsole)
{
    ASSERT_FALSE(platform::hasBackend());
    testing::internal::CaptureStdout();
    Notify(u"Couldn't initiate the graphics driver!");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Couldn't initiate the graphics driver!\n");
}

TEST(ConsoleTest, OpenUrlTakesOnlyWebAddresses)
{
    // Without a back end nothing opens; the address check comes first in any case.
    for (const char16_t *url : {u"file:///etc/passwd", u"--help", u"http://", u"javascript:x",
                                u"https://example.com/a\nb", u"https://example.com/"}) {
        SCOPED_TRACE(ToUtf8(url));
        EXPECT_FALSE(OpenURL(url));
    }
}

TEST(ConsoleDeathTest, ExitProgramEndsTheProcess)
{
    EXPECT_EXIT(ExitProgram(), testing::ExitedWithCode(0), "");
}
