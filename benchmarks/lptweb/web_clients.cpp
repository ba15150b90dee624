// web_clients HOST:PORT N SECONDS [--stall] [--steps PORTNAME]: N browsers' worth of
// WebSocket clients watching lptweb for SECONDS, each reading every frame as the page
// does. With --stall, one more client makes the handshake and then never reads. With
// --steps, the simulated port's journal is read here too, all through the window (it
// holds only 2 s of stepdrive's writes), for the steps made on it. Prints, on one line each:
//   window T0 T1          the monotonic times (ns) the clients watched between
//   entries N lost L      journal entries received (all clients) and those the
//                         server said were lost to them
//   lag p50 P p99 P max M the lag from each entry's journal time to its arrival, in us
//   clients C closed K    clients that were connected at the end, and those closed
//   steps S of W shortest NS lost L   data changes in the window, 4000 a second expected,
//                         the shortest time between two, journal entries missed here
// lptweb's times are its journal's less the epoch its hello gives, on the same
// machine's monotonic clock as ours: the lag is exact, not estimated.
#include "Clock.h"
#include "sim/SimPort.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Lags in 10 us bins up to 10 s; a later one goes to the last bin.
class Histogram {
public:
    static constexpr uint64_t BinNs = 10'000;
    static constexpr size_t Bins = 1'000'000;
    Histogram() : bins_(Bins, 0) {}
    void Add(uint64_t ns)
    {
        ++bins_[std::min(Bins - 1, size_t(ns / BinNs))];
        ++count_;
        max_ = std::max(max_, ns);
    }
    double Percentile(double p) const
    {
        if (count_ == 0) return 0;
        const uint64_t want = std::max<uint64_t>(1, uint64_t(p * double(count_)));
        uint64_t seen = 0;
        for (size_t i = 0; i < Bins; ++i) {
            seen += bins_[i];
            if (seen >= want) return double(i + 1) * double(BinNs) / 1e3;
        }
        return double(max_) / 1e3;
    }
    uint64_t Count() const { return count_; }
    double MaxUs() const { return double(max_) / 1e3; }

private:
    std::vector<uint64_t> bins_;
    uint64_t count_ = 0, max_ = 0;
};

uint32_t U32(const char* at)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(at[i])) << (8 * i);
    return v;
}

