// What the mimic's drawing costs, and how long its paced operations take.
// Composition: one frame of the nozzle motion, and every region's fill, in
// microseconds (Google Benchmark). Then the wall time of each operation and of one
// automatic cycle with pacing on, against the least the pacing allows.
#include "Application.h"
#include "Pacing.h"
#include "Unit1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <thread>

namespace {

// One frame of MoveNozzle: erase, the unit one pixel on, the carriage cylinders,
// the lamp, the sensor, the caption and the scene into the window's surface.
void NozzleFrame(benchmark::State& state)
{
    TForm1& f = *Form1;
    int step = -1;
    for (auto _ : state) {
        f.Erase(Bounds(UnitX, UnitY, 362, 200));
        UnitX += step;
        f.DrawOnScene(UnitX, UnitY, *UnitImage);
        f.Fill(CarriageUpper, clYellow);
        f.Fill(CarriageLower, clYellow);
        f.SwitchOn(Y271);
        f.Fill(SO, Peach);
        f.CaptionLit(NozzleToMould);
        f.ShowScene();
        if (UnitX <= 274 || UnitX >= 332) step = -step;
    }
}
BENCHMARK(NozzleFrame)->Unit(benchmark::kMicrosecond);

// The same frame brought onto the screen now, as the animations do between frames.
void FrameToScreen(benchmark::State& state)
{
    for (auto _ : state) {
        Form1->ShowScene();
        Form1->repaint(QRect(SceneOrigin, Scene->Image().size()));
    }
}
BENCHMARK(FrameToScreen)->Unit(benchmark::kMicrosecond);

// A whole repaint: the scene rebuilt from the pictures, shown, the captions written.
void WholeRepaint(benchmark::State& state)
{
    for (auto _ : state) Form1->Repaint();
}
BENCHMARK(WholeRepaint)->Unit(benchmark::kMicrosecond);

const char* const RegionNames[RegionCount] = {
    "PO", "PC", "ClampCylinder", "CarriageUpper", "CarriageLower", "SC", "SO", "Pump", "TC", "TO",
    "EjectorCylinder", "DV", "DL", "BarrelFront", "BarrelRear", "InjectionCylinder",
};

// A fill that really recolours every time: two colours in turn.
void RegionFill(benchmark::State& state)
{
    const Region r = Region(state.range(0));
    state.SetLabel(RegionNames[r]);
    bool flip = false;
    for (auto _ : state) {
        Form1->Fill(r, flip ? clYellow : Peach);
        flip = !flip;
    }
    Form1->Repaint();
}
BENCHMARK(RegionFill)->DenseRange(0, RegionCount - 1)->Unit(benchmark::kMicrosecond);

struct Operation {
    const char* name;
    void (*run)(TForm1&);
    // The least the pacing allows: frame intervals of 1/60 s, pauses where longer.
    double leastMs;
};

void ReportWallTimes()
{
    const double p = 1000.0 / 60;
    const Operation ops[] = {
        {"MoveNozzle(-1)  59 frames", [](TForm1& f) { f.MoveNozzle(-1); }, 58 * p},
        {"MoveNozzle(1)   59 frames", [](TForm1& f) { f.MoveNozzle(1); }, 58 * p},
        {"MoveMould(2)    28 frames", [](TForm1& f) { f.MoveMould(2); }, 27 * p},
        {"MoveMould(-2)   28 frames", [](TForm1& f) { f.MoveMould(-2); }, 27 * p},
        {"Inject...       52 frames", [](TForm1& f) { f.InjectAndPlasticize(); }, 50 * p + 200},
        {"Eject(1)        61 frames", [](TForm1& f) { f.Eject(1); }, 60 * 20.0},
        {"one cycle      169 frames", [](TForm1& f) { f.Timer1Timer(); }, 106 * p + 3400},
    };
    std::printf("\nWall time with pacing on (frames at least 1/60 s apart):\n");
    std::printf("%-28s %10s %10s %8s\n", "operation", "least ms", "wall ms", "over");
    for (const Operation& op : ops) {
        // A pause first, so the first frame does not wait for the previous operation's last.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        QElapsedTimer t;
        t.start();
        op.run(*Form1);
        const double ms = double(t.nsecsElapsed()) / 1e6;
        std::printf("%-28s %10.1f %10.1f %7.1f%%\n", op.name, op.leastMs, ms, 100.0 * (ms - op.leastMs) / op.leastMs);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Without a display the composition is measured on Qt's offscreen platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    TApplication app(argc, argv);
    Application->CreateForm(Form1);
    if (!Scene) return 1;
    Form1->Show();
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    benchmark::RunSpecifiedBenchmarks();
    Form1->Repaint();
    ReportWallTimes();
    benchmark::Shutdown();
    return 0;
}
