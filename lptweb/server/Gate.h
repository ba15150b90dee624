#pragma once
// The one listening socket. Every connection's first request head is read here,
// within a bound of size and time, and checked (Host, Origin, GET) before any other
// part of Qt sees the connection: a WebSocket upgrade goes to our own
// QWebSocketServer, any other request to the HTTP server, and a refused one gets
// a plain 403 and is closed, never upgraded. (Qt 6.4's HTTP server would upgrade a
// WebSocket request itself, before any check of ours.)
#include "model/RequestCheck.h"

#include <QHostAddress>
#include <QObject>
#include <QSslConfiguration>
#include <QTcpServer>
#include <memory>
#include <set>
#include <string>

class QWebSocket;
class QWebSocketServer;

namespace web {

// The HTTP server's side: connections the gate has let through, handed over as if
// this server had accepted them.
class Handoff : public QTcpServer {
    Q_OBJECT
public:
    using QTcpServer::QTcpServer;
    void Give(QTcpSocket* socket);
};

class Gate : public QObject {
    Q_OBJECT
public:
    static constexpr int HeadTimeoutMs = 10'000;
    static constexpr int MaxWaiting = 128; // connections whose head has not yet come

    Gate(std::set<std::string> hosts, std::optional<QSslConfiguration> tls, QObject* parent = nullptr);
    ~Gate() override;
    bool Listen(const QHostAddress& address, quint16 port, QString& error);
    quint16 Port() const;
    void SetHosts(std::set<std::string> hosts) { hosts_ = std::move(hosts); }
    Handoff* Http() { return handoff_; }
    bool Tls() const { return tls_.has_value(); }

signals:
    void webSocket(QWebSocket* socket);

private:
    void accepted();
    void examine(QTcpSocket* socket);
    void refuse(QTcpSocket* socket, int status, const std::string& why);

    std::set<std::string> hosts_;
    std::optional<QSslConfiguration> tls_;
    QTcpServer* listener_ = nullptr;
    Handoff* handoff_ = nullptr;
    QWebSocketServer* sockets_ = nullptr;
    int waiting_ = 0;
};

} // namespace web
