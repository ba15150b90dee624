// The four animations: the nozzle and mould motions, injection with
// plasticization, and the ejector strokes. Each draws frame after frame without
// returning to the message loop.
#include "Unit1.h"

#include "Pacing.h"

void TForm1::MoveNozzle(int step)
{
    const bool forward = step < 0;
    PumpOn();
    for (int frame = 0; frame < 58; ++frame) {
        Erase(Bounds(UnitX, UnitY, 362, 200));
        UnitX += step;
        DrawOnScene(UnitX, UnitY, *UnitImage);
        Fill(CarriageUpper, clYellow);
        Fill(CarriageLower, clYellow);
        if (forward) {
            SwitchOn(Y271);
            Fill(SO, Peach);
            CaptionLit(NozzleToMould);
        } else {
            SwitchOn(Y272);
            Fill(SC, Peach);
            Fill(SO, Peach);
            CaptionLit(NozzleBack);
        }
        ShowFrame();
    }
    Fill(forward ? SC : SO, clRed);
    Fill(Pump, IdleWhite);
    Fill(CarriageUpper, Olive);
    Fill(CarriageLower, Olive);
    PumpLampsOff();
    SwitchOff(Y271);
    SwitchOff(Y272);
    ShowFrame();
    CaptionUnlit(NozzleToMould);
    CaptionUnlit(NozzleBack);
}

void TForm1::MoveMould(int step)
{
    const bool closing = step > 0;
    PumpOn();
    if (closing) {
        SwitchOn(Y102);
        Fill(PO, Peach);
        CaptionLit(CloseMould);
    } else {
        SwitchOn(Y101);
        Fill(PC, Peach);
        CaptionLit(OpenMould);
    }
    for (int frame = 0; frame < 27; ++frame) {
        Erase(Bounds(MouldX, MouldY, 141, 160));
        MouldX += step;
        DrawOnScene(MouldX, MouldY, *MouldImage);
        Fill(ClampCylinder, clYellow);
        ShowFrame();
    }
    Fill(Pump, IdleWhite);
    Fill(ClampCylinder, Olive);
    SwitchOff(Y102);
    SwitchOff(Y101);
    PumpLampsOff();
    Fill(closing ? PC : PO, clRed);
    ShowFrame();
    CaptionUnlit(CloseMould);
    CaptionUnlit(OpenMould);
}

void TForm1::InjectAndPlasticize()
{
    // The rod end starts where the unit's picture holds its resting copy.
    int sx = UnitX + 322;
    const int sy = UnitY + 113;
    CaptionLit(Injecting);
    PumpLampsOn();
    Fill(Pump, clYellow);
    Fill(DL, Peach);
    for (int frame = 0; frame < 25; ++frame) {
        // Erased to the background, not to the unit: the rod leaves the cylinder.
        Erase(Bounds(sx, sy, 27, 15));
        --sx;
        DrawOnScene(sx, sy, *A7);
        Fill(InjectionCylinder, clYellow);
        Fill(BarrelFront, Aqua);
        SwitchOn(Y352);
        ShowFrame();
    }
    Fill(DV, Peach);
    ShowFrame();
    Hold(200);
    for (int frame = 0; frame < 25; ++frame) {
        // The unit's picture is put back over the moving rod end, its resting copy included.
        DrawOnScene(UnitX, UnitY, *UnitImage);
        Fill(DL, Peach);
        ++sx;
        DrawOnScene(sx, sy, *A7);
        Fill(InjectionCylinder, clYellow);
        Fill(BarrelRear, Aqua);
        SwitchOn(Y351);
        SwitchOn(Y601);
        ShowFrame();
    }
    Fill(BarrelRear, PaleGreen);
    Fill(Pump, IdleWhite);
    Fill(InjectionCylinder, Olive);
    SwitchOff(Y351);
    SwitchOff(Y601);
    PumpLampsOff();
    Fill(DL, clRed);
    ShowFrame();
    CaptionUnlit(Injecting);
}

void TForm1::Eject(int step)
{
    int partX = 225, partY = 132;
    int d = step;
    CaptionLit(EjectorRuns);
    // The pump turns yellow only if it is idle; the artwork's own white stays.
    FillSurface(Pump, IdleWhite, clYellow);
    for (int stroke = 0; stroke < 6; ++stroke) {
        PumpLampsOn();
        if (d == 1) {
            SwitchOn(Y103);
            SwitchOff(Y104);
            Fill(TC, Peach);
            Fill(TO, clRed);
        } else {
            SwitchOn(Y104);
            SwitchOff(Y103);
            Fill(TO, Peach);
            Fill(TC, clRed);
        }
        for (int frame = 0; frame < 10; ++frame) {
            Erase(Bounds(EjectorX, EjectorY, 11, 61));
            EjectorX += d;
            DrawOnScene(EjectorX, EjectorY, *A3);
            if (CycleActive != 0) {
                // A moulded part drops into the bin, behind the frame and the bin's front.
                Erase(Bounds(partX, partY, 28, 42));
                partY += 3;
                DrawOnScene(partX, partY, *A6);
                DrawOnScene(215, 193, *A5);
            }
            Fill(EjectorCylinder, clYellow);
            ShowFrame();
            Hold(20);
        }
        d = -d;
        ++partX;
    }
    Fill(Pump, IdleWhite);
    Fill(EjectorCylinder, Olive);
    SwitchOff(Y103);
    SwitchOff(Y104);
    PumpLampsOff();
    ShowFrame();
    CaptionUnlit(EjectorRuns);
}
