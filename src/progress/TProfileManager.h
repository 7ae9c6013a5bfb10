#pragma once

#include "gui/TSlidingPanel.h"
#include "platform/Platform.h"

#include <memory>
#include <vector>

class TProfile;

// Every player's profile, and the panel that slides up over the main menu to
// pick, create, rename and delete them. The list is read once at loading and
// written, with every profile, whenever the game saves. One instance,
// `profileManager`.
class TProfileManager : public TSlidingPanel {
public:
    int setup() override;
    // Reads the profiles list and every profile it names. A list that reads
    // broken is moved aside and the list rebuilt from the profile folders; the
    // start profile is made only when no profile is found.
    int loadProfiles();
    // Writes every profile and the list (nothing before loadProfiles ran).
    int saveProfiles();
    std::shared_ptr<TProfile> CreateStartProfile();
    std::shared_ptr<TProfile> CreateNewProfile(const String &name);

    int _drawBack();
    int _drawMyText(const String &text, int x, int y, int r, int g, int b);
    int _drawPanel();
    int _drawProfiles();
    int draw() override;
    int _updateProfiles();
    int update() override;
    int prepare();
    // Runs over caller (drawn behind the panel; the main menu) until OK.
    int mainloop(TEkran *caller = nullptr);
    int goOk();
    int goNew();
    int goDelete();
    int goRename();

    // A name another player has (or that would use a folder kept for an
    // unreadable profile); except is the profile being renamed.
    bool isNameTaken(const String &name, const TProfile *except = nullptr) const;

    TImagePtr PickedImage;
    std::vector<std::shared_ptr<TProfile>> profiles;
    // Folders the list names whose profile could not be read: kept in the list
    // untouched, never written, never shown.
    std::vector<String> keptFolders;
    String txtPlayer;
    String txtPlayers;
    String txtAreYouSureToDelete;
    TImageFontPtr font1;
    TImageFontPtr font2;
    int loadedOnce = 0;
    TProfile *over = nullptr;
    // The list scrolls (wheel, arrow keys) when it holds more names than fit
    // above the buttons: firstRow is the first name shown.
    int firstRow = 0;
    float listBottom = 454; // the rows end here, above the buttons
    int rowsInView() const;

protected:
    void answer() override;

private:
    String listPath() const;
    // Appends the readable profile of folder id unless it is listed already.
    bool addProfileOf(const String &id);
    // Every readable profile in the profile folders, in folder order.
    void addProfilesFromFolders();
    float lineHeight() const;
    void scrollBy(int rows);
    // Scrolls the least that shows the active player.
    void scrollToActive();
};

extern std::unique_ptr<TProfileManager> profileManager;
