#pragma once

#include "../app/AppFixture.h"

#include "effects/TParticle.h"
#include "screen/TDeltaTime.h"

#include <vector>

// A program folder on the fake clock with a particle picture list of plain
// pictures (index k is 4 + k pixels wide, so a drawn picture tells its index),
// and helpers that set the game clock and draw a package.
class EffectsFixture : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        GameMilliSecs(); // the game clock reads 0 from here
        particleImages.clear();
        for (int k = 0; k < 14; ++k) {
            TPixmap pixmap;
            pixmap.width = 4 + k;
            pixmap.height = 4;
            pixmap.pixels.assign(static_cast<std::size_t>(pixmap.width * pixmap.height * 4), 255);
            auto img = std::make_shared<TImg>();
            img->image = CreateImage(pixmap);
            img->w = static_cast<float>(pixmap.width);
            img->h = 4;
            MidHandleImg(img);
            particleImages.push_back(img);
        }
    }

    void TearDown() override
    {
        particleImages.clear();
        AppFixture::TearDown();
    }

    // The game clock at ms from the start of the test.
    void at(int ms) { headless->setClock(100000 + ms); }

    // Draws the package and returns the pictures it drew.
    std::vector<platform::DrawRecord> drawn(TParticlePackage &package)
    {
        headless->clearDraws();
        package.draw();
        return headless->draws();
    }

    static int pictureIndexOf(const platform::DrawRecord &record)
    {
        return record.info.image ? record.info.image->width - 4 : -1;
    }
};