struct Watcher {
    QWebSocket* socket = nullptr;
    uint64_t epochNs = 0;
    bool connected = false, closed = false;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: web_clients HOST:PORT N SECONDS [--stall]\n");
        return 2;
    }
    const QString where = QString::fromLocal8Bit(argv[1]);
    const int n = std::atoi(argv[2]);
    const double seconds = std::atof(argv[3]);
    bool stall = false;
    const char* stepsPort = nullptr;
    for (int i = 4; i < argc; ++i) {
        if (std::strcmp(argv[i], "--stall") == 0) stall = true;
        else if (std::strcmp(argv[i], "--steps") == 0 && i + 1 < argc) stepsPort = argv[++i];
        else {
            std::fprintf(stderr, "web_clients: unknown argument %s\n", argv[i]);
            return 2;
        }
    }
    const QString origin = QStringLiteral("http://") + where;
    const QUrl url(QStringLiteral("ws://") + where + QStringLiteral("/ws"));

    Histogram lags;
    uint64_t entries = 0, lost = 0;
    uint64_t from = 0; // entries are counted once every client is in
    std::vector<Watcher> watchers(size_t(std::max(0, n)));
    for (Watcher& w : watchers) {
        w.socket = new QWebSocket(origin, QWebSocketProtocol::VersionLatest, &app);
        QObject::connect(w.socket, &QWebSocket::connected, [&w] { w.connected = true; });
        QObject::connect(w.socket, &QWebSocket::disconnected, [&w] { w.closed = true; });
        QObject::connect(w.socket, &QWebSocket::textMessageReceived, [&](const QString& text) {
            const QJsonObject m = QJsonDocument::fromJson(text.toUtf8()).object();
            const QString t = m.value(QStringLiteral("t")).toString();
            if (t == QStringLiteral("hello")) w.epochNs = m.value(QStringLiteral("epochNs")).toString().toULongLong();
            else if (t == QStringLiteral("lost") && from) lost += uint64_t(m.value(QStringLiteral("n")).toDouble());
        });
        QObject::connect(w.socket, &QWebSocket::binaryMessageReceived, [&](const QByteArray& frame) {
            const uint64_t now = platform::MonotonicNs();
            if (!from || w.epochNs == 0 || frame.size() < 8 || frame[0] != 'E') return;
            const uint32_t count = U32(frame.constData() + 4);
            if (frame.size() < 8 + qsizetype(count) * 12) return;
            for (uint32_t i = 0; i < count; ++i) {
                const char* e = frame.constData() + 8 + 12 * i;
                const uint64_t t = w.epochNs + (uint64_t(U32(e + 4)) << 32 | U32(e));
                lags.Add(now > t ? now - t : 0);
            }
            entries += count;
        });
        w.socket->open(url);
    }

    // The one that stops reading: a handshake, then its receive buffer left to fill.
    QTcpSocket deaf;
    if (stall) {
        const int colon = int(where.lastIndexOf(QLatin1Char(':')));
        deaf.setReadBufferSize(4096);
        deaf.connectToHost(where.left(colon), quint16(where.mid(colon + 1).toUInt()));
        QObject::connect(&deaf, &QTcpSocket::connected, [&] {
            deaf.write("GET /ws HTTP/1.1\r\nHost: " + where.toLatin1() + "\r\nOrigin: " + origin.toLatin1() +
                       "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n"
                       "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n");
        });
    }

    uint64_t t0 = 0, t1 = 0;
    std::unique_ptr<lpt::SimPort> port;
    lpt::JournalCursor cursor;
    uint64_t steps = 0, shortestNs = UINT64_MAX, lastStepNs = 0, journalLost = 0;
    int data = -1;
    QTimer reader;
    if (stepsPort) port = std::make_unique<lpt::SimPort>(stepsPort);
    const auto readJournal = [&] {
        const lpt::JournalBatch b = port->ReadJournal(cursor, [&](const lpt::JournalEntry& e) {
            if (e.reg != lpt::Register::Data || e.timeNs < t0 || (t1 && e.timeNs > t1)) return;
            if (data >= 0 && e.value != data) {
                if (lastStepNs) shortestNs = std::min(shortestNs, e.timeNs - lastStepNs);
                lastStepNs = e.timeNs;
                ++steps;
            }
            data = e.value;
        });
        journalLost += b.lost;
    };
    QObject::connect(&reader, &QTimer::timeout, readJournal);
    QTimer everyone;
    everyone.setInterval(20);
    QObject::connect(&everyone, &QTimer::timeout, [&] {
        if (!std::all_of(watchers.begin(), watchers.end(), [](const Watcher& w) { return w.epochNs != 0 || w.closed; }))
            return;
        everyone.stop();
        t0 = from = platform::MonotonicNs();
        if (port) {
            cursor = port->JournalNow();
            reader.start(10);
        }
        QTimer::singleShot(int(seconds * 1000), Qt::PreciseTimer, &app, [&] {
            t1 = platform::MonotonicNs();
            app.quit();
        });
    });
    everyone.start();
    QTimer::singleShot(int(seconds * 1000) + 20'000, [&] {
        std::fprintf(stderr, "web_clients: not every client was in within 20 s\n");
        app.exit(1);
    });
    if (app.exec() != 0) return 1;

    int open = 0, closed = 0;
    for (const Watcher& w : watchers) (w.closed ? closed : open) += 1;
    std::printf("window %llu %llu\n", (unsigned long long)t0, (unsigned long long)t1);
    std::printf("entries %llu lost %llu\n", (unsigned long long)entries, (unsigned long long)lost);
    std::printf("lag p50 %.0f p99 %.0f max %.0f\n", lags.Percentile(0.5), lags.Percentile(0.99), lags.MaxUs());
    std::printf("clients %d closed %d\n", open, closed);
    if (port) {
        readJournal(); // what came after the last read, up to t1
        std::printf("steps %llu of %.0f shortest %llu lost %llu\n", (unsigned long long)steps, 4000.0 * double(t1 - t0) / 1e9,
                    (unsigned long long)(steps > 1 ? shortestNs : 0), (unsigned long long)journalLost);
    }
    return 0;
}
