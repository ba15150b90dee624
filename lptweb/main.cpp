// lptweb: the bench in a browser. Serves the shared simulated port's pins, registers,
// status lines and journal to every browser that opens its address, and lets one of
// them at a time drive it, in turns, with a teacher over them.
#include "Language.h"
#include "QuoteArg.h"
#include "SuiteVersion.h"
#include "TerminationSignals.h"
#include "model/RequestCheck.h"
#include "model/TeacherCode.h"
#include "select/PortSelect.h"
#include "server/Bench.h"
#include "server/Gate.h"
#include "server/Pages.h"
#include "server/Terminal.h"
#include "sim/SimPort.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHostInfo>
#include <QHttpServer>
#include <QLoggingCategory>
#include <QNetworkInterface>
#include <QRandomGenerator>
#include <QSocketNotifier>
#include <QSslKey>
#include <QStandardPaths>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <unistd.h>

namespace {

// Exit status for a wrong command line, apart from the 1 that fail() gives when the start itself
// goes wrong.
constexpr int UsageError = 2;

// Only marked for translation here: the catalogues are loaded in main, later than this is
// initialised, so T looks the text up at each print.
const char* const Usage = QT_TRANSLATE_NOOP("lptweb",
    "usage: lptweb [--listen HOST:PORT] [--port NAME] [--tls CERT KEY]\n"
    "       lptweb --help | --version\n"
    "Serves the bench on the shared simulated port NAME (as LPT_PORT chooses it when not\n"
    "given) to browsers at http://HOST:PORT/ (127.0.0.1:8080 when not given; a class uses\n"
    "--listen 0.0.0.0:8080), https:// with --tls and the certificate and key files given.\n");

std::string T(const char* text) { return language::TranslateUtf8("lptweb", text); }

int fail(const std::string& why)
{
    std::fprintf(stderr, "lptweb: %s\n", why.c_str());
    return 1;
}

int usage(const std::string& why)
{
    std::fprintf(stderr, "lptweb: %s\n", why.c_str());
    std::fputs(T(Usage).c_str(), stderr);
    return UsageError;
}

// The defaults listen on this machine alone. An unset simName leaves the choice to LPT_PORT, and
// --tls fills cert and key together, so an empty cert means plain HTTP.
struct Options {
    QString host = QStringLiteral("127.0.0.1");
    quint16 port = 8080;
    std::optional<std::string> simName;
    QString cert, key;
};

// Takes HOST:PORT apart and writes to o only when both halves are good, so a refused text leaves
// the options as they were.
bool ParseListen(const QString& text, Options& o)
{
    // The last colon parts host from port, since an IPv6 host has colons of its own: [::1]:8080
    // gives [::1] and 8080, and the brackets come off below. A colon in first place would mean an
    // empty host and is refused.
    const int colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0) return false;
    QString host = text.left(colon);
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']'))) host = host.mid(1, host.size() - 2);
    bool ok = false;
    const uint port = text.mid(colon + 1).toUInt(&ok);
    if (!ok || port > 65535) return false;
    // QHostAddress takes numeric addresses and looks no names up, so localhost is replaced before
    // the check; another host name is refused.
    if (host == QLatin1String("localhost")) host = QStringLiteral("127.0.0.1");
    if (QHostAddress(host).isNull()) return false;
    o.host = host;
    o.port = quint16(port);
    return true;
}

// The names a browser may reach this server by: the address listened on, or every
// address of the machine for a wildcard, with localhost and the machine's name.
std::vector<std::string> OwnNames(const QHostAddress& address)
{
    std::vector<std::string> names;
    auto add = [&](const QHostAddress& a) {
        // An IPv6 address with a scope is tied to one network interface and its text names that
        // interface, so it is left off the list.
        if (a.protocol() == QAbstractSocket::IPv6Protocol && !a.scopeId().isEmpty()) return;
        names.push_back(a.toString().toStdString());
    };
    const bool any = address == QHostAddress::AnyIPv4 || address == QHostAddress::AnyIPv6 || address == QHostAddress::Any;
    if (any) {
        for (const QHostAddress& a : QNetworkInterface::allAddresses()) add(a);
        const QString host = QHostInfo::localHostName().toLower();
        if (!host.isEmpty()) {
            names.push_back(host.toStdString());
            names.push_back(host.toStdString() + ".local");
        }
    } else {
        add(address);
    }
    // A wildcard takes in the loopback address too, so localhost reaches the server in both cases.
    if (address.isLoopback() || any) names.push_back("localhost");
    return names;
}

