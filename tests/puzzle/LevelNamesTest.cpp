/*
 * Checks that level names are read one per line from the localized LevelNames text, twenty per
 * stage, and that slots past the file's last line hold BEYOND_TEXT_MARKER.
 */
#include "../data/DataTestFiles.h"
#include "../rules/PuzzleTestUtil.h"

#include "data/TTxtFile.h"
#include "platform/Platform.h"
#include "puzzle/LevelNames.h"

#include <gtest/gtest.h>

#include <string>

TEST(LevelNamesTest, LineOfEachStageAndLevel)
{
    datatest::TempFolder folder;
    const String data = FromUtf8(folder.path.string() + "/");
    CreateDir(data + u"localized/en/txt", true);
    std::string text;
    for (int line = 1; line <= 25; ++line)
        text += "name " + std::to_string(line) + "\n";
    datatest::writeBytes(data + u"localized/en/txt/LevelNames.txt", text);
    // language is global, so it is set only around the load and then restored.
    const String previous = language;
    language = u"en";
    LoadLevelNames(data);
    language = previous;
    EXPECT_EQ(levelNames[0][0], u"name 1");
    EXPECT_EQ(levelNames[0][19], u"name 20");
    EXPECT_EQ(levelNames[1][4], u"name 25");
    // Lines the file lacks show the text files' marker.
    EXPECT_EQ(levelNames[1][5], BEYOND_TEXT_MARKER);
    EXPECT_EQ(levelNames[3][19], BEYOND_TEXT_MARKER);
}
