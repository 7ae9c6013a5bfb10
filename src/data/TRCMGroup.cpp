/*
 * Writes, prints, looks up and fills one group of the configuration tree. save and showGroup walk
 * it depth first, with a group's entries before its child groups and one tab deeper per level.
 * Lookups return the first case-insensitive match. The setters change an existing entry in place
 * or append a new one through _addEntry, so an entry keeps the type it was created with.
 */
#include "data/TRCMGroup.h"

#include "platform/Platform.h"

String TRCMGroup::save(const String &indent) const
{
    String out;
    appendTo(out, indent);
    return out;
}

// Every level appends to one shared string instead of returning its own text, so no child's text
// is copied back up through its parents.
void TRCMGroup::appendTo(String &out, const String &indent) const
{
    if (!_id.empty()) {
        out += indent;
        out += _id;
        out += u" {\n";
    }
    if (_listaWpisow.empty())
        out += u"\n";
    for (const auto &entry : _listaWpisow) {
        out += indent;
        out += u'\t';
        out += entry->toTxt();
        out += u'\n';
    }
    const String childIndent = indent + u"\t";
    for (const auto &group : _listaGrup)
        group->appendTo(out, childIndent);
    if (!_id.empty()) {
        out += indent;
        // Every named group ends with a blank line after its "}".
        out += u"}\n\n";
    }
}

void TRCMGroup::showGroup(const String &indent) const
{
    Print(indent + _id + u"{");
    if (_listaWpisow.empty())
        Print(String());
    for (const auto &entry : _listaWpisow)
        Print(indent + u"\t" + entry->toTxt());
    for (const auto &group : _listaGrup)
        group->showGroup(indent + u"\t");
    Print(indent + u"}");
}

TRCMGroup *TRCMGroup::getGroup(const String &name) const
{
    for (const auto &group : _listaGrup) {
        if (EqualsNoCase(group->_id, name))
            return group.get();
    }
    return nullptr;
}

TRCMEntry *TRCMGroup::getEntry(const String &name) const
{
    for (const auto &entry : _listaWpisow) {
        if (EqualsNoCase(entry->_id, name))
            return entry.get();
    }
    return nullptr;
}

void TRCMGroup::setStringEntry(const String &name, const String &value, int index)
{
    if (TRCMEntry *entry = getEntry(name))
        entry->setValue(value, index);
    else
        _addEntry(name, value, index)->_type = RCM_STRING;
}

void TRCMGroup::setFloatEntry(const String &name, float value, int index)
{
    const String text = FloatToString(value);
    if (TRCMEntry *entry = getEntry(name))
        entry->setValue(text, index);
    else
        _addEntry(name, text, index)->_type = RCM_FLOAT;
}

// The returned pointer stays valid as more entries are appended, because the vector holds
// unique_ptrs and only those move when it grows.
TRCMEntry *TRCMGroup::_addEntry(const String &name, const String &value, int index)
{
    auto entry = std::make_unique<TRCMEntry>();
    entry->_id = name;
    entry->setValue(value, index);
    _listaWpisow.push_back(std::move(entry));
    return _listaWpisow.back().get();
}
