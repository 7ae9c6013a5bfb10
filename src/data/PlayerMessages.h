#pragma once

#include "platform/Strings.h"

// What the message boxes a player can meet say, in the player's language: what
// happened, in plain words, and what to do about it. The texts are the lines of
// "localized/<code>/txt/messages.txt", "{file}" standing for the file or
// folder concerned; a line the language lacks is said in English, so a damaged
// installation can still explain itself. The wording for developers goes to
// the standard output beside it.
enum class PlayerMessage {
    MissingFile = 1,     // a data file the game goes on without
    CannotStart,         // a data file the game cannot start without
    SettingsUnreadable,
    SettingsUnwritable,
    ProfilesUnreadable,
    ProfilesUnwritable,
    UserFolderUnwritable,
    NoDisplay,
    InternalFault,
};

inline constexpr int PLAYER_MESSAGE_COUNT = 9;

// The message in the current language with "{file}" replaced by subject.
// dataFolder is the data folder, ending in "/".
String playerMessageText(const String &dataFolder, PlayerMessage id, const String &subject);

// The English wording, also used when the language's file lacks the line.
String englishPlayerMessage(PlayerMessage id);
