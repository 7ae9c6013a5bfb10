#pragma once

#include "platform/Strings.h"
#include "rules/ColorTable.h"
#include "rules/ImportRefusal.h"
#include "rules/Picture.h"

#include <optional>
#include <string>
#include <vector>

// The player's own pictures: levels the importer made, kept as level files in the
// per-user folder's "Pictures/" beside "Profiles/". Pictures and puzzle files
// the player drops there are turned into levels when the collection opens (each
// level records the file it was made from, so no file is made twice, and a file
// refused is remembered in "refused.txt" until it changes); `orrendale --import`
// stores its levels there too. A level is never written over, not even by two
// importers at once: a name already taken gets "-2", "-3", ... Levels are only
// ever created in that folder, under names made of letters, digits, '-' and '_'.
// Every level listed is proven first: line reasoning alone finishes it.
namespace collection {

// userPath + "/Pictures".
String folder();

// One level of the collection.
struct Entry {
    String name;   // file name without ".rql": with hash, the key of the player's records
    String path;   // the level file
    String title;  // the name to show: the one given at import, else the file's
    String source; // the dropped file it was made from; for other levels "" or a path
    String author;    // who made the puzzle, as its file gave it; "" when it did not say
    String copyright; // whose the puzzle is, as its file gave it; "" when it did not say
    String hash;   // SolutionHash of the picture
    puzzle::Picture picture;
};

// What importing one file came to.
struct Report {
    String file;
    bool stored = false;
    String name;          // the level's name when stored
    std::string summary;  // grid, colours, changes (stored) or the reason (refused)
    puzzle::Refusal refusal; // the importer's reason, for puzzle::localizedText
    std::vector<std::string> notes;
};

// Imports `file` into the collection as `name` (the puzzle's title or the file's
// own name when empty), choosing colours from `palette` (the table as shown). The
// level's file is named after `fileName` when given, else after the name. The
// level records `source` as the file it was made from (the file's path when empty).
Report importFile(const String &file, const String &name, const std::vector<ColorRGB> &palette,
                  const String &fileName = String(), const String &source = String());

// The levels of the collection, sorted by name, and the level files left out:
// those that do not load and those line reasoning cannot finish, each with why.
struct Listing {
    std::vector<Entry> entries;
    std::vector<Report> refused;
};
Listing list();

// The level `file` (a name in the folder, with ".rql") as listed; empty when it
// is not listed.
std::optional<Entry> entryOf(const String &file);

// The pictures and puzzle files in the folder that no level of `entries` was
// made from: those to import, and those refused before and unchanged since,
// with their reasons.
struct Dropped {
    std::vector<String> pending; // names in the folder
    std::vector<Report> remembered;
};
Dropped findDropped(const std::vector<Entry> &entries);

// Imports the dropped file `entry` (a name in the folder). A refusal is
// remembered until the file changes.
Report importDropped(const String &entry, const std::vector<ColorRGB> &palette);

// findDropped and importDropped at once: each pending file turned into a level
// (or refused with its reason), then the refusals remembered from before.
std::vector<Report> pickUpDropped(const std::vector<ColorRGB> &palette);

} // namespace collection
