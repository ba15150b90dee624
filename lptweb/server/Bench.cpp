/*
 * Joins the browsers' sockets to one simulated port. One timer sends the port's journal to the
 * browsers as binary frames, another moves the turns on each second, and each text message is
 * parsed, checked against the turn or the teacher's flag and carried out. Changes of turn come
 * back as events, which afterTurns turns into released lines and rows of the record; it must run
 * after the turns change and before sendState, so the browsers hear of a state already settled.
 * Closing a socket removes its client, so references to that client end there.
 */
#include "Bench.h"

#include "Clock.h"
#include "PortPins.h"
#include "model/Message.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QWebSocket>
#include <cstdio>
#include <cstring>

namespace web {

namespace {

// Lowest byte first whatever the machine's own order: 300 becomes 2C 01 00 00.
void PutU32(char* at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) at[i] = char((v >> (8 * i)) & 0xFF);
}

std::string Hex(int v)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", unsigned(v) & 0xFF);
    return text;
}

} // namespace

Bench::Bench(lpt::SimPort& port, std::string code, QString recordPath, QObject* parent)
    : QObject(parent), port_(port), code_(std::move(code)), recordFile_(recordPath), epochNs_(platform::MonotonicNs())
{
    // Starts at the journal's present end, so writes from before the bench existed are not sent.
    cursor_ = port_.JournalNow();
    if (!recordPath.isEmpty()) {
        // Asked before opening, because opening for append creates the file; a file that already
        // has rows gets no second header.
        const bool fresh = !recordFile_.exists() || recordFile_.size() == 0;
        if (recordFile_.open(QIODevice::Append | QIODevice::Text) && fresh) recordFile_.write(Record::Header);
        recordFile_.flush();
    }
    poll_.setTimerType(Qt::PreciseTimer);
    connect(&poll_, &QTimer::timeout, this, &Bench::poll);
    poll_.start(PollMs);
    connect(&tick_, &QTimer::timeout, this, &Bench::tick);
    tick_.start(1000);
}

void Bench::Add(QWebSocket* socket)
{
    if (clients_.size() >= MaxBrowsers) {
        socket->close(QWebSocketProtocol::CloseCodeTooMuchData, QStringLiteral("too many browsers"));
        socket->deleteLater();
        return;
    }
    socket->setParent(this);
    socket->setMaxAllowedIncomingMessageSize(MaxMessageBytes);
    socket->setMaxAllowedIncomingFrameSize(MaxMessageBytes);
    Client c;
    // Turns knows a browser by this number, not by its socket, so an event can still name one that
    // has left.
    c.id = nextId_++;
    c.address = socket->peerAddress().toString();
    clients_.insert(socket, c);
    connect(socket, &QWebSocket::textMessageReceived, this, [this, socket](const QString& t) { received(socket, t); });
    connect(socket, &QWebSocket::binaryMessageReceived, this, [this, socket](const QByteArray&) {
        close(socket, "a binary message");
    });
    connect(socket, &QWebSocket::disconnected, this, [this, socket] { gone(socket); });
    const lpt::RegisterValues r = port_.Registers();
    send(socket, {{"t", "hello"},
                  {"id", double(c.id)},
                  {"port", QString::fromStdString(port_.ShortName())},
                  {"epochNs", QString::number(epochNs_)},
                  {"levels", QJsonArray{r[0], r[1], r[2]}}});
    sendState();
}

