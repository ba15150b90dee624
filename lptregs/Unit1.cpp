/*
 * Reads three port registers on a timer and paints each as a column of lamps, with text entry for
 * writing two of them. A reading travels through globals: it goes into RegisterValue, then
 * DrawRegisterColumn resets Divisor and has SplitMsbFirst fill BitFlags before it paints. The
 * registers share these globals, so each is drawn before the next is read.
 */
#include "Unit1.h"

#include "CtrlBitLPT.h"
#include "SysUtils.h"

TForm1* Form1 = nullptr;
int RegisterValue = 0;
std::array<uint8_t, 8> BitFlags{};
int Divisor = 128;

// Divisor must be 128 on entry and value within 0 to 255; the eight halvings leave Divisor at 0.
// For 165 the flags become 1 0 1 0 0 1 0 1, the remainder going 37, 5, 1, 0.
int SplitMsbFirst(int value, int index)
{
    for (int i = 0; i < 8; ++i) {
        BitFlags[i] = static_cast<uint8_t>(value / Divisor);
        if (BitFlags[i] == 1) value -= Divisor;
        Divisor /= 2;
    }
    return BitFlags[index];
}

TForm1::TForm1()
{
    SetBounds(192, 114, 342, 374);
    SetCaption(tr("          Регистры      LPT"));
    SetBorderIcons(false, false);
    SetFont({.Name = QStringLiteral("MS Sans Serif"), .Height = -11});
    OnPaint = [this] { FormPaint(); };

    const TFont heading{.Height = -15, .Color = clNavy, .Style = fsBold};
    const TFont entry{.Height = -16, .Style = fsBold};
    const TFont button{.Height = -11, .Color = clMaroon, .Style = fsBold};
    Label1->SetFont(heading);
    Label1->SetBounds(9, 5, 81, 16);
    Label1->SetCaption(tr("Data  H378 "));
    Label2->SetFont(heading);
    Label2->SetBounds(114, 5, 87, 16);
    Label2->SetCaption(tr("Status H379 "));
    Label3->SetFont(heading);
    Label3->SetBounds(231, 5, 95, 16);
    Label3->SetCaption(tr("Control H37A "));
    Edit1->SetFont(entry);
    Edit1->SetBounds(22, 267, 40, 28);
    Edit3->SetFont(entry);
    Edit3->SetBounds(258, 267, 41, 28);
    BitBtn1->SetFont(button);
    BitBtn1->SetBounds(18, 309, 44, 21);
    BitBtn1->SetCaption(tr("ВВОД"));
    BitBtn1->OnClick = [this] { BitBtn1Click(); };
    BitBtn3->SetFont(button);
    BitBtn3->SetBounds(255, 309, 47, 21);
    BitBtn3->SetCaption(tr("ВВОД"));
    BitBtn3->OnClick = [this] { BitBtn3Click(); };
    Edit2->SetFont(entry);
    Edit2->SetBounds(142, 267, 41, 28);
    SetTabOrder({Edit1, Edit3, BitBtn1, BitBtn3, Edit2});

    Timer1->OnTimer = [this] { Timer1Timer(); };
    Timer1->SetEnabled(true);
}

void TForm1::DrawRegisterColumn(int x)
{
    Divisor = 128;
    SplitMsbFirst(RegisterValue, 0);
    TCanvas* c = Canvas();
    c->Pen.Width = 3;
    c->Pen.Color = clGray;
    // BitFlags[7] is bit 0, drawn topmost at y = 210 - 175 = 35, beside its digit at y 32; bit 7
    // is lowest, at y 210.
    for (int n = 7; n >= 0; --n) {
        c->Brush.Color = BitFlags[n] == 1 ? clRed : clBtnFace;
        c->Ellipse(x, 210 - 25 * n, x + 20, 230 - 25 * n);
    }
}

void TForm1::Timer1Timer()
{
    RegisterValue = PortRead(DataPort) & 0xFF;
    DrawRegisterColumn(30);
    RegisterValue = PortRead(StatusPort) & 0xFF;
    DrawRegisterColumn(150);
    // RegisterValue still holds the status here; the next read replaces it.
    Edit2->SetText(IntToStr(RegisterValue));
    RegisterValue = PortRead(ControlPort) & 0xFF;
    DrawRegisterColumn(270);
}

void TForm1::FormPaint()
{
    // Paints the digits alone; the lamps come back with the next timer tick.
    TCanvas* c = Canvas();
    for (int col = 0; col < 3; ++col) {
        for (int k = 0; k < 8; ++k) {
            c->Font.SetSize(12);
            c->Font.Color = clGray;
            c->TextOut(120 * col + 10, 25 * k + 32, IntToStr(k));
        }
    }
}

void TForm1::BitBtn1Click() { PortWrite(DataPort, StrToInt(Edit1->Text())); }

void TForm1::BitBtn3Click() { PortWrite(ControlPort, StrToInt(Edit3->Text())); }
