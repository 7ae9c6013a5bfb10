#include "data/TRCMFile.h"

#include "data/StringSplit.h"
#include "platform/Platform.h"

#include <algorithm>
#include <climits>

namespace {

const String PATH_SEPARATOR = u"::";

// How deep the reader would nest groups in text: every brace counts (quotes do
// not protect them) and a surplus "}" at the top ends the reading.
long long nestingDepth(const String &text)
{
    long long depth = 0;
    long long deepest = 0;
    const char16_t *data = text.data();
    for (size_t i = 0, length = text.size(); i < length; ++i) {
        const char16_t c = data[i];
        if (c == u'{') {
            if (++depth > deepest)
                deepest = depth;
        } else if (c == u'}') {
            if (depth == 0)
                break;
            --depth;
        }
    }
    return deepest;
}

constexpr size_t NOT_CLOSED = static_cast<size_t>(-1);

// Reads the group that starts at text[start]. next receives the index just past
// its "}", or NOT_CLOSED when the text ended first. The caller has checked the
// nesting depth, so the recursion is bounded.
TRCMGroup readGroup(const String &text, size_t start, const String &name, size_t &next)
{
    TRCMGroup group(name);
    // The header of a child group and the current entry line are the same text:
    // both gather every character and are cleared together.
    String line;
    bool equalsSeen = false;

    const char16_t *data = text.data();
    const size_t length = text.size();
    size_t i = start;
    while (i < length) {
        // Plain characters go into the line a stretch at a time.
        size_t plain = i;
        while (plain < length && data[plain] != u'{' && data[plain] != u'}'
               && data[plain] != u'\n' && data[plain] != u'=')
            ++plain;
        line.append(data + i, plain - i);
        if (plain == length)
            break;
        i = plain;

        const char16_t c = data[i];
        if (c == u'{') {
            size_t childNext = NOT_CLOSED;
            auto child = std::make_unique<TRCMGroup>(readGroup(text, i + 1, Trim(line), childNext));
            group._listaGrup.push_back(std::move(child));
            // The "=" flag is not cleared here: after a header holding "=" the
            // rest of the line behind the child's "}" becomes an entry. Odd, but
            // it is how every file has always been read.
            line.clear();
            // A child that ran to the end of the text consumed it all; reading it
            // again at this level would duplicate it (and take exponential time
            // on nested unclosed braces).
            if (childNext == NOT_CLOSED) {
                next = NOT_CLOSED;
                return group;
            }
            i = childNext;
            continue;
        }
        if (c == u'}') {
            next = i + 1;
            group._pos = static_cast<int>(std::min<size_t>(next - start, INT_MAX));
            return group;
        }
        if (c == u'\n') {
            // A line without "=" runs on into the next one.
            if (equalsSeen) {
                group._listaWpisow.push_back(TRCMFile::readEntry(Trim(line)));
                line.clear();
                equalsSeen = false;
            }
        } else {
            equalsSeen = true;
            line += c;
        }
        ++i;
    }
    // Text left over is discarded: an entry needs its terminating line break.
    next = NOT_CLOSED;
    return group;
}

} // namespace

int TRCMFile::save(const String &path)
{
    String text;
    for (const auto &group : _grupa._listaGrup)
        text += group->save(String());
    SaveText(text, path);
    return 0;
}

int TRCMFile::Load(const String &path)
{
    _path = path;
    _realPath = RealPath(path);
    if (PathKind(path) != 1) {
        errorMsg(u"Nie znaleziono pliku : " + path);
        return 0;
    }
    _txt = LoadText(path);
    if (_txt.empty())
        return 0;
    if (checkTxt())
        _grupa = readAll(_txt, u"MAINGROUP");
    if (path == u"data/charakters.dat")
        printAll();
    return 0;
}

int TRCMFile::checkTxt()
{
    if (!_txt.empty() && _txt.back() == u'}')
        _txt += u'\n';
    return checkGroups();
}

int TRCMFile::checkGroups()
{
    long long opening = 0;
    long long closing = 0;
    bool quoted = false;
    const char16_t *data = _txt.data();
    for (size_t i = 0, length = _txt.size(); i < length; ++i) {
        const char16_t c = data[i];
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && c == u'{')
            ++opening;
        else if (!quoted && c == u'}')
            ++closing;
    }
    if (opening == closing)
        return 1;
    errorMsg(u"Blad nawiasow klamrowych! \"{\" - " + FromUtf8(std::to_string(opening))
             + u" \"}\" - " + FromUtf8(std::to_string(closing)));
    return 0;
}

TRCMGroup TRCMFile::readAll(const String &text, const String &name)
{
    const long long depth = nestingDepth(text);
    if (depth > RCM_MAX_DEPTH) {
        errorMsg(u"Zbyt gleboko zagniezdzone grupy! Glebokosc - "
                 + FromUtf8(std::to_string(depth)));
        return TRCMGroup(name);
    }
    size_t next = NOT_CLOSED;
    return readGroup(text, 0, name, next);
}

String TRCMFile::myTrim(const String &text)
{
    return Replace(Trim(text), u"*", u"0");
}

