#pragma once

#include "platform/Platform.h"

// The font cache: one rasterised font per file and pixel size, shared by every
// screen and widget that asks for it. Failed loads are cached too, so a
// missing font file is tried once per size.

class TMyFont {
public:
    String url; // as first requested
    String key; // url normalised, compared on lookup
    int size = 0;
    TImageFontPtr font; // null when the file could not be loaded
};

// The font at path (compared normalised and ignoring case) and pixel size,
// loaded with smooth glyphs on the first request. Null (reported on the standard
// output) when it cannot be loaded.
// A font of the data folder (".../gfx/fonts/<name>") is taken from the current
// language's folder when it ships its own copy (".../localized/<code>/gfx/fonts/<name>").
TImageFontPtr GetFont(const String &path, int size);

// The file GetFont loads for path in the current language.
String languageFontPath(const String &path);

// Forgets every cached font (tests starting afresh).
void ClearFontCache();
