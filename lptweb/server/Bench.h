#pragma once
// The bench as the browsers share it: the port's journal sent to every browser as
// it grows, the turns, the teacher, the record. Runs on the main thread; reading
// the journal takes no lock, so no browser, however slow, holds up a writer.
#include "model/Record.h"
#include "model/TeacherCode.h"
#include "model/Turns.h"
#include "sim/SimPort.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QTimer>
#include <vector>

class QWebSocket;

namespace web {

class Bench : public QObject {
    Q_OBJECT
public:
    // A browser whose unsent data passes this is sent no edges (they are counted
    // as lost and it is told) until it drains; one stuck that long is dropped.
    static constexpr qint64 MaxUnsentBytes = 1 << 20;
    static constexpr uint64_t StuckDropNs = 10'000'000'000ull;
    static constexpr int PollMs = 10;
    static constexpr int MaxMessagesPerSecond = 100;
    static constexpr int MaxBrowsers = 200;

    Bench(lpt::SimPort& port, std::string code, QString recordPath, QObject* parent = nullptr);
    void Add(QWebSocket* socket);
    int Browsers() const { return int(clients_.size()); }
    const std::string& Code() const { return code_; }
    // Journal entries this bench has sent on (writes that changed a register).
    uint64_t Sent() const { return sent_; }

private:
    struct Client {
        ClientId id = 0;
        QString address;
        std::string name;
        bool teacher = false;
        uint64_t lost = 0;
        uint64_t stuckSinceNs = 0; // 0: keeping up
        uint64_t windowStartNs = 0;
        int messagesInWindow = 0;
        uint8_t pressed = 0, switched = 0; // status bits this browser holds low
    };

    void poll();
    void tick();
    void received(QWebSocket* socket, const QString& text);
    void gone(QWebSocket* socket);
    void close(QWebSocket* socket, const std::string& why);
    void statusLine(Client& c, int line, bool press, bool down);
    void release(ClientId id);
    void afterTurns();
    void sendState();
    void send(QWebSocket* socket, const QJsonObject& message);
    void note(const std::string& name, const std::string& action, const std::string& value = {});

    lpt::SimPort& port_;
    std::string code_;
    Turns turns_;
    Record record_;
    GuessGuard guard_;
    QFile recordFile_;
    QHash<QWebSocket*, Client> clients_;
    lpt::JournalCursor cursor_;
    std::vector<lpt::JournalEntry> pending_; // one poll's entries, kept to spare an allocation each time
    uint64_t epochNs_;
    ClientId nextId_ = 1;
    uint64_t sent_ = 0;
    QTimer poll_, tick_;
};

} // namespace web
