#pragma once

#include "platform/Strings.h"
#include "rules/ColorTable.h"
#include "rules/ImportRefusal.h"
#include "rules/Picture.h"

#include <string>
#include <vector>

// The player's own pictures: levels the importer made, kept as level files in the
// per-user folder's "Pictures/" beside "Profiles/". Pictures and puzzle files
// the player drops there are turned into levels when the collection opens;
// `orrendale --import` stores its levels there too. A level is never written
// over: a name already taken gets "-2", "-3", ... Files are only ever created in
// that folder, under names made of letters, digits, '-' and '_'.
namespace collection {

// userPath + "/Pictures".
String folder();

// One level of the collection.
struct Entry {
    String name;  // file name without ".rql": the key of the player's records
    String path;  // the level file
    String title; // the name to show: the one given at import, else the file's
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
// level's file is named after `fileName` when given, else after the name.
Report importFile(const String &file, const String &name, const std::vector<ColorRGB> &palette,
                  const String &fileName = String());

// Pictures and puzzle files in the folder without a level of their name yet,
// each turned into one (or refused with its reason).
std::vector<Report> pickUpDropped(const std::vector<ColorRGB> &palette);

// The levels of the collection, sorted by name. A level file that does not load
// is left out.
std::vector<Entry> list();

} // namespace collection
