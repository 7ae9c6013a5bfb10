#pragma once

#include "data/TRCMGroup.h"
#include "platform/Strings.h"

#include <functional>
#include <memory>
#include <vector>

// The hierarchical text format of nearly every data and save file: settings,
// profiles, levels, the sound list, kingdom objects, talks, colour lists and
// point lists. A file is a tree of named groups in braces; a group holds entries
// `key = value, value` whose values are all strings (quoted) or all numbers.
//
//     profile {
//     	data {
//     		name = "Player"
//     		hints = 3
//     	}
//
//     }
//
// Callers read and write single values by a path such as "profile::data::name"
// and an index into the entry's values; names match without regard to case and
// the first match wins. The reader's quirks are part of the format and are kept
// on purpose, since shipped files and old saves were written against them: a
// line without "=" runs on into the next one, a string value loses its first two
// and its last character whatever they are, and quotes do not protect "{", "}",
// "=" or line breaks. Problems are printed as "Napotkano problem : " lines and
// the file then reads as empty; nothing is thrown for a missing or broken file.

// Groups nested deeper than this are refused as broken: real files use four
// levels, and the reader and writer recurse once per level.
constexpr int RCM_MAX_DEPTH = 64;

// One configuration file: its tree, its path and the text last loaded.
class TRCMFile {
public:
    // Writes the groups under the root (entries held by the root itself are not
    // written). Throws PlatformError when the file cannot be written, so the
    // settings and profile writers can react; the old file stays whole.
    int save(const String &path);
    // Reads the file at path. A missing file or unbalanced braces are reported
    // and leave the tree as it was; groups nested too deep read as empty. Throws
    // PlatformError only for a file that exists but cannot be read, so a profile
    // that could not be read is never mistaken for an empty one and saved over.
    int Load(const String &path);
    // 1 when the "{" and "}" outside double quotes balance; otherwise reports
    // both counts and gives 0.
    int checkGroups();
    // Ends a text whose last character is "}" with a line break, then checkGroups.
    int checkTxt();
    // The group named name read from text (see the class comment for the rules).
    // Text nested deeper than RCM_MAX_DEPTH is reported and reads as empty.
    TRCMGroup readAll(const String &text, const String &name);
    // Blanks trimmed at both ends and every "*" turned into "0".
    static String myTrim(const String &text);
    // One entry from a trimmed "key = values" line.
    static std::unique_ptr<TRCMEntry> readEntry(const String &line);

    // The group that holds the entry named by the last of parts: walked from the
    // root, creating missing groups (getGroupSet) or giving null (getGroup).
    TRCMGroup *getGroupSet(const std::vector<String> &parts);
    TRCMGroup *getGroup(const std::vector<String> &parts);

    void setString(const String &path, const String &value, int index = 0);
    void setFloat(const String &path, float value, int index = 0);
    // "" when the path, the entry or the index does not exist.
    String getString(const String &path, int index = 0) const;
    // The value by the C atof rule; 0 when it does not exist. show prints the
    // group holding the entry first.
    float getFloat(const String &path, int index = 0, int show = 0) const;

    void printAll() const;
    // Prints "Napotkano problem : " + message, or hands the message to
    // `problemSink` when one is installed.
    static void errorMsg(const String &message);
    // Where problems go instead of the standard output: the level tools install
    // their own, so their users read them in plain words. Empty: printed.
    static std::function<void(const String &)> problemSink;
    // A problem message of the reader in plain English: the reader's own Polish
    // phrases are replaced, anything else comes back unchanged.
    static String inPlainWords(const String &message);

    TRCMGroup _grupa;   // the root: "MAINGROUP" once loaded, unnamed when new
    String _path;       // as given to Load
    String _realPath;   // absolute form of _path
    String _txt;        // the whole text last loaded

private:
    // The entry a path names, or null; never creates anything.
    const TRCMEntry *findEntry(const String &path, bool show) const;
};

// A new empty file, to be filled and saved.
std::unique_ptr<TRCMFile> NewRCMFile();
// A file loaded from path; a missing or broken file gives an empty tree.
std::unique_ptr<TRCMFile> LoadRCMFile(const String &path);
