#pragma once

#include "../app/AppFixture.h"

#include "gui/TGui.h"

#include <string>
#include <vector>

// A program folder with the globals created, for layouts written by the test:
// descriptions under Game/localized/en/gui/, pictures made on the spot, the
// standard output of a load captured, and the drawn texts read back from the
// headless draw record.
class GuiFixture : public AppFixture {
protected:
    void SetUp() override;

    // Writes the description as Game/localized/en/gui/<name> and reads it with
    // CreateGui; what the reader printed goes to `output`.
    TGuiPtr load(const std::string &description, const std::string &name = "test.gui");
    // A plain white PNG of that size under the program folder.
    void writePicture(const std::string &relative, int width, int height);
    // Draw records of pictures, in order.
    std::vector<platform::DrawRecord> pictureDraws() const;

    // One run of glyphs drawn at the same point in the same state.
    struct DrawnText {
        std::u16string text;
        float x, y;
        int r, g, b;
        float alpha;
        float scaleX;
    };
    std::vector<DrawnText> drawnTexts() const;

    std::string output;
};
