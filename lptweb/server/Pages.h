#pragma once
// What the HTTP server serves: the page's own files (built into the program) and its
// texts in each language, with a content security policy, and nothing else. Every
// request is checked again here (a connection may carry several), as the gate
// checks its first.
#include <QByteArray>
#include <QString>
#include <set>
#include <string>

class QHttpServer;

namespace web {

void ServePages(QHttpServer& server, const std::set<std::string>& hosts, bool tls);

// The page's texts as JSON, {"key": "text", ...}, in English or, with `russian`, in Russian.
QByteArray PageTexts(bool russian);

} // namespace web
