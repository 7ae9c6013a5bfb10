#pragma once

#include "platform/Strings.h"

// Paths named inside a GUI description (pictures, fonts, text references,
// scripts) are relative to the description's own folder. They are joined to
// that folder here instead of changing the process's working folder, and
// written in one lexical form so that the picture and font caches see one key
// for one file however a layout spells the way to it.

// "a/./b/../c" -> "a/c"; "\" counts as "/". Leading ".." of a relative path
// stay; an absolute path keeps its leading "/".
String NormalizeGuiPath(const String &path);

// path taken relative to folder (no trailing "/" needed), then normalised. An
// absolute or empty path is only normalised.
String ResolveGuiPath(const String &folder, const String &path);
