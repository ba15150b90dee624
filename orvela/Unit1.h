#pragma once
// The moulding-machine mimic: a picture of the machine whose mould, injection unit,
// ejector and lamps move and change colour while the operator runs single
// operations or the automatic moulding cycle.
#include "Bitmap.h"
#include "Controls.h"
#include "Form.h"
#include "Places.h"
#include "Timer.h"

#include <QCoreApplication>

#include <cstdint>
#include <memory>

// The seven pictures, loaded by name from the program's resources.
extern std::unique_ptr<TBitmap> A1, A2, A3, A4, A5, A6, A7;
// Every frame is built on Scene; the two moving composites are drawn onto it.
extern std::unique_ptr<TBitmap> Scene, MouldImage, UnitImage;

// Top-left places in Scene of the mould platen, the injection unit and the ejector rod.
extern int MouldX, MouldY;
extern int UnitX, UnitY;
extern int EjectorX, EjectorY;

// Operating flags: what the manual buttons last did, and the automatic cycle.
extern uint8_t NozzleForward;
extern uint8_t MouldClosed;
extern uint8_t CycleActive;

class TForm1 : public TForm {
    Q_DECLARE_TR_FUNCTIONS(TForm1)

public:
    TForm1();
    ~TForm1() override;

    TBitBtn* BitBtn1 = new TBitBtn(this);
    TBitBtn* BitBtn2 = new TBitBtn(this);
    TBitBtn* BitBtn3 = new TBitBtn(this);
    TBitBtn* BitBtn4 = new TBitBtn(this);
    TBitBtn* BitBtn5 = new TBitBtn(this);
    TBitBtn* BitBtn6 = new TBitBtn(this);
    TBitBtn* BitBtn7 = new TBitBtn(this);
    TBitBtn* BitBtn8 = new TBitBtn(this);
    TBitBtn* BitBtn9 = new TBitBtn(this);
    TTimer* Timer1 = new TTimer(this, 1000, false);

    void FormCreate();
    void FormPaint();

    // Drawing vocabulary; all of it works on Scene except ShowScene and the captions.
    void Fill(Region r, TColor c);
    void FillSurface(Region r, TColor over, TColor c);
    void SwitchOn(Lamp l);
    void SwitchOff(Lamp l);
    void PumpLampsOn();
    void PumpLampsOff();
    void PumpOn();
    void Erase(const QRect& r);
    void DrawOnScene(int x, int y, const TBitmap& picture);
    void ShowScene();
    // ShowScene inside an animation: paced, and on the screen before it returns.
    void ShowFrame();
    // A pause of the sequences, with everything drawn so far on the screen.
    void Hold(int ms);
    void CaptionLit(StatusCaption c);
    void CaptionUnlit(StatusCaption c);
    QPoint RegionPoint(Region r) const;
    QRect LampBox(Lamp l, bool lit) const;

    // The animations; each runs to its end on the window's thread.
    void MoveNozzle(int step);
    void MoveMould(int step);
    void InjectAndPlasticize();
    void Eject(int step);

    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();
    void BitBtn6Click();
    void BitBtn7Click();
    void BitBtn8Click();
    void BitBtn9Click();
    void Timer1Timer();

private:
    void writeCaption(StatusCaption c, TColor color);
    void bringPartsToCycleStart();
};

extern TForm1* Form1;
