#pragma once

#include "../app/AppFixture.h"

#include "app/StartUp.h"
#include "data/TRCMFile.h"
#include "profile/TProfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// The globals and the per-user folders of a program folder of its own, with
// small campaign levels written on demand. The play screen is not set up: a
// level handed to it is installed without its pictures.
class ProfileFixture : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        initGlobals();
        InitUserFolders();
        testing::internal::CaptureStdout();
    }
    void TearDown() override
    {
        testing::internal::GetCapturedStdout();
        AppFixture::TearDown();
    }

    // What was printed since the last call.
    std::string printed()
    {
        std::string out = testing::internal::GetCapturedStdout();
        testing::internal::CaptureStdout();
        return out;
    }

    // A 2 x 2 one-colour campaign level; without a mistake limit it is still to
    // be prepared for play.
    void writeLevel(int stage, int level, bool withLimit = true)
    {
        writeFile("Game/data/levels/stage-" + std::to_string(stage) + "/level-" + std::to_string(level) +
                      ".rql",
                  std::string("level {\n\tdata {\n\t\tcolors = \"1\"\n\t\tdims = 2, 2\n") +
                      (withLimit ? "\t\tMistakes = 0, 3\n" : "") +
                      "\t}\n\ttiles {\n\t\trow0 = 1, 0\n\t\trow1 = 1, 1\n\t}\n}\n");
    }
    void writeStage(int stage)
    {
        for (int level = 1; level <= CAMPAIGN_LEVELS; ++level)
            writeLevel(stage, level);
    }

    std::filesystem::path userFolder() const { return root / "home/brackenmoor/Orrendale"; }
    std::filesystem::path profileFolder(const std::u16string &name) const
    {
        return userFolder() / "Profiles" / ToUtf8(ProfileFolderId(name));
    }
    std::filesystem::path listFile() const { return userFolder() / "Profiles/profiles.dat"; }

    // A profile file written by hand into the folder of name.
    void writeProfileFile(const std::u16string &name, const std::string &content)
    {
        writeFile((profileFolder(name) / "profile.dat").lexically_relative(root).string(), content);
    }

    static std::unique_ptr<TRCMFile> readConfig(const std::filesystem::path &path)
    {
        return LoadRCMFile(FromUtf8(path.string()));
    }
};
