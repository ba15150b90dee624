// What the bench costs: drawing a deep trace window, following the journal at
// stepdrive's write rate (and what it reports when starved), and a live view at
// 60 frames a second beside a writer going at that rate. Prints figures.
#include "AnalyserView.h"
#include "Clock.h"
#include "JournalFeed.h"
#include "LabWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int WritesPerSecond = 128000; // stepdrive's passes, one data write each
const uint8_t Phases[4] = {1, 2, 4, 8};

uint64_t threadCpuNs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return uint64_t(ts.tv_sec) * 1'000'000'000u + uint64_t(ts.tv_nsec);
}

// stepdrive at `hz`: round(32000 / hz) passes a step.
uint8_t phaseAt(long pass, int hz) { return Phases[(pass / std::max(1, (32000 + hz / 2) / hz)) % 4]; }

double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

void traceFrame()
{
    lab::LaneModel lanes;
    lab::Capture capture;
    lanes.Start(1'000'000'000, {0, 0x7F, 0});
    for (long pass = 0; pass < WritesPerSecond; ++pass)
        lanes.Add({1'000'000'000 + uint64_t(pass) * 1'000'000'000 / WritesPerSecond, lpt::Register::Data, phaseAt(pass, 3000)});
    capture.SetDivision(100'000'000); // 1 s a screen
    capture.Update(lanes, lanes.LastNs());
    capture.Stop();
    lab::AnalyserView view(lanes, capture);
    view.resize(1200, view.sizeHint().height());
    view.SetNow(lanes.LastNs());
    std::vector<double> ms;
    for (int k = 0; k < 300; ++k) {
        QElapsedTimer t;
        t.start();
        view.Redraw();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("trace frame, 1 s of stepdrive at 3000 Hz (%llu entries, %zu D0 edges), %d px wide: "
                "median %.3f ms, p99 %.3f ms\n",
                (unsigned long long)lanes.Entries(), lanes.LaneOf(lpt::Line::D0).Edges().size(),
                view.width() - lab::AnalyserView::LabelWidth, percentile(ms, 0.5), percentile(ms, 0.99));
}

// A writer at stepdrive's rate, in 1 ms bursts on absolute deadlines.
class Writer {
public:
    explicit Writer(const std::string& port) : thread_([this, port] { run(port); }) {}
    ~Writer()
    {
        stop_ = true;
        thread_.join();
    }
    long Writes() const { return writes_; }

private:
    void run(const std::string& name)
    {
        lpt::SimPort port(name);
        uint64_t deadline = platform::MonotonicNs();
        long pass = 0;
        while (!stop_) {
            for (int k = 0; k < WritesPerSecond / 1000; ++k) port.Write(lpt::Register::Data, phaseAt(pass++, 3000));
            writes_ = pass;
            platform::SleepUntilNs(deadline += 1'000'000);
        }
    }
    std::atomic<bool> stop_{false};
    std::atomic<long> writes_{0};
    std::thread thread_;
};

void follow(const std::string& name, int pumpEveryMs, double seconds)
{
    lab::JournalFeed feed(std::make_unique<lpt::SimPort>(name));
    lab::LaneModel lanes;
    lab::MotorModel motor;
    feed.Begin(lanes, motor);
    uint64_t cpu = 0;
    Writer writer(name);
    const uint64_t end = platform::MonotonicNs() + uint64_t(seconds * 1e9);
    while (platform::MonotonicNs() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(pumpEveryMs));
        const uint64_t c0 = threadCpuNs();
        feed.Pump(lanes, motor);
        cpu += threadCpuNs() - c0;
    }
    std::printf("journal follow, read every %d ms, %.0f s at %d writes/s: %llu entries read, %llu lost, "
                "reader %.2f %% of a core (%.1f M entries/s of reading)\n",
                pumpEveryMs, seconds, WritesPerSecond, (unsigned long long)lanes.Entries(),
                (unsigned long long)lanes.LostTotal(), 100.0 * double(cpu) / (seconds * 1e9),
                cpu ? double(lanes.Entries()) / (double(cpu) / 1e9) / 1e6 : 0.0);
}

void liveView(const std::string& name, double seconds)
{
    lab::LabWindow window(std::make_unique<lab::JournalFeed>(std::make_unique<lpt::SimPort>(name)));
    window.resize(1250, 840);
    window.show();
    Writer writer(name);
    const uint64_t c0 = threadCpuNs();
    QElapsedTimer wall;
    wall.start();
    QEventLoop loop;
    QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
    const double cpu = double(threadCpuNs() - c0);
    std::vector<double> tick;
    for (int k = 0; k < 120; ++k) {
        const uint64_t t0 = threadCpuNs();
        window.Tick();
        tick.push_back(double(threadCpuNs() - t0) / 1e6);
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    std::printf("live view at %d ms a frame beside %d writes/s for %.0f s: %.1f %% of a core, %llu entries, %llu lost; "
                "a frame's reading and drawing alone (no painting on screen): median %.3f ms of processor time\n",
                lab::LabWindow::FrameMs, WritesPerSecond, seconds, 100.0 * cpu / (double(wall.nsecsElapsed())),
                (unsigned long long)window.Lanes().Entries(), (unsigned long long)window.Lanes().LostTotal(),
                percentile(tick, 0.5));
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::string name = "bench-lptlab-" + std::to_string(getpid());
    lpt::SimPort::Unlink(name);
    traceFrame();
    follow(name, 16, 3);
    follow(name, 2500, 5); // starved: the journal holds about 2 s of these writes
    liveView(name, 3);
    lpt::SimPort::Unlink(name);
    return 0;
}
