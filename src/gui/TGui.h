#pragma once

// A screen's widget layout. The layouts themselves are read from their
// description files; until then a layout draws and updates nothing.
class TGui {
public:
    virtual ~TGui() = default;
    virtual int draw() { return 0; }
    virtual int update() { return 0; }
    virtual int setGuiAlpha(float a) { guiAlpha = a; return 0; }

    float guiAlpha = 1;
};
