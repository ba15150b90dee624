/*
 * Screens each TCP connection on its first request head, then hands the socket on. accepted()
 * takes sockets from listener_ and starts a timer for each; examine() looks again whenever bytes
 * arrive, until the head is complete. The socket then goes to refuse(), to sockets_ or to
 * handoff_. The property lptweb.waiting marks a socket whose head is still undecided, and waiting_
 * counts these against MaxWaiting.
 */
#include "Gate.h"

#include <QSslServer>
#include <QSslSocket>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketCorsAuthenticator>
#include <QWebSocketServer>
#include <cstdio>

namespace web {

void Handoff::Give(QTcpSocket* socket)
{
    // No longer the gate's child, so destroying the gate does not delete it.
    socket->setParent(nullptr);
    // This server never listens, so newConnection is emitted by hand, after queueing, so that its
    // receiver finds the socket.
    addPendingConnection(socket);
    emit newConnection();
    // The head is already in the socket's buffer: nothing new will arrive to say so.
    emit socket->readyRead();
}

Gate::Gate(std::set<std::string> hosts, std::optional<QSslConfiguration> tls, QObject* parent)
    : QObject(parent), hosts_(std::move(hosts)), tls_(std::move(tls))
{
    if (tls_) {
        auto* ssl = new QSslServer(this);
        ssl->setSslConfiguration(*tls_);
        listener_ = ssl;
    } else {
        listener_ = new QTcpServer(this);
    }
    handoff_ = new Handoff(this);
    // Plain mode even under TLS: sockets from QSslServer arrive already decrypting.
    sockets_ = new QWebSocketServer(QStringLiteral("lptweb"), QWebSocketServer::NonSecureMode, this);
    sockets_->setHandshakeTimeout(HeadTimeoutMs);
    // A second look at the origin, in case a head ever reached the handshake unchecked.
    connect(sockets_, &QWebSocketServer::originAuthenticationRequired, this,
            [this](QWebSocketCorsAuthenticator* a) {
                std::set<std::string> own;
                for (const auto& h : hosts_) own.insert(std::string(tls_ ? "https://" : "http://") + h);
                a->setAllowed(own.count(a->origin().toLower().toStdString()) > 0);
            });
    connect(sockets_, &QWebSocketServer::newConnection, this, [this] {
        while (QWebSocket* s = sockets_->nextPendingConnection()) emit webSocket(s);
    });
    // QSslServer queues a connection only after its TLS handshake, so the head's time starts then.
    connect(listener_, &QTcpServer::pendingConnectionAvailable, this, &Gate::accepted);
}

Gate::~Gate() = default;

bool Gate::Listen(const QHostAddress& address, quint16 port, QString& error)
{
    if (!listener_->listen(address, port)) {
        error = listener_->errorString();
        return false;
    }
    return true;
}

quint16 Gate::Port() const { return listener_->serverPort(); }

void Gate::accepted()
{
    while (QTcpSocket* socket = listener_->nextPendingConnection()) {
        // With 128 already waiting, the next connection is dropped without an answer.
        if (waiting_ >= MaxWaiting) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++waiting_;
        socket->setParent(this);
        socket->setReadBufferSize(MaxHeadBytes + 1);
        // Small frames go at once: Nagle's wait would add tens of milliseconds to every edge.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        // A child of the socket, so it dies with it; examine() finds it by its name.
        auto* timer = new QTimer(socket);
        timer->setSingleShot(true);
        timer->setObjectName(QStringLiteral("head"));
        connect(timer, &QTimer::timeout, socket, [this, socket] { refuse(socket, 408, "no request head within 10 s"); });
        timer->start(HeadTimeoutMs);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { examine(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            if (socket->property("lptweb.waiting").toBool()) --waiting_;
            socket->setProperty("lptweb.waiting", false);
            socket->deleteLater();
        });
        socket->setProperty("lptweb.waiting", true);
        // Bytes that came before readyRead was connected would raise no signal. The property must
        // be set first, or examine() returns at once.
        if (socket->bytesAvailable() > 0) examine(socket);
    }
}

void Gate::examine(QTcpSocket* socket)
{
    if (!socket->property("lptweb.waiting").toBool()) return;
    // Peeked, not read: the server that takes the socket parses the same head again.
    const QByteArray bytes = socket->peek(MaxHeadBytes);
    RequestHead head;
    std::string why;
    const HeadState state = ParseHead(std::string_view(bytes.constData(), size_t(bytes.size())), head, why);
    if (state == HeadState::Incomplete) return;
    if (state == HeadState::Bad) return refuse(socket, 400, why);
    if (!RequestAllowed(head, hosts_, tls_.has_value(), why)) return refuse(socket, 403, why);
    if (head.WebSocket() && head.target != "/ws") return refuse(socket, 403, "a WebSocket on another path than /ws");

    // Let through: from here the socket is the HTTP server's or the WebSocket server's.
    socket->setProperty("lptweb.waiting", false);
    --waiting_;
    // Otherwise the handlers above would go on examining the socket and delete it when it
    // disconnects.
    socket->disconnect(this);
    // The timeout is tied to the socket, not the gate, so the disconnect above leaves it running;
    // it would refuse a live connection.
    delete socket->findChild<QTimer*>(QStringLiteral("head"));
    // Zero lifts the limit set for the head.
    socket->setReadBufferSize(0);
    if (head.WebSocket()) {
        socket->setParent(nullptr);
        sockets_->handleConnection(socket);
        emit socket->readyRead();
    } else {
        handoff_->Give(socket);
    }
}

void Gate::refuse(QTcpSocket* socket, int status, const std::string& why)
{
    std::fprintf(stderr, "lptweb: refused %s: %s\n", socket->peerAddress().toString().toUtf8().constData(), why.c_str());
    const QByteArray reason = status == 403 ? "Forbidden" : status == 408 ? "Request Timeout" : "Bad Request";
    const QByteArray body = QByteArray::number(status) + " " + reason + "\n";
    socket->write("HTTP/1.1 " + QByteArray::number(status) + " " + reason +
                  "\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(body.size()) +
                  "\r\nConnection: close\r\n\r\n" + body);
    socket->setProperty("lptweb.waiting", false);
    --waiting_;
    socket->disconnect(this);
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // Closes after the answer is written out; a peer that does not take it is aborted after 2 s.
    socket->disconnectFromHost();
    QTimer::singleShot(2000, socket, [socket] { socket->abort(); });
}

} // namespace web
