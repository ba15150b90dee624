// What the bench costs: drawing a deep trace window, following the journal at
// stepdrive's write rate (and what it reports when starved), and the whole
// program's processor share idle and beside writers at pulsegen's and
// stepdrive's rates. Prints figures; `bench_lptlab SECONDS` sets each share's
// measuring time.
#include "Clock.h"
#include "capture/Measure.h"
#include "capture/TraceColumns.h"
#include "sources/JournalFeed.h"
#include "views/AnalyserView.h"
#include "views/DecodedLanes.h"
#include "window/LabWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <sys/resource.h>
#include <sys/wait.h>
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

void stepdriveSecond(lab::LaneModel& lanes);

void traceFrame()
{
    lab::LaneModel lanes;
    lab::Capture capture;
    stepdriveSecond(lanes);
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

// 1 s of stepdrive at 3000 Hz, as the trace frame draws it.
void stepdriveSecond(lab::LaneModel& lanes)
{
    lanes.Start(1'000'000'000, {0, 0x7F, 0});
    for (long pass = 0; pass < WritesPerSecond; ++pass)
        lanes.Add({1'000'000'000 + uint64_t(pass) * 1'000'000'000 / WritesPerSecond, lpt::Register::Data, phaseAt(pass, 3000)});
}

// The period row's share of a frame: the decoded rows drawn with the row on D0
// (3000 Hz steps: a D0 period every 1.33 ms) less the same with it on a line
// that never changes, whole and as a live window moving on a frame at a time.
void periodRow()
{
    lab::LaneModel lanes;
    stepdriveSecond(lanes);
    const int width = 1200, label = lab::AnalyserView::LabelWidth;
    const double nsPerPixel = 1e9 / (width - label); // 1 s a screen
    auto whole = [&](lpt::Line line) {
        std::vector<double> ms;
        for (int k = 0; k < 200; ++k) {
            lab::DecodedLanes rows(lanes);
            QElapsedTimer t;
            t.start();
            rows.Update({label, width, 1'000'000'000, nsPerPixel, lanes.FirstNs(), lanes.LastNs(), 1, line, false});
            ms.push_back(t.nsecsElapsed() / 1e6);
        }
        return percentile(ms, 0.5);
    };
    // Live: the window's right edge moves 16.67 ms a frame over the second, at 100 ms a screen.
    auto live = [&](lpt::Line line) {
        std::vector<double> ms;
        lab::DecodedLanes rows(lanes);
        const double liveNsPerPixel = 1e8 / (width - label);
        for (uint64_t right = 1'100'000'000; right < 2'000'000'000; right += 16'666'667) {
            QElapsedTimer t;
            t.start();
            rows.Update({label, width, right - 100'000'000, liveNsPerPixel, lanes.FirstNs(), right, 1, line, false});
            ms.push_back(t.nsecsElapsed() / 1e6);
        }
        return percentile(ms, 0.5);
    };
    const double withRow = whole(lpt::Line::D0), without = whole(lpt::Line::nStrobe);
    const double liveWith = live(lpt::Line::D0), liveWithout = live(lpt::Line::nStrobe);
    std::printf("period row on D0, 1 s of stepdrive at 3000 Hz: decoded rows drawn whole %.3f ms (%.3f ms without "
                "periods: the row costs %.3f ms); live at 100 ms a screen, a frame %.3f ms (%.3f ms: %.3f ms)\n",
                withRow, without, withRow - without, liveWith, liveWithout, liveWith - liveWithout);
}

// A live frame beside pulsegen at 500 Hz with the mouse held still over D0, against the same
// with the mouse away: the reading by the mouse costs the lanes under it and its text.
void hoverFrames()
{
    auto median = [](bool hover) {
        lab::LaneModel lanes;
        lab::Capture capture;
        lanes.Start(1'000'000'000, {0, 0x7F, 0});
        capture.SetDivision(10'000'000);
        lab::AnalyserView view(lanes, capture);
        view.resize(1200, view.sizeHint().height());
        uint64_t t = 1'000'000'000, next = t;
        int flips = 0;
        std::vector<double> ms;
        for (int k = 0; k < 600; ++k) {
            t += 16'666'667;
            for (; next <= t; next += 1'000'000) lanes.Add({next, lpt::Register::Data, uint8_t(++flips & 1)});
            capture.Update(lanes, t);
            view.SetNow(t);
            if (k == 20 && hover) {
                const QPoint at(600, lab::AnalyserView::LaneTop(0) + lab::AnalyserView::LaneHeight / 2);
                QMouseEvent move(QEvent::MouseMove, at, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
                QCoreApplication::sendEvent(&view, &move);
            }
            QElapsedTimer timer;
            timer.start();
            view.Refresh();
            if (k >= 40) ms.push_back(timer.nsecsElapsed() / 1e6);
        }
        return percentile(ms, 0.5);
    };
    const double still = median(true), away = median(false);
    std::printf("live frame beside a 500 Hz wave, 1108 px wide: median %.3f ms with the mouse still over D0 "
                "(its pulse's width beside it), %.3f ms with the mouse away\n",
                still, away);
}

// Fit on a capture holding the most the live view keeps: 4,000,000 edges over
// a minute, D0-D3 stepping. Fit itself, and the first frame it asks for (every
// column decimated anew).
void fitLarge()
{
    lab::LaneModel lanes;
    lanes.Start(1'000'000'000, {0, 0x7F, 0});
    constexpr long Steps = 2'000'000; // a step turns one coil off and the next on: two edges
    for (long k = 0; k < Steps; ++k)
        lanes.Add({1'000'000'000 + uint64_t(k) * 29'000, lpt::Register::Data, Phases[k % 4]});
    size_t edges = 0;
    for (int k = 0; k < lpt::LineCount; ++k) edges += lanes.LaneOf(lpt::LineAt(k)).Edges().size();
    lab::Capture capture;
    capture.Update(lanes, lanes.LastNs());
    capture.Stop();
    capture.Update(lanes, lanes.LastNs());
    lab::AnalyserView view(lanes, capture);
    view.resize(1200, view.sizeHint().height());
    view.SetNow(lanes.LastNs());
    std::vector<double> fit, frame;
    for (int k = 0; k < 20; ++k) {
        capture.SetDivision(10'000'000); // away, then back to the whole
        view.Redraw();
        QElapsedTimer t;
        t.start();
        capture.Fit(capture.Known(lanes, lanes.LastNs()));
        fit.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        view.Redraw();
        frame.push_back(t.nsecsElapsed() / 1e6);
    }
    // Of that frame, the readout's figures of D0 over the whole window, pulse by pulse.
    std::vector<double> measure;
    for (int k = 0; k < 20; ++k) {
        QElapsedTimer t;
        t.start();
        const lab::Measurement m = lab::Measure(lanes.LaneOf(lpt::Line::D0), capture.LeftNs(), capture.RightNs());
        measure.push_back(t.nsecsElapsed() / 1e6 + 0 * m.edges);
    }
    // The lanes' columns decimated anew, and the decoded rows drawn anew, alone.
    const int traceWidth = view.width() - lab::AnalyserView::LabelWidth;
    const double nsPerPixel = double(capture.SpanNs()) / traceWidth;
    const lab::TimeSpan known = capture.Known(lanes, lanes.LastNs());
    std::vector<double> columns, rows;
    for (int k = 0; k < 20; ++k) {
        lab::TraceColumns fresh;
        QElapsedTimer t;
        t.start();
        fresh.Update(lanes, capture.LeftNs(), nsPerPixel, traceWidth, known);
        columns.push_back(t.nsecsElapsed() / 1e6);
        lab::DecodedLanes decoded(lanes);
        t.restart();
        decoded.Update({lab::AnalyserView::LabelWidth, view.width(), capture.LeftNs(), nsPerPixel, known.fromNs, known.toNs,
                        1, lpt::Line::D0, false});
        rows.push_back(t.nsecsElapsed() / 1e6);
    }
    // The same frame on 1 s of stepdrive at 3000 Hz (128k entries): a frame
    // after Fit or any change of time base costs this whatever the capture,
    // for its grid and labels drawn anew.
    std::vector<double> small;
    {
        lab::LaneModel second;
        stepdriveSecond(second);
        lab::Capture c;
        c.Update(second, second.LastNs());
        c.Stop();
        c.Update(second, second.LastNs());
        lab::AnalyserView v(second, c);
        v.resize(1200, v.sizeHint().height());
        v.SetNow(second.LastNs());
        for (int k = 0; k < 20; ++k) {
            c.SetDivision(10'000'000);
            v.Redraw();
            c.Fit(c.Known(second, second.LastNs()));
            QElapsedTimer t;
            t.start();
            v.Redraw();
            small.push_back(t.nsecsElapsed() / 1e6);
        }
    }
    std::printf("Fit on 1 s of stepdrive at 3000 Hz (128000 entries): its first frame median %.3f ms, p99 %.3f ms\n",
                percentile(small, 0.5), percentile(small, 0.99));
    std::printf("Fit on %zu edges over %.1f s: the fit %.4f ms, its first frame (%.1f s a screen) median %.3f ms, p99 %.3f ms; "
                "in it the readout's pulse-by-pulse figures of D0 (%zu edges) %.3f ms, the lanes' columns %.3f ms, "
                "the decoded rows %.3f ms\n",
                edges, double(lanes.LastNs() - lanes.FirstNs()) / 1e9, percentile(fit, 0.5), double(capture.SpanNs()) / 1e9,
                percentile(frame, 0.5), percentile(frame, 0.99), lanes.LaneOf(lpt::Line::D0).Edges().size(),
                percentile(measure, 0.5), percentile(columns, 0.5), percentile(rows, 0.5));
}

// Writes as the programs do: with perMs 0 one flip of D0 a millisecond
// (pulsegen at 500 Hz); else `perMs` passes a millisecond of stepdrive at
// 3000 Hz, each phase change at its own time and the rewrites of a phase
// between them in a burst after it, as stepdrive's sleeping loop writes them.
void writeUntil(const std::string& name, int perMs, const std::atomic<bool>& stop, std::atomic<long>& writes)
{
    lpt::SimPort port(name);
    const uint64_t origin = platform::MonotonicNs();
    const uint64_t passNs = perMs > 0 ? 1'000'000u / uint64_t(perMs) : 1'000'000u;
    uint64_t deadline = origin;
    long pass = 0;
    while (!stop) {
        if (perMs == 0) {
            port.Write(lpt::Register::Data, uint8_t(++pass & 1));
            deadline += 1'000'000;
        } else {
            const uint64_t now = platform::MonotonicNs();
            while (origin + uint64_t(pass) * passNs <= now) port.Write(lpt::Register::Data, phaseAt(pass++, 3000));
            // On to the pass that changes the phase.
            long next = pass;
            while (phaseAt(next, 3000) == phaseAt(pass - 1, 3000)) ++next;
            deadline = origin + uint64_t(next) * passNs;
        }
        writes = pass;
        platform::SleepUntilNs(deadline);
    }
}

// A writer at stepdrive's rate in a thread of this process.
class Writer {
public:
    explicit Writer(const std::string& port)
        : thread_([this, port] { writeUntil(port, WritesPerSecond / 1000, stop_, writes_); })
    {
    }
    ~Writer()
    {
        stop_ = true;
        thread_.join();
    }
    long Writes() const { return writes_; }

private:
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

uint64_t processCpuNs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return uint64_t(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1'000'000'000u +
           uint64_t(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1000u;
}

// The writer as a process of its own, so the window's process share is its own.
pid_t spawnWriter(const std::string& name, int perMs)
{
    const pid_t pid = fork();
    if (pid == 0) {
        std::atomic<bool> never{false};
        std::atomic<long> writes{0};
        writeUntil(name, perMs, never, writes);
        _exit(0);
    }
    if (pid < 0) std::perror("fork");
    return pid;
}

// The whole lptlab process (every thread) for `seconds` of its own event loop,
// as a share of one core: the window is offscreen, so no X server is counted.
double liveShare(const std::string& name, int writerPerMs, double seconds)
{
    lab::LabWindow window(std::make_unique<lab::JournalFeed>(std::make_unique<lpt::SimPort>(name)));
    window.resize(1250, 840);
    window.show();
    const pid_t writer = writerPerMs >= 0 ? spawnWriter(name, writerPerMs) : -1;
    QEventLoop loop;
    QTimer::singleShot(1000, &loop, &QEventLoop::quit); // settle: the first frames draw everything
    loop.exec();
    const uint64_t c0 = processCpuNs();
    QElapsedTimer wall;
    wall.start();
    QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
    const double share = 100.0 * double(processCpuNs() - c0) / double(wall.nsecsElapsed());
    if (writer > 0) {
        kill(writer, SIGTERM);
        waitpid(writer, nullptr, 0);
    }
    return share;
}

void liveViews(const std::string& name, double seconds)
{
    const double idle = liveShare(name, -1, seconds);
    const double pulse = liveShare(name, 0, seconds);
    const double step = liveShare(name, WritesPerSecond / 1000, seconds);
    std::printf("lptlab live view, whole process, %.0f s each at %d ms a frame (offscreen, no X server): "
                "idle %.1f %%, beside a 500 Hz writer %.1f %%, beside %d writes/s %.1f %% of a core\n",
                seconds, lab::LabWindow::FrameMs, idle, pulse, WritesPerSecond, step);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::string name = "bench-lptlab-" + std::to_string(getpid());
    lpt::SimPort::Unlink(name);
    traceFrame();
    periodRow();
    fitLarge();
    hoverFrames();
    // `bench_lptlab frames`: the frames' figures alone, without the processor shares.
    if (argc > 1 && std::string(argv[1]) == "frames") return 0;
    follow(name, 16, 3);
    follow(name, 2500, 5); // starved: the journal holds about 2 s of these writes
    liveViews(name, argc > 1 ? std::atof(argv[1]) : 5);
    lpt::SimPort::Unlink(name);
    return 0;
}
