/*
 * Builds the text of a player-facing message. The localized line is looked up first, and the
 * built-in English wording is used when that lookup yields nothing usable. "{file}" is then filled
 * in. The language file is read fresh on every call, so nothing is cached between messages.
 */
#include "data/PlayerMessages.h"

#include "data/TTxtFile.h"
#include "platform/Platform.h"

// Each enumerator has its own English text; a value outside the enum gets an empty string.
String englishPlayerMessage(PlayerMessage id)
{
    switch (id) {
    case PlayerMessage::MissingFile:
        return u"A file of the game is missing or damaged: {file}. The game goes on without it; "
               u"reinstalling the game puts it back.";
    case PlayerMessage::CannotStart:
        return u"The game cannot start because a file of it is missing or damaged: {file}. "
               u"Please reinstall the game.";
    case PlayerMessage::SettingsUnreadable:
        return u"Your settings could not be read from {file}. Delete that file to start again "
               u"with the default settings.";
    case PlayerMessage::SettingsUnwritable:
        return u"Your settings could not be saved to {file}. Free some disk space or make the "
               u"folder writable, then start the game again.";
    case PlayerMessage::ProfilesUnreadable:
        return u"The list of players could not be read from {file}. Make sure the folder can be "
               u"read, then start the game again.";
    case PlayerMessage::ProfilesUnwritable:
        return u"Your players' progress could not be saved to {file}. Free some disk space or "
               u"make the folder writable, then start the game again; what was saved before is kept.";
    case PlayerMessage::UserFolderUnwritable:
        return u"The game could not make its folder {file} for your settings and players. Make "
               u"sure your home folder can be written and has free space.";
    case PlayerMessage::NoDisplay:
        return u"The game could not open its window. Make sure your graphics drivers are "
               u"installed and working, then start the game again.";
    case PlayerMessage::InternalFault:
        return u"Something went wrong inside the game and it has to close. Your progress up to "
               u"the last save is kept.";
    }
    return String();
}

String playerMessageText(const String &dataFolder, PlayerMessage id, const String &subject)
{
    // The file is looked up under the current language's folder, beside its txt/name.txt.
    const String path = dataFolder + u"localized/" + language + u"/txt/messages.txt";
    String text;
    // The file is read only when a message is due: messages are rare, and the
    // folder may be the very thing that broke.
    if (!language.empty() && PathKind(path) == 1) {
        const String line = GetTxtLine(LoadTxtFile(path), static_cast<int>(id));
        // A line past the end of the file, or one holding only blanks, counts as absent, so the
        // English wording is used instead.
        if (line != BEYOND_TEXT_MARKER && !Trim(line).empty())
            text = line;
    }
    if (text.empty())
        text = englishPlayerMessage(id);
    // The English fallback also carries "{file}", so subject is filled in whichever wording was
    // chosen.
    return Replace(text, u"{file}", subject);
}