void Bench::poll()
{
    constexpr size_t EntryBytes = 12;
    pending_.clear();
    const lpt::JournalBatch batch = port_.ReadJournal(cursor_, [&](const lpt::JournalEntry& e) { pending_.push_back(e); },
                                                      20'000);
    // A write of the value a register already holds is no edge: a program that writes at
    // every pass (stepdrive: 128,000 a second) would otherwise send each browser thirty
    // times what the page draws, over the class's network and into its bounded store.
    QByteArray frame(8, '\0');
    // The frame is 'E', the three levels before the first entry, the count in four bytes, then 12
    // bytes an entry: time in eight, register, value and two zeros. The first 8 bytes are filled
    // in once the count is known.
    uint32_t count = 0;
    // A running copy: the frame must carry batch.levels as they were, since the page applies the
    // entries on top of them. From a level of 0, writes of 0, 255, 255 leave one entry, 255.
    lpt::RegisterValues levels = batch.levels;
    for (const lpt::JournalEntry& e : pending_) {
        uint8_t& level = levels[size_t(e.reg)];
        if (e.value == level) continue;
        level = e.value;
        const uint64_t t = e.timeNs > epochNs_ ? e.timeNs - epochNs_ : 0;
        char entry[EntryBytes] = {};
        PutU32(entry, uint32_t(t));
        PutU32(entry + 4, uint32_t(t >> 32));
        entry[8] = char(e.reg);
        entry[9] = char(e.value);
        frame.append(entry, EntryBytes);
        ++count;
    }
    const uint64_t now = platform::MonotonicNs();
    if (batch.lost > 0)
        for (auto it = clients_.begin(); it != clients_.end(); ++it) it->lost += batch.lost;
    if (count == 0 && batch.lost == 0) return;
    frame[0] = 'E';
    for (int i = 0; i < 3; ++i) frame[1 + i] = char(batch.levels[size_t(i)]);
    PutU32(frame.data() + 4, count);
    sent_ += count;
    // Closed after the loop, because close erases from clients_ and would spoil the iterator.
    QList<QWebSocket*> drop;
    for (auto it = clients_.begin(); it != clients_.end(); ++it) {
        QWebSocket* s = it.key();
        Client& c = it.value();
        if (s->bytesToWrite() > MaxUnsentBytes) {
            c.lost += count;
            // Zero means not stuck; the time is set at the first skipped frame and cleared once
            // the socket has drained enough.
            if (c.stuckSinceNs == 0) c.stuckSinceNs = now;
            if (now - c.stuckSinceNs > StuckDropNs) drop.append(s);
            continue;
        }
        c.stuckSinceNs = 0;
        if (c.lost > 0) {
            // Goes before the frame, so the page learns of the gap before it draws what follows
            // it.
            send(s, {{"t", "lost"}, {"n", double(c.lost)}});
            c.lost = 0;
        }
        if (count > 0) s->sendBinaryMessage(frame);
    }
    for (QWebSocket* s : drop) close(s, "stopped reading for 10 s");
}

void Bench::tick()
{
    turns_.Tick(platform::MonotonicNs());
    // Turns has only queued its events so far; this releases the lines of a turn that ran out and
    // writes the rows.
    afterTurns();
    sendState();
}

void Bench::received(QWebSocket* socket, const QString& text)
{
    auto it = clients_.find(socket);
    // A message can still be delivered after its client was removed.
    if (it == clients_.end()) return;
    Client& c = it.value();
    const uint64_t now = platform::MonotonicNs();
    if (now - c.windowStartNs > 1'000'000'000) {
        c.windowStartNs = now;
        c.messagesInWindow = 0;
    }
    // Counted before parsing, so pings and refused messages count too. The window opens with the
    // first message more than a second after the last one opened.
    if (++c.messagesInWindow > MaxMessagesPerSecond) return close(socket, "over 100 messages a second");
    const QByteArray utf8 = text.toUtf8();
    std::string why;
    const auto m = ParseMessage(std::string_view(utf8.constData(), size_t(utf8.size())), why);
    // The client is erased by close, so c must not be touched after it.
    if (!m) return close(socket, why);

    const std::string who = c.teacher ? std::string("teacher") : c.name;
    auto refuse = [&](const char* key) { send(socket, {{"t", "refused"}, {"why", key}}); };
    const bool drives = turns_.Drives(c.id);
    switch (m->verb) {
    case Verb::Ping:
        // The page learns the server's clock from this answer's round trip.
        send(socket, {{"t", "pong"}, {"nowNs", double(platform::MonotonicNs() - epochNs_)}});
        // Returns past sendState, as the refusals do; otherwise each ping would send the state to
        // every browser.
        return;
    case Verb::Join:
        if (c.teacher) return refuse("teacher");
        if (turns_.Join(c.id, m->text, now)) {
            // Set only when the join succeeds, so a second join can't rename someone who is
            // already queued or driving.
            c.name = m->text;
            note(c.name, "join");
        }
        break;
    case Verb::Leave:
        // Asked before Leave takes the entry out. A driver gets no such row, since the end of the
        // turn is recorded by afterTurns.
        if (turns_.Place(c.id)) note(who, "leave");
        turns_.Leave(c.id, now);
        break;
    case Verb::WriteData:
    case Verb::WriteControl:
        if (!drives) return refuse("turn");
        port_.Write(m->verb == Verb::WriteData ? lpt::Register::Data : lpt::Register::Control, uint8_t(m->value));
        note(who, m->verb == Verb::WriteData ? "write data" : "write control", Hex(m->value));
        break;
    case Verb::Press:
    case Verb::Switch:
        if (!drives) return refuse("turn");
        statusLine(c, m->line, m->verb == Verb::Press, m->value != 0);
        break;
    case Verb::Teacher: {
        uint64_t waitNs = 0;
        const std::string address = c.address.toStdString();
        // Comes before the comparison, so during a wait even the right code is turned down and
        // nothing is learned from the answer.
        if (!guard_.Allowed(address, now, waitNs)) {
            send(socket, {{"t", "teacher"}, {"ok", false}, {"waitMs", double(waitNs / 1'000'000)}});
            break;
        }
        if (SameCode(code_, m->text)) {
            guard_.Succeeded(address);
            // A teacher drives by taking over, not by queueing, so a place or turn held as a
            // student is given up here.
            turns_.Leave(c.id, now);
            c.teacher = true;
            note("teacher", "teacher in", address);
            send(socket, {{"t", "teacher"}, {"ok", true}});
        } else {
            guard_.Failed(address, now);
            // Records the address but not what was typed, which may be nearly the code.
            note("", "wrong teacher's code", address);
            send(socket, {{"t", "teacher"}, {"ok", false}, {"waitMs", 0}});
        }
        break;
    }
    case Verb::TakeOver:
    case Verb::EndTurn:
    case Verb::Length:
    case Verb::Lock:
    case Verb::Record:
        if (!c.teacher) return refuse("teacher only");
        if (m->verb == Verb::TakeOver) {
            // Written first, because the name of the driver being replaced is gone after the call;
            // the same holds for ending a turn.
            note("teacher", "take over", turns_.DriverName());
            turns_.TakeOver(c.id, "teacher", now);
        } else if (m->verb == Verb::EndTurn) {
            note("teacher", "end turn", turns_.DriverName());
            turns_.EndTurn(now);
        } else if (m->verb == Verb::Length) {
            turns_.SetLengthNs(uint64_t(m->value) * 1'000'000'000ull, now);
            note("teacher", "turn length", std::to_string(m->value));
        } else if (m->verb == Verb::Lock) {
            turns_.SetLocked(m->value != 0, now);
            note("teacher", m->value ? "lock" : "unlock");
        } else {
            // Noted before the CSV is built, so the download contains its own row.
            note("teacher", "download record");
            send(socket, {{"t", "record"}, {"csv", QString::fromStdString(record_.Csv())}});
        }
        break;
    }
    afterTurns();
    sendState();
}

// Sets or clears the browser's hold on a line and drives the wire from button and switch together.
// The two masks are separate so that one doesn't undo the other: with the switch on, pressing and
// letting go leaves the line low until the switch goes off too.
void Bench::statusLine(Client& c, int line, bool press, bool down)
{
    const lpt::LineInfo& info = lpt::Info(lpt::LineAt(line));
    const uint8_t bit = uint8_t(1u << info.bit);
    uint8_t& mask = press ? c.pressed : c.switched;
    mask = down ? uint8_t(mask | bit) : uint8_t(mask & ~bit);
    const bool low = ((c.pressed | c.switched) & bit) != 0;
    const uint8_t status = port_.Registers()[size_t(lpt::Register::Status)];
    port_.Set(lpt::Register::Status, lpt::WithWireLevel(lpt::LineAt(line), status, !low));
    note(c.teacher ? "teacher" : c.name, press ? (down ? "press" : "let go") : (down ? "switch on" : "switch off"),
         info.name);
}

// Lets every status line this browser still holds go high again, and clears both masks. The caller
// must run it while the client is in clients_; for an id no longer there, or one that holds
// nothing, it does nothing.
void Bench::release(ClientId id)
{
    for (auto it = clients_.begin(); it != clients_.end(); ++it) {
        Client& c = it.value();
        if (c.id != id) continue;
        for (int line = FirstStatusLine; line <= LastStatusLine; ++line) {
            const uint8_t bit = uint8_t(1u << lpt::Info(lpt::LineAt(line)).bit);
            if (((c.pressed | c.switched) & bit) == 0) continue;
            c.pressed &= uint8_t(~bit);
            c.switched &= uint8_t(~bit);
            const uint8_t status = port_.Registers()[size_t(lpt::Register::Status)];
            port_.Set(lpt::Register::Status, lpt::WithWireLevel(lpt::LineAt(line), status, true));
            note(c.teacher ? "teacher" : c.name, "released", lpt::Info(lpt::LineAt(line)).name);
        }
    }
}

void Bench::afterTurns()
{
    for (const TurnEvent& e : turns_.TakeEvents()) {
        // Events come in order, so on a takeover the old driver's lines are released before the
        // new turn is noted.
        if (e.kind == TurnEvent::Ended) {
            release(e.id);
            note(e.name, "turn ends", e.why);
        } else {
            note(e.name, "turn starts", e.name == "teacher" ? std::string() : std::to_string(turns_.LengthNs() / 1'000'000'000));
        }
    }
}

void Bench::sendState()
{
    const uint64_t now = platform::MonotonicNs();
    QJsonArray queue;
    for (const auto& n : turns_.QueueNames()) queue.append(QString::fromStdString(n));
    const auto driver = turns_.Driver();
    // The queue is the same for all, but place, wait and rights differ, so each browser gets its
    // own message.
    for (auto it = clients_.begin(); it != clients_.end(); ++it) {
        const Client& c = it.value();
        send(it.key(), {{"t", "state"},
                        {"nowNs", double(now - epochNs_)},
                        {"driver", driver ? QJsonValue(QString::fromStdString(turns_.DriverName())) : QJsonValue()},
                        {"teacherDrives", turns_.TeacherDrives()},
                        {"leftMs", double(turns_.LeftNs(now) / 1'000'000)},
                        {"queue", queue},
                        {"locked", turns_.Locked()},
                        {"lengthS", double(turns_.LengthNs() / 1'000'000'000)},
                        {"browsers", int(clients_.size())},
                        {"place", double(turns_.Place(c.id))},
                        {"waitMs", double(turns_.WaitNs(c.id, now) / 1'000'000)},
                        {"drives", turns_.Drives(c.id)},
                        {"teacher", c.teacher}});
    }
}

void Bench::send(QWebSocket* socket, const QJsonObject& message)
{
    // A browser that stopped reading gets nothing more until it drains (then it is told what it lost).
    if (socket->bytesToWrite() > MaxUnsentBytes) return;
    socket->sendTextMessage(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
}

void Bench::close(QWebSocket* socket, const std::string& why)
{
    std::fprintf(stderr, "lptweb: closed %s: %s\n", socket->peerAddress().toString().toUtf8().constData(), why.c_str());
    // A WebSocket close frame has room for 123 bytes of reason, so a long one is cut.
    socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QString::fromStdString(why).left(100));
    socket->abort();
    // The abort may already have run this through the disconnected signal; the second call then
    // finds no client and returns.
    gone(socket);
}

// Takes a browser out in a fixed order: what is needed later is copied, its lines are released
// while its masks exist, the client is erased, and then its turn or place is given up.
void Bench::gone(QWebSocket* socket)
{
    auto it = clients_.find(socket);
    if (it == clients_.end()) return;
    const ClientId id = it->id;
    const std::string name = it->teacher ? std::string("teacher") : it->name;
    const bool had = turns_.Drives(id) || turns_.Place(id);
    release(id);
    clients_.erase(it);
    // Deferred, because this may be running inside one of the socket's own signals.
    socket->deleteLater();
    turns_.Leave(id, platform::MonotonicNs(), "gone");
    // A browser that neither drove nor queued leaves no row.
    if (had) note(name, "gone");
    afterTurns();
    sendState();
}

void Bench::note(const std::string& name, const std::string& action, const std::string& value)
{
    // The same line goes to memory and file; without an open file the record is kept in memory
    // alone.
    const std::string line = record_.Add({QDateTime::currentMSecsSinceEpoch(), name, action, value});
    if (recordFile_.isOpen()) {
        recordFile_.write(line.data(), qint64(line.size()));
        // Flushed row by row, so no row waits in Qt's buffer to be lost if the program dies.
        recordFile_.flush();
    }
}

} // namespace web
