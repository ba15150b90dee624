// The drawing vocabulary the animations are written in: fills, lamps, erasing,
// pictures, showing the scene and the operation captions.
#include "Unit1.h"

#include "Pacing.h"

QPoint TForm1::RegionPoint(Region r) const
{
    const RegionPlace& p = Regions[r];
    return Place(p.anchor, p.x, p.y, UnitX, UnitY);
}

QRect TForm1::LampBox(Lamp l, bool lit) const
{
    const LampPlace& p = Lamps[l];
    const Box& b = lit ? p.lit : p.off;
    const QPoint tl = Place(p.anchor, b.left, b.top, UnitX, UnitY);
    const QPoint br = Place(p.anchor, b.right, b.bottom, UnitX, UnitY);
    return Rect(tl.x(), tl.y(), br.x(), br.y());
}

void TForm1::Fill(Region r, TColor c)
{
    TCanvas* s = Scene->Canvas();
    s->Brush.Color = c;
    const QPoint p = RegionPoint(r);
    s->FloodFill(p.x(), p.y(), clBlack, fsBorder);
}

void TForm1::FillSurface(Region r, TColor over, TColor c)
{
    TCanvas* s = Scene->Canvas();
    s->Brush.Color = c;
    const QPoint p = RegionPoint(r);
    s->FloodFill(p.x(), p.y(), over, fsSurface);
}

void TForm1::SwitchOn(Lamp l)
{
    Scene->Canvas()->Brush.Color = clRed;
    Scene->Canvas()->Ellipse(LampBox(l, true));
}

void TForm1::SwitchOff(Lamp l)
{
    Scene->Canvas()->Brush.Color = LampOff;
    Scene->Canvas()->Ellipse(LampBox(l, false));
}

void TForm1::PumpLampsOn()
{
    for (Lamp l : PumpLamps) SwitchOn(l);
}

void TForm1::PumpLampsOff()
{
    for (Lamp l : PumpLamps) SwitchOff(l);
}

void TForm1::PumpOn()
{
    Fill(Pump, clYellow);
    PumpLampsOn();
}

void TForm1::Erase(const QRect& r) { Scene->Canvas()->CopyRect(r, *A1->Canvas(), r); }

void TForm1::DrawOnScene(int x, int y, const TBitmap& picture) { Scene->Canvas()->Draw(x, y, picture); }

void TForm1::ShowScene() { Canvas()->Draw(SceneOrigin.x(), SceneOrigin.y(), *Scene); }

void TForm1::ShowFrame()
{
    WaitForNextFrame();
    ShowScene();
    // The animation keeps the thread, so the frame is painted and flushed now,
    // together with any caption written since the last one.
    Update();
    FrameShown();
}

void TForm1::Hold(int ms)
{
    // What the last step changed (a caption unlit after the last frame) is on the
    // screen before the thread stops for the pause.
    Update();
    Pause(ms);
}

void TForm1::writeCaption(StatusCaption c, TColor color)
{
    TCanvas* w = Canvas();
    w->Font = Font();
    w->Font.SetSize(12);
    w->Font.Color = color;
    w->Brush.Color = Color;
    const CaptionPlace& p = StatusCaptions[c];
    w->TextOut(p.x, p.y, tr(p.text));
}

void TForm1::CaptionLit(StatusCaption c) { writeCaption(c, clMaroon); }

void TForm1::CaptionUnlit(StatusCaption c) { writeCaption(c, clSilver); }