QString RecordPath()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // The XDG rules have a relative path ignored, so it falls back to the home folder just as an
    // unset variable does.
    if (state.isEmpty() || !QDir::isAbsolutePath(state)) state = QDir::homePath() + QStringLiteral("/.local/state");
    const QString dir = state + QStringLiteral("/lpt-suite/lptweb");
    QDir().mkpath(dir);
    return dir + QStringLiteral("/record-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")) +
           QStringLiteral(".csv");
}

} // namespace

int main(int argc, char** argv)
{
    language::Load({"lpt", "lptweb"});
    Options o;
    // Options are taken from left to right and the first wrong one ends the run; a repeated one
    // overrides the earlier. --help and --version answer at once, ahead of the root check and
    // before a port is touched.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(T(Usage).c_str(), stdout);
            return 0;
        }
        if (a == "--version") {
            std::printf("lptweb (LPT suite) %s\n", LPT_SUITE_VERSION);
            return 0;
        }
        if (a == "--listen") {
            if (i + 1 >= argc || !ParseListen(QString::fromLocal8Bit(argv[i + 1]), o))
                return usage(T("--listen needs an address and a port, as 127.0.0.1:8080, 0.0.0.0:8080 or [::1]:8080"));
            ++i;
        } else if (a == "--port") {
            if (i + 1 >= argc || !lpt::SimPort::ValidName(argv[i + 1]))
                return usage(T("--port needs a shared port's name: 1 to 64 Latin letters, digits, - or _"));
            o.simName = argv[++i];
        } else if (a == "--tls") {
            if (i + 2 >= argc) return usage(T("--tls needs a certificate file and a key file"));
            o.cert = QString::fromLocal8Bit(argv[++i]);
            o.key = QString::fromLocal8Bit(argv[++i]);
        } else {
            return usage(lpt::FillPlaceholders(T("unknown option %1"), {QuoteArg(a)}));
        }
    }
    // A server that anyone on the network talks to must not hold root's powers.
    if (geteuid() == 0)
        return fail(T("refuses to run as root: start it as the user whose port the class shares"));

    QCoreApplication app(argc, argv);
    language::InstallInto(app);

    // --port wins over the environment: --port bench1 becomes sim:bench1. With neither given,
    // ChoosePort gets a null pointer instead of an empty name.
    const std::string lptPort = o.simName ? "sim:" + *o.simName : std::string(qgetenv("LPT_PORT").constData());
    lpt::PortChoice choice = lpt::ChoosePort(o.simName || !lptPort.empty() ? lptPort.c_str() : nullptr);
    if (!choice.port) return fail(choice.message.Render(language::TranslatorFor("lpt")));
    // sim is a borrowed pointer into choice, which keeps the port alive; choice is declared before
    // the bench and so is destroyed after it.
    auto* sim = dynamic_cast<lpt::SimPort*>(choice.port.get());
    if (!sim)
        return fail(lpt::FillPlaceholders(T("%1 is a real port: lptweb serves a shared simulated one; wire the real "
                                            "port to it with lptwire and start lptweb on that"),
                                          {choice.port->ShortName()}));

    // Stays empty without --tls; the gate, the host names, the pages and the printed address all
    // go by whether it is set.
    std::optional<QSslConfiguration> tls;
    if (!o.cert.isEmpty()) {
        const auto certs = QSslCertificate::fromPath(o.cert);
        QFile keyFile(o.key);
        if (certs.isEmpty()) return fail(lpt::FillPlaceholders(T("no certificate in %1"), {QuoteArg(o.cert.toStdString())}));
        if (!keyFile.open(QIODevice::ReadOnly))
            return fail(lpt::FillPlaceholders(T("cannot read the key %1"), {QuoteArg(o.key.toStdString())}));
        const QByteArray pem = keyFile.readAll();
        // QSslKey has to be told the algorithm and is null when the PEM does not fit it, so RSA is
        // tried first and elliptic curve second.
        QSslKey key(pem, QSsl::Rsa);
        if (key.isNull()) key = QSslKey(pem, QSsl::Ec);
        if (key.isNull()) return fail(lpt::FillPlaceholders(T("no private key in %1"), {QuoteArg(o.key.toStdString())}));
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setLocalCertificate(certs.first());
        config.setPrivateKey(key);
        // Concerns the browsers' side only: none is asked for a certificate of its own.
        config.setPeerVerifyMode(QSslSocket::VerifyNone);
        tls = config;
    }

    const QHostAddress address(o.host);
    std::vector<std::string> names = OwnNames(address);
    std::array<uint8_t, 16> random{};
    // Takes the operating system's random source, not a seeded generator, whose output would
    // follow from its seed.
    QRandomGenerator::system()->generate(random.begin(), random.end());
    const std::string code = web::MakeTeacherCode(random);

    web::Gate gate({}, tls);
    QString error;
    if (!gate.Listen(address, o.port, error))
        return fail(lpt::FillPlaceholders(T("cannot listen on %1:%2: %3"),
                                          {o.host.toStdString(), std::to_string(o.port), error.toStdString()}));
    // Port 0 asks for any free port: the names carry the one given.
    const std::set<std::string> hosts = web::HostNames(names, gate.Port(), tls.has_value());
    // The event loop starts only at exec below, so the accepted names are in place before it
    // delivers a first connection.
    gate.SetHosts(hosts);

    QHttpServer http;
    web::ServePages(http, hosts, tls.has_value());
    // The handoff never listens (the gate does): Qt's warning that it does not is no news.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.httpserver.warning=false"));
    http.bind(gate.Http());
    // The filter is lifted right after the bind, so that later warnings of this category are seen
    // again.
    QLoggingCategory::setFilterRules(QString());
    const QString recordPath = RecordPath();
    web::Bench bench(*sim, code, recordPath);
    // Pages are answered by the HTTP server, while each web socket the gate announces is handed to
    // the bench here.
    QObject::connect(&gate, &web::Gate::webSocket, &bench, &web::Bench::Add);

    // The address to open: the one listened on, or the machine's first network address.
    QString shown = o.host;
    if (address == QHostAddress::AnyIPv4 || address == QHostAddress::Any || address == QHostAddress::AnyIPv6) {
        shown = QStringLiteral("127.0.0.1");
        for (const QHostAddress& a : QNetworkInterface::allAddresses())
            if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback()) {
                shown = a.toString();
                break;
            }
    }
    // In a URL an IPv6 address needs brackets, or its colons would run into the port's: ::1
    // becomes [::1].
    if (shown.contains(QLatin1Char(':'))) shown = QLatin1Char('[') + shown + QLatin1Char(']');
    const std::string url = std::string(tls ? "https://" : "http://") + shown.toStdString() + ":" +
                            std::to_string(gate.Port()) + "/";
    std::printf("%s\n", lpt::FillPlaceholders(T("lptweb: the bench on %1 at %2"), {sim->ShortName(), url}).c_str());
    std::printf("%s\n", lpt::FillPlaceholders(T("The teacher's code (new at each start): %1"), {code}).c_str());
    std::printf("%s\n", lpt::FillPlaceholders(T("The record: %1"), {recordPath.toStdString()}).c_str());
    std::printf("%s", web::QrText(url).c_str());
    // Output to a pipe or a log file is held in a buffer; without the flush the address and the
    // code could stay there for as long as the server runs.
    std::fflush(stdout);

    // A signal handler may do very little itself, so the signal arrives as something to read on
    // this descriptor and is dealt with in the event loop. Quitting there lets exec return and
    // main's objects be destroyed in order, the bench before its port.
    const int signalPipe = platform::CatchTerminationSignals();
    QSocketNotifier notifier(signalPipe, QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &app, [&] {
        if (platform::TakeTerminationSignal(signalPipe) != 0) app.quit();
    });
    return app.exec();
}
