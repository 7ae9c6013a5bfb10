/*
 * Tests property classes and the value records that widget properties are built from. A PROPCLASS
 * fills only what a widget left unset, never its position or offset, and it sets the transition
 * speed, which only a STEPDELTA written after it overrides. CopyProperties copies values deeply,
 * shares the picture and leaves some fields out. The value helpers copy, vary and blend colours
 * and dims, and LoadDims reads numbered dim lists from a text file.
 */
#include "GuiFixture.h"

#include "gui/TDim.h"
#include "gui/TProperties.h"
#include "gui/TRGB.h"
#include "gui/ValueRecords.h"

namespace {

class TPropertiesTest : public GuiFixture {};

TEST_F(TPropertiesTest, ClassesFillOnlyWhatTheWidgetLeftUnset)
{
    const TGuiPtr gui = load(
        "PROPCLASS look {\n SCALE = \"2 2\"\n RGB = \"1 2 3\"\n POSITION = \"50 60 0 0\"\n"
        " ADDDIM = \"5 5 0 0\"\n TXT = fromClass\n ALIGN = UP\n}\n"
        "PROPCLASS slow {\n STEPDELTA = 0.3\n}\n"
        "OBJECT before { SCALE = \"3 3\" PROPCLASS = look }\n"
        "OBJECT after { PROPCLASS = look SCALE = \"3 3\" TXT = own }\n"
        "OBJECT stepThenClass { TXT = x STEPDELTA = 0.1 PROPCLASS = look }\n"
        "OBJECT classThenStep { TXT = x PROPCLASS = look STEPDELTA = 0.1 }\n"
        "OBJECT classStep { TXT = x STEPDELTA = 0.1 PROPCLASS = slow }\n"
        "OBJECT missing { TXT = x PROPCLASS = nothing }\n");
    EXPECT_EQ(output, "");
    // The widget's own SCALE 3 wins whether it comes before or after PROPCLASS. Colour and ALIGN
    // (UP, read as 2) come from the class.
    for (const char16_t *id : {u"before", u"after"}) {
        SCOPED_TRACE(ToUtf8(id));
        const TGuiObject &o = *gui->GetObject(id);
        const TProperties &s = *o.standardProps;
        EXPECT_FLOAT_EQ(s.scale->sx, 3);
        EXPECT_EQ(s.rgb->b, 3);
        EXPECT_EQ(s.dimAlign, 2);
        // A class never passes on a position or an offset.
        EXPECT_EQ(s.dim.x, 0);
        EXPECT_EQ(s.addDim->x, 0);
        EXPECT_EQ(o.dim.x, 0);
    }
    // before has no TXT, so it takes the class's. after sets its own after the class.
    EXPECT_EQ(gui->GetObject(u"before")->standardProps->txt, u"fromClass");
    EXPECT_EQ(gui->GetObject(u"after")->standardProps->txt, u"own");
    // The class always brings its transition speed: a STEPDELTA counts only after it.
    EXPECT_FLOAT_EQ(gui->GetObject(u"stepThenClass")->stepDelta, 1.0f);
    EXPECT_FLOAT_EQ(gui->GetObject(u"classThenStep")->stepDelta, 0.1f);
    // slow's 0.3 replaces the 0.1 set before it.
    EXPECT_FLOAT_EQ(gui->GetObject(u"classStep")->stepDelta, 0.3f);
    // An unknown class prints nothing, and the widget still loads.
    EXPECT_TRUE(gui->GetObject(u"missing"));
}

TEST_F(TPropertiesTest, CopiesAreDeepForValuesAndSharedForPicturesAndFonts)
{
    auto source = NewProperties();
    source->action = ACTION_CLICK;
    source->visible = 1;
    source->scale = CreateScale(2, 3);
    source->rgb = CreateRGB(10, 20, 30, 1);
    source->img = std::make_shared<TImg>();
    source->addDim = CreateDim(4, 5);
    source->onClick = u"x = 1";
    source->pinToString = u"OTHER";
    source->dimAlign = 4;
    source->stepP = 0.2f;
    source->dim = CreateDim4(9, 9, 9, 9);

    const TPropertiesPtr copy = CopyProperties(source);
    EXPECT_EQ(copy->action, ACTION_CLICK);
    EXPECT_EQ(copy->visible, 1);
    EXPECT_FLOAT_EQ(copy->scale->sy, 3);
    EXPECT_EQ(copy->rgb->g, 20);
    EXPECT_EQ(copy->rgb->a, 0); // copied colours lose their alpha
    EXPECT_EQ(copy->img, source->img);
    EXPECT_EQ(copy->dimAlign, 4);
    EXPECT_FLOAT_EQ(copy->stepP, 0.2f);
    // The offset, the click action, the pin target and the position are not carried over.
    EXPECT_FALSE(copy->addDim);
    EXPECT_EQ(copy->onClick, u"");
    EXPECT_EQ(copy->pinToString, u"");
    EXPECT_EQ(copy->dim.x, 0);
    source->scale->sx = 7;
    // The scale was copied, not shared: changing the source afterwards leaves the copy at 2.
    EXPECT_FLOAT_EQ(copy->scale->sx, 2);
    EXPECT_FALSE(CopyProperties(nullptr));
}

TEST_F(TPropertiesTest, ValueRecords)
{
    const TRGB c = CopyRGB(CreateRGB(10, 20, 30, 1));
    EXPECT_EQ(c.r, 10);
    EXPECT_EQ(c.b, 30);
    EXPECT_EQ(c.a, 0);
    // Channels print as whole numbers, cut toward zero: 10.9 gives 10 and 20.2 gives 20.
    EXPECT_EQ(CreateRGB(10.9f, 20.2f, 255, 1).ToString(), u"RGB: 10, 20, 255");

    const TRGB same = CreateRGB(12, 34, 56, 0).GetClose(0);
    EXPECT_EQ(same.r, 12);
    EXPECT_EQ(same.g, 34);
    // GetClose(0) returns the same channels with alpha set to 1.
    EXPECT_EQ(same.a, 1);
    // Over 200 calls, each channel stays within 20 of the source, inside 0..255 and whole: b stays
    // in 108..148.
    for (int i = 0; i < 200; ++i) {
        const TRGB near = CreateRGB(255, 0, 128, 1).GetClose(20);
        ASSERT_LE(near.r, 255);
        ASSERT_GE(near.g, 0);
        ASSERT_GE(near.b, 108);
        ASSERT_LE(near.b, 148);
        ASSERT_EQ(near.b, static_cast<int>(near.b)); // whole steps
    }

    TDim d = CreateDim4(1, 2, 3, 4);
    d.cx = 5;
    d.position = 6;
    d.isBezier = 1;
    // CopyDim keeps cx but resets position to 0. SetDataFromOtherDim takes h and isBezier but
    // leaves the target's cx alone.
    const TDim copy = CopyDim(d);
    EXPECT_EQ(copy.cx, 5);
    EXPECT_EQ(copy.position, 0);
    TDim other;
    other.cx = 99;
    other.SetDataFromOtherDim(d);
    EXPECT_EQ(other.h, 4);
    EXPECT_EQ(other.isBezier, 1);
    EXPECT_EQ(other.cx, 99);

    TRGB out = CreateRGB(0, 0, 0, 0.7f);
    // A quarter of the way: r from 0 to 100 gives 25, and b from 200 to 0 gives 150. out keeps its
    // own alpha of 0.7.
    LerpRGB(CreateRGB(0, 100, 200, 1), CreateRGB(100, 100, 0, 1), 0.25f, out);
    EXPECT_FLOAT_EQ(out.r, 25);
    EXPECT_FLOAT_EQ(out.b, 150);
    EXPECT_FLOAT_EQ(out.a, 0.7f);
    // The returning form gives alpha 0.
    EXPECT_EQ(LerpRGB(out, out, 0.5f).a, 0);
}

TEST_F(TPropertiesTest, DimListsFromAFile)
{
    writeFile("Game/data/effects/route.txt",
              "dims {\n\ti = 3\n\td0 = 100, 200, 150, 180\n\td2 = 7, 8\n}\n");
    const std::vector<TDim> dims = LoadDims(u"Game/data/effects/route.txt");
    ASSERT_EQ(dims.size(), 3u);
    EXPECT_EQ(dims[0].x, 100);
    EXPECT_EQ(dims[0].h, 180);
    EXPECT_EQ(dims[1].x, 0); // missing entry: all zeros
    EXPECT_EQ(dims[1].w, 0);
    EXPECT_EQ(dims[2].y, 8);
    EXPECT_EQ(dims[2].w, 0);
    // LoadDimsXY takes only x and y, so d0's width is left at 0.
    const std::vector<TDim> points = LoadDimsXY(u"Game/data/effects/route.txt");
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0].y, 200);
    EXPECT_EQ(points[0].w, 0);
    // A damaged count looks up no more points than the file has entries.
    writeFile("Game/data/effects/route.txt", "dims {\n\ti = 2000000000\n\td0 = 1, 2\n}\n");
    EXPECT_EQ(LoadDims(u"Game/data/effects/route.txt").size(), 2u);
    testing::internal::CaptureStdout();
    // A missing file gives an empty list; the printout is swallowed.
    EXPECT_TRUE(LoadDims(u"Game/data/effects/none.txt").empty());
    testing::internal::GetCapturedStdout();
}

} // namespace
