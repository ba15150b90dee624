#pragma once
// The register monitor: data, status and control registers as columns of eight
// lamps, refreshed every 20 ms, and entry of a value for data and control.
#include "Controls.h"
#include "Form.h"
#include "Timer.h"

#include <QCoreApplication>

#include <array>
#include <cstdint>

// Module state beside the window: the register read last, its bits most
// significant first, and the divisor SplitMsbFirst works down from.
extern int RegisterValue;
extern std::array<uint8_t, 8> BitFlags;
extern int Divisor;

int SplitMsbFirst(int value, int index);

class TForm1 : public TForm {
    Q_DECLARE_TR_FUNCTIONS(TForm1)

public:
    TForm1();

    TLabel* Label1 = new TLabel(this);
    TLabel* Label2 = new TLabel(this);
    TLabel* Label3 = new TLabel(this);
    TEdit* Edit1 = new TEdit(this);
    TEdit* Edit3 = new TEdit(this);
    TBitBtn* BitBtn1 = new TBitBtn(this);
    TBitBtn* BitBtn3 = new TBitBtn(this);
    TEdit* Edit2 = new TEdit(this);
    TTimer* Timer1 = new TTimer(this, 20, false);

    void DrawRegisterColumn(int x);
    void Timer1Timer();
    void FormPaint();
    void BitBtn1Click();
    void BitBtn3Click();
};

extern TForm1* Form1;