std::unique_ptr<TRCMEntry> TRCMFile::readEntry(const String &line)
{
    auto entry = std::make_unique<TRCMEntry>();
    const std::vector<String> halves = SplitString(line, u"=");
    if (!halves.empty())
        entry->_id = Trim(halves[0]);
    // Anything after a second "=" is lost; a line ending at "=" has no values.
    const String valueText = halves.size() > 1 ? halves[1] : String();

    const String trimmed = Trim(valueText);
    const char16_t first = trimmed.empty() ? u'\0' : trimmed[0];
    entry->_type = (first >= u'0' && first <= u'9') || first == u'-' ? RCM_FLOAT : RCM_STRING;

    entry->_value = SplitKeepQuoted(valueText, u",");
    if (entry->_type == RCM_STRING) {
        // Drop the blank after "=" or ",", the opening quote and the closing
        // quote, whatever those characters really are.
        for (String &value : entry->_value)
            value = value.size() > 3 ? value.substr(2, value.size() - 3) : String();
    }
    return entry;
}

TRCMGroup *TRCMFile::getGroup(const std::vector<String> &parts)
{
    TRCMGroup *group = &_grupa;
    for (size_t i = 0; i + 1 < parts.size() && group; ++i)
        group = group->getGroup(parts[i]);
    return group;
}

TRCMGroup *TRCMFile::getGroupSet(const std::vector<String> &parts)
{
    TRCMGroup *group = &_grupa;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        TRCMGroup *child = group->getGroup(parts[i]);
        if (!child) {
            group->_listaGrup.push_back(std::make_unique<TRCMGroup>(parts[i]));
            child = group->_listaGrup.back().get();
        }
        group = child;
    }
    return group;
}

namespace {

// The pieces of a path, or nothing when it names no entry (an empty path or an
// empty last piece).
std::vector<String> entryPath(const String &path)
{
    std::vector<String> parts = SplitString(path, PATH_SEPARATOR);
    if (!parts.empty() && parts.back().empty())
        parts.clear();
    return parts;
}

} // namespace

void TRCMFile::setString(const String &path, const String &value, int index)
{
    const std::vector<String> parts = entryPath(path);
    if (parts.empty()) {
        errorMsg(u"Niepoprawny klucz : \"" + path + u"\"");
        return;
    }
    getGroupSet(parts)->setStringEntry(parts.back(), value, index);
}

void TRCMFile::setFloat(const String &path, float value, int index)
{
    const std::vector<String> parts = entryPath(path);
    if (parts.empty()) {
        errorMsg(u"Niepoprawny klucz : \"" + path + u"\"");
        return;
    }
    getGroupSet(parts)->setFloatEntry(parts.back(), value, index);
}

const TRCMEntry *TRCMFile::findEntry(const String &path, bool show) const
{
    const std::vector<String> parts = entryPath(path);
    if (parts.empty())
        return nullptr;
    const TRCMGroup *group = &_grupa;
    for (size_t i = 0; i + 1 < parts.size() && group; ++i)
        group = group->getGroup(parts[i]);
    if (!group)
        return nullptr;
    if (show)
        group->showGroup(String());
    return group->getEntry(parts.back());
}

String TRCMFile::getString(const String &path, int index) const
{
    const TRCMEntry *entry = findEntry(path, false);
    if (!entry || index < 0 || static_cast<size_t>(index) >= entry->_value.size())
        return String();
    return entry->_value[static_cast<size_t>(index)];
}

float TRCMFile::getFloat(const String &path, int index, int show) const
{
    const TRCMEntry *entry = findEntry(path, show != 0);
    if (!entry || index < 0 || static_cast<size_t>(index) >= entry->_value.size())
        return 0.0f;
    return ToFloat(entry->_value[static_cast<size_t>(index)]);
}

void TRCMFile::printAll() const
{
    _grupa.showGroup(String());
}

std::function<void(const String &)> TRCMFile::problemSink;

void TRCMFile::errorMsg(const String &message)
{
    if (problemSink)
        problemSink(message);
    else
        Print(u"Napotkano problem : " + message);
}

String TRCMFile::inPlainWords(const String &message)
{
    struct Phrase {
        const char16_t *reader;
        const char16_t *plain;
    };
    static const Phrase phrases[] = {
        {u"Nie znaleziono pliku : ", u"file not found: "},
        {u"Blad nawiasow klamrowych! ", u"the braces do not balance: "},
        {u"Zbyt gleboko zagniezdzone grupy! Glebokosc - ", u"groups nested too deep: depth "},
        {u"Niepoprawny klucz : ", u"invalid key: "},
    };
    for (const Phrase &phrase : phrases) {
        const String reader(phrase.reader);
        if (message.compare(0, reader.size(), reader) == 0)
            return phrase.plain + message.substr(reader.size());
    }
    return message;
}

std::unique_ptr<TRCMFile> NewRCMFile()
{
    return std::make_unique<TRCMFile>();
}

std::unique_ptr<TRCMFile> LoadRCMFile(const String &path)
{
    auto file = std::make_unique<TRCMFile>();
    file->Load(path);
    return file;
}
