/*
 * Registers one GET route for each page file and each language's texts. ServePages() loads the
 * bodies once, at registration, and the routes answer from these copies; Guarded() checks each
 * request and adds the protective headers.
 */
#include "Pages.h"

#include "model/RequestCheck.h"

#include <QFile>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>

namespace web {

namespace {

// What is not listed falls to 'none'. Scripts and styles load only from this server's own files,
// so inline ones in the page would be blocked.
constexpr const char* Policy =
    "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self' data:; connect-src 'self'; "
    "base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

struct PageFile {
    const char* path;
    const char* resource;
    const char* type;
};

constexpr PageFile Files[] = {
    {"/", ":/lptweb/index.html", "text/html; charset=utf-8"},
    {"/style.css", ":/lptweb/style.css", "text/css; charset=utf-8"},
    {"/app.js", ":/lptweb/app.js", "text/javascript; charset=utf-8"},
    {"/pins.js", ":/lptweb/pins.js", "text/javascript; charset=utf-8"},
    {"/analyser.js", ":/lptweb/analyser.js", "text/javascript; charset=utf-8"},
};

// Rebuilds the gate's form of a request head from Qt's request, so that both places apply the same
// RequestAllowed().
QHttpServerResponse Guarded(const QHttpServerRequest& request, const std::set<std::string>& hosts, bool tls,
                            const QByteArray& type, const QByteArray& body)
{
    RequestHead head;
    // Fixed, because the routes accept only GET.
    head.method = "GET";
    head.target = request.url().path().toStdString();
    // Names are lower-cased, as HTTP header names ignore case.
    for (const auto& [name, value] : request.headers())
        head.headers.emplace_back(name.toLower().toStdString(), value.toStdString());
    std::string why;
    if (!RequestAllowed(head, hosts, tls, why)) {
        std::fprintf(stderr, "lptweb: refused %s: %s\n", request.remoteAddress().toString().toUtf8().constData(),
                     why.c_str());
        return QHttpServerResponse("text/plain", "403 Forbidden\n", QHttpServerResponse::StatusCode::Forbidden);
    }
    QHttpServerResponse response(type, body);
    response.setHeader("Content-Security-Policy", Policy);
    response.setHeader("X-Content-Type-Options", "nosniff");
    response.setHeader("X-Frame-Options", "DENY");
    response.setHeader("Referrer-Policy", "no-referrer");
    // Browsers keep no copy, so a reload fetches the page and its scripts afresh.
    response.setHeader("Cache-Control", "no-store");
    response.setHeader("Cross-Origin-Opener-Policy", "same-origin");
    response.setHeader("Cross-Origin-Resource-Policy", "same-origin");
    return response;
}

QByteArray Read(const char* resource)
{
    QFile f(QString::fromLatin1(resource));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

} // namespace

void ServePages(QHttpServer& server, const std::set<std::string>& hosts, bool tls)
{
    for (const PageFile& file : Files) {
        const QByteArray body = Read(file.resource), type = file.type;
        // Captured by value: the handlers outlive this call and its locals. Later changes to the
        // caller's hosts do not reach them.
        server.route(QString::fromLatin1(file.path), QHttpServerRequest::Method::Get,
                     [hosts, tls, body, type](const QHttpServerRequest& request) {
                         return Guarded(request, hosts, tls, type, body);
                     });
    }
    for (const bool russian : {false, true}) {
        // Translated once for each language, so a request costs no catalogue lookup.
        const QByteArray body = PageTexts(russian);
        server.route(QString::fromLatin1(russian ? "/texts-ru.json" : "/texts-en.json"), QHttpServerRequest::Method::Get,
                     [hosts, tls, body](const QHttpServerRequest& request) {
                         return Guarded(request, hosts, tls, "application/json", body);
                     });
    }
}

} // namespace web
