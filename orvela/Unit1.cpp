#include "Unit1.h"

#include "Application.h"
#include "Pacing.h"

TForm1* Form1 = nullptr;

std::unique_ptr<TBitmap> A1, A2, A3, A4, A5, A6, A7;
std::unique_ptr<TBitmap> Scene, MouldImage, UnitImage;
int MouldX = 0, MouldY = 0;
int UnitX = 0, UnitY = 0;
int EjectorX = 0, EjectorY = 0;
uint8_t NozzleForward = 0;
uint8_t MouldClosed = 0;
uint8_t CycleActive = 0;

TForm1::TForm1()
{
    SetBounds(211, 105, 821, 595);
    SetMaximized(true);
    SetCaption(tr("                                    Мнемосхема   работы  ТПА   ORVELA  170         V 1.0   (Demo)"));
    SetBorderIcons(false, false);
    SetFont({.Name = QStringLiteral("MS Sans Serif"), .Height = -10});
    OnCreate = [this] { FormCreate(); };
    OnPaint = [this] { FormPaint(); };

    const TFont nozzle{.Height = -11, .Color = clMaroon, .Style = fsBold};
    const TFont mould{.Height = -11, .Color = clNavy, .Style = fsBold};
    auto large = [](TColor color) { return TFont{.Height = -15, .Color = color, .Style = fsBold}; };
    struct ButtonRow {
        TBitBtn* button;
        int left, top, width, height;
        const char* caption;
        TFont font;
        void (TForm1::*click)();
    };
    // Marked here, translated in the loop below (context TForm1).
    const ButtonRow buttons[] = {
        {BitBtn1, 357, 542, 61, 62, QT_TR_NOOP("Сопло <-"), nozzle, &TForm1::BitBtn1Click},   // nozzle forward
        {BitBtn2, 357, 607, 61, 62, QT_TR_NOOP("Сопло ->"), nozzle, &TForm1::BitBtn2Click},   // nozzle back
        {BitBtn3, 292, 607, 61, 62, QT_TR_NOOP("Форма ->"), mould, &TForm1::BitBtn3Click},    // close the mould
        {BitBtn4, 293, 542, 61, 62, QT_TR_NOOP("Форма <-"), mould, &TForm1::BitBtn4Click},    // open the mould
        {BitBtn5, 428, 542, 62, 62, QT_TR_NOOP("Толкат."), large(clWindowText), &TForm1::BitBtn5Click}, // ejector
        {BitBtn6, 499, 543, 62, 62, QT_TR_NOOP("Цикл"), large(clRed), &TForm1::BitBtn6Click},  // start the cycle
        {BitBtn7, 501, 608, 61, 62, QT_TR_NOOP("Стоп"), large(clRed), &TForm1::BitBtn7Click},  // stop the cycle
        {BitBtn8, 429, 608, 62, 62, QT_TR_NOOP("Впрыск"), large(clTeal), &TForm1::BitBtn8Click}, // injection
        {BitBtn9, 585, 590, 176, 27, QT_TR_NOOP("Закрыть программу"), large(clMaroon), &TForm1::BitBtn9Click},
    };
    for (const ButtonRow& b : buttons) {
        b.button->SetFont(b.font);
        b.button->SetBounds(b.left, b.top, b.width, b.height);
        b.button->SetCaption(tr(b.caption));
        b.button->OnClick = [this, click = b.click] { (this->*click)(); };
    }
    BitBtn7->SetEnabled(false);
    SetTabOrder({BitBtn1, BitBtn2, BitBtn3, BitBtn4, BitBtn5, BitBtn6, BitBtn7, BitBtn8, BitBtn9});
    Timer1->OnTimer = [this] { Timer1Timer(); };
}

TForm1::~TForm1()
{
    for (auto* p : {&A1, &A2, &A3, &A4, &A5, &A6, &A7, &Scene, &MouldImage, &UnitImage}) p->reset();
    if (Form1 == this) Form1 = nullptr;
}

