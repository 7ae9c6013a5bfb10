#pragma once

#include "data/TTxtFile.h"
#include "platform/Platform.h"
#include "progress/DroppedImporter.h"
#include "progress/PictureCollection.h"
#include "screen/TEkran.h"

#include <string>
#include <vector>

// The collection of the player's own pictures (flow code 9), reached from the
// stage screen: one card per level of Pictures/ with its name, its miniature once
// won (its size before), who made it and whose it is when its puzzle file says,
// and its best time and fewest mistakes. Opening it turns the pictures and
// puzzle files dropped into the folder into levels in the background, telling
// which file is being made and what was refused and why; the cards appear as
// they are made. A card (clicked, or chosen with Left and Right and played with
// Enter) plays its level on the play screen over a scene that changes from
// picture to picture; "Folder" opens the folder in the system's file manager;
// "Back" (Escape) returns to the stage screen at once, an import still running
// going on behind.
class TPictures : public TEkran {
public:
    int setup() override;
    int update() override;
    int draw() override;
    // Runs the screen; 2 with a picture on the play screen, 4 back to the stage
    // screen, 1 to the main menu.
    int mainloop();
    // The picture played last, installed again from its file (flow code 106):
    // 2, or 9 back here when it can no longer be loaded.
    int replay();

    // Cards per page: four across, two down.
    static constexpr int PER_PAGE = 8;

    std::vector<collection::Entry> entries;
    std::vector<std::string> messages; // each file refused, and other news of this visit, one a line
    int page = 0;
    int hovered = -1; // index into entries, -1 none
    int focusCard = 0; // index into entries of the keys' focus, shown while cardFocusShown
    bool cardFocusShown = false;
    // Imports one dropped file on the importer's thread; tests put in their own.
    DroppedImporter::ImportOne importOne;
    DroppedImporter importer;

private:
    void prepare();
    void drawCard(int index, float cx, float top) const;
    void cardPosition(int slot, float &cx, float &top) const;
    bool play(int index);
    void openFolder();
    void startImport();
    void takeImported();
    void report(const collection::Report &report);
    void moveCardFocus(int step);
    int pageCount() const;

    TImageFontPtr titleFont;
    TImageFontPtr cardFont;
    TImageFontPtr smallFont;
    TImageFontPtr creditFont; // a card's author and copyright
    std::vector<String> texts; // lines of pictures.txt
    TTxtFile refusalTexts;     // lines of import.txt: why a file was refused
    String lastPlayed;
    std::string added; // the files made levels in this visit, by name
};

extern std::unique_ptr<TPictures> pictures; // the player's own pictures
