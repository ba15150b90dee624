/*
 * Drives the form without an event loop: a test puts values into the registers of a private
 * simulated port, calls the timer's handler itself and reads the drawn pixels back from the form's
 * surface. The entry tests go the other way, typing into a box, clicking its button and looking at
 * what reached the port or at the message box recorded. The drawing tests depend on the form's
 * fixed layout, three columns 120 pixels apart with a row every 25.
 */
#include "CtrlBitLPT.h"
#include "PrivatePort.h"
#include "TestLanguage.h"
#include "Unit1.h"

#include <gtest/gtest.h>

namespace {

// The window on a private port, with message boxes recorded instead of shown.
class Lptregs : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse, so the port and the box recorder
    // are in place before the form's constructor runs and outlast the form.
    PrivatePort port;
    BoxRecorder boxes;
    TForm1 form;

    TColor at(int x, int y) const { return TColor::FromRgb(form.Surface().pixel(x, y)); }
    // The lamp of bit k in the column whose lamps start at x.
    TColor lamp(int x, int k) const { return at(x + 10, 35 + 25 * k + 10); }
    // Near the lamp's left edge at mid height, where the outline runs: for bit 7 of the column at
    // 150 that is (151, 220), against (160, 220) for the lamp's middle.
    TColor rim(int x, int k) const { return at(x + 1, 35 + 25 * k + 10); }
};

} // namespace

TEST(SplitMsbFirst, FillsTheFlagsMostSignificantBitFirst)
{
    for (int v : {0, 1, 0x7F, 0x80, 0xA5, 0xFF}) {
        // Divisor lives outside the test, so it is set to 128, the weight of bit 7, before every
        // call. 0xA5 then gives the flags 1,0,1,0,0,1,0,1.
        Divisor = 128;
        SplitMsbFirst(v, 0);
        for (int i = 0; i < 8; ++i) EXPECT_EQ(BitFlags[i], (v >> (7 - i)) & 1) << v << " flag " << i;
    }
}

TEST_F(Lptregs, StatusSevenFLightsBitsZeroToSixOfTheMiddleColumnAndShows127)
{
    port.Port().Set(lpt::Register::Status, 0x7F);
    form.Timer1Timer();
    EXPECT_EQ(form.Edit2->Text(), "127");
    for (int k = 0; k < 7; ++k) EXPECT_EQ(lamp(150, k), clRed) << "bit " << k;
    EXPECT_EQ(lamp(150, 7), clBtnFace);
    // An unlit lamp has the window's own colour inside, so the grey rim is what proves that it was
    // drawn.
    EXPECT_EQ(rim(150, 7), clGray);
}

TEST_F(Lptregs, ColumnsShowZeroUnlitAndFullRegistersLit)
{
    port.Port().Write(lpt::Register::Data, 0);
    port.Port().Write(lpt::Register::Control, 0xFF);
    form.Timer1Timer();
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(lamp(30, k), clBtnFace) << "data bit " << k;
        EXPECT_EQ(lamp(270, k), clRed) << "control bit " << k;
    }
}

TEST_F(Lptregs, EntryButtonsWriteTheTypedNumber)
{
    // The boxes take decimal, "$" hexadecimal and negative numbers, and the low eight bits are
    // written: 300 is 256 + 44, so 44 goes out, and -1 goes out as 255.
    const struct { TEdit* edit; TBitBtn* button; const char* text; lpt::Register reg; uint8_t value; } cases[] = {
        {form.Edit1, form.BitBtn1, "5", lpt::Register::Data, 5},
        {form.Edit3, form.BitBtn3, "$FF", lpt::Register::Control, 255},
        {form.Edit1, form.BitBtn1, "300", lpt::Register::Data, 300 & 0xFF},
        {form.Edit3, form.BitBtn3, "-1", lpt::Register::Control, 0xFF},
    };
    for (const auto& c : cases) {
        c.edit->SetText(QString::fromUtf8(c.text));
        c.button->Click();
        EXPECT_EQ(port.Writes(c.reg).back(), c.value) << c.text;
        EXPECT_EQ(c.edit->Text(), QString::fromUtf8(c.text)); // the box keeps its text
    }
    EXPECT_TRUE(boxes.Boxes.empty());
}

TEST_F(Lptregs, EmptyOrBadEntryWritesNothingAndShowsTheConversionBox)
{
    const struct { TEdit* edit; TBitBtn* button; const char* text; } cases[] = {
        {form.Edit3, form.BitBtn3, ""},
        {form.Edit1, form.BitBtn1, "12a"},
    };
    for (const auto& c : cases) {
        boxes.Boxes.clear();
        c.edit->SetText(QString::fromUtf8(c.text));
        c.button->Click();
        ASSERT_EQ(boxes.Boxes.size(), 1u);
        EXPECT_EQ(boxes.Boxes[0].Text, testlang::NotAnInteger(QString::fromUtf8(c.text)));
        EXPECT_EQ(boxes.Boxes[0].Flags, unsigned(MB_OK | MB_ICONSTOP));
    }
    // Counts from the port's creation, so neither building the form nor either refused entry may
    // have written.
    EXPECT_EQ(port.Port().JournalEnd(), 0u);
}

TEST_F(Lptregs, RepaintWritesTheBitNumbersOnTheBrushOfTheLastLamp)
{
    // The glyphs depend on the font, so a digit is looked for as any grey pixel in a 12 by 16
    // cell, 20 pixels left of its lamps.
    form.Repaint();
    // Bit numbers 0..7 in grey beside each column; before any tick on the window colour.
    auto greyIn = [&](int x0, int y0) {
        for (int y = y0; y < y0 + 16; ++y)
            for (int x = x0; x < x0 + 12; ++x)
                if (at(x, y) == clGray) return true;
        return false;
    };
    for (int col = 0; col < 3; ++col)
        for (int k = 0; k < 8; ++k) EXPECT_TRUE(greyIn(120 * col + 10, 25 * k + 32)) << col << "," << k;
    EXPECT_EQ(at(10, 32), clBtnFace);

    // With control bit 7 lit at the last tick the digits stand on red.
    port.Port().Write(lpt::Register::Control, 0x80);
    form.Timer1Timer();
    // The digit checked belongs to the data column though the lit bit is in control: the brush is
    // shared by all three.
    form.Repaint();
    EXPECT_EQ(at(10, 32), clRed);
}