void TForm1::FormCreate()
{
    const std::pair<std::unique_ptr<TBitmap>*, const char*> pictures[] = {
        {&A1, "A1"}, {&A2, "A2"}, {&A3, "A3"}, {&A4, "A4"}, {&A5, "A5"}, {&A6, "A6"}, {&A7, "A7"},
    };
    for (const auto& [picture, name] : pictures) {
        *picture = std::make_unique<TBitmap>();
        (*picture)->LoadFromResourceName(QString::fromLatin1(name));
    }
    Scene = std::make_unique<TBitmap>();
    Scene->SetSize(A1->Width(), A1->Height());
    MouldImage = std::make_unique<TBitmap>();
    MouldImage->SetSize(A2->Width(), A2->Height());
    MouldImage->Canvas()->Draw(0, 0, *A2);
    MouldImage->Canvas()->Draw(130, 50, *A3);
    UnitImage = std::make_unique<TBitmap>();
    UnitImage->SetSize(A4->Width(), A4->Height());
    UnitImage->Canvas()->Draw(0, 0, *A4);
    UnitImage->Canvas()->Draw(322, 113, *A7);
    // A7 goes transparent only now, after its opaque copy into the unit; A3 never does.
    MouldImage->Transparent = true;
    UnitImage->Transparent = true;
    A5->Transparent = true;
    A6->Transparent = true;
    A7->Transparent = true;
    MouldX = 79, MouldY = 63;
    UnitX = 332, UnitY = 23;
    EjectorX = 208, EjectorY = 113;
}

void TForm1::FormPaint()
{
    if (!Scene) return; // the pictures never loaded; the program is ending
    DrawOnScene(0, 0, *A1);
    DrawOnScene(MouldX, MouldY, *MouldImage);
    DrawOnScene(UnitX, UnitY, *UnitImage);
    ShowScene();
    for (int c = 0; c < CaptionCount; ++c) CaptionUnlit(StatusCaption(c));
}

void TForm1::BitBtn1Click()
{
    if (NozzleForward != 0 || CycleActive != 0) return;
    MoveNozzle(-1);
    NozzleForward = 1;
}

void TForm1::BitBtn2Click()
{
    if (NozzleForward != 1 || CycleActive != 0) return;
    MoveNozzle(1);
    NozzleForward = 0;
}

void TForm1::BitBtn3Click()
{
    if (MouldClosed != 0 || CycleActive != 0) return;
    MoveMould(2);
    MouldClosed = 1;
}

void TForm1::BitBtn4Click()
{
    if (MouldClosed != 1 || CycleActive != 0) return;
    MoveMould(-2);
    MouldClosed = 0;
}

void TForm1::BitBtn5Click()
{
    // The ejector may only run with the mould open.
    if (CycleActive != 0 || MouldX != 79) return;
    Eject(1);
}

void TForm1::BitBtn8Click()
{
    if (CycleActive != 0) return;
    InjectAndPlasticize();
}

void TForm1::BitBtn6Click()
{
    CycleActive = 1;
    bringPartsToCycleStart();
    Timer1->SetEnabled(true);
    BitBtn6->SetEnabled(false);
    BitBtn7->SetEnabled(true);
}

// The cycle moves the parts by fixed amounts, so it starts from the nozzle forward
// and the mould open, whatever the manual buttons left. The manual flags are cleared:
// from here the cycle and Stop own both parts, and after Stop they are at home again.
void TForm1::bringPartsToCycleStart()
{
    if (MouldClosed != 0) {
        MoveMould(-2);
        MouldClosed = 0;
    }
    if (NozzleForward != 0) NozzleForward = 0;
    else MoveNozzle(-1);
}

void TForm1::BitBtn7Click()
{
    Timer1->SetEnabled(false);
    CycleActive = 0;
    MoveNozzle(1);
    BitBtn6->SetEnabled(true);
    BitBtn7->SetEnabled(false);
}

void TForm1::BitBtn9Click() { Close(); }

void TForm1::Timer1Timer()
{
    // A close handled just before this tick ends the program; no further cycle.
    if (Application->Terminated()) return;
    MoveMould(2);
    InjectAndPlasticize();
    Hold(2000);
    MoveMould(-2);
    Eject(1);
}
