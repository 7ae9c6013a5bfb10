#pragma once

#include "data/TRCMEntry.h"
#include "platform/Strings.h"

#include <memory>
#include <vector>

// A named group of a configuration file: its entries and child groups, in file
// (or insertion) order.
class TRCMGroup {
public:
    TRCMGroup() = default;
    explicit TRCMGroup(String id) : _id(std::move(id)) {}

    // The group as saved, each line indented by indent plus its depth. A group
    // with an empty name writes only its contents.
    String save(const String &indent) const;
    // Prints the group in the saved layout, one Print per line (a diagnostic).
    void showGroup(const String &indent) const;
    // First child group / entry whose name matches ignoring case, or null.
    TRCMGroup *getGroup(const String &name) const;
    TRCMEntry *getEntry(const String &name) const;
    void setStringEntry(const String &name, const String &value, int index = 0);
    // The float goes in as "%#.9g" text; integral values are written bare on save.
    void setFloatEntry(const String &name, float value, int index = 0);
    TRCMEntry *_addEntry(const String &name, const String &value, int index = 0);

    String _id;
    // Reader bookkeeping: index just past this group's "}", counted from where
    // its text started; 0 while no closing brace was met.
    int _pos = 0;
    std::vector<std::unique_ptr<TRCMGroup>> _listaGrup;
    std::vector<std::unique_ptr<TRCMEntry>> _listaWpisow;

private:
    void appendTo(String &out, const String &indent) const;
};
