// lptlab: a bench on screen for the port — live pins, push-buttons on the
// inputs, a logic analyser and a stepper motor.
#include "LabWindow.h"
#include "PortSelect.h"
#include "SuiteVersion.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

constexpr const char* Usage =
    "usage: lptlab [--help] [--version]\n"
    "Opens the bench on the port named by LPT_PORT (as the other programs of the suite):\n"
    "the connector's pins, push-buttons on the status inputs, a logic analyser and a\n"
    "4-phase stepper motor on data bits 0 to 3. On the simulated port the trace is exact\n"
    "(every write, from the port's journal); on a real port it is sampled at about 1 kHz.\n";

const char* NoDisplay =
    "lptlab: no display to open a window on: run it from a desktop session, or set "
    "QT_QPA_PLATFORM=offscreen for tests\n";

// Qt ends the process when its platform plugin cannot connect, after a few
// lines of its own; say why in one line instead, and hold Qt's lines back until
// the application stands.
QStringList heldBack;

void quietStart(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtFatalMsg) {
        if (type != QtDebugMsg) heldBack << message;
        return;
    }
    if (message.contains("platform plugin") || message.contains("display")) {
        std::fputs(NoDisplay, stderr);
        _exit(1);
    }
    for (const QString& m : heldBack) std::fprintf(stderr, "%s\n", m.toLocal8Bit().constData());
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    std::abort();
}

bool displayMissing()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const bool x11 = !platform || !*platform || std::strncmp(platform, "xcb", 3) == 0;
    const bool any = (std::getenv("DISPLAY") && *std::getenv("DISPLAY")) ||
                     (std::getenv("WAYLAND_DISPLAY") && *std::getenv("WAYLAND_DISPLAY"));
    return x11 && !any;
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(Usage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::puts("lptlab " LPT_SUITE_VERSION);
            return 0;
        }
        std::fprintf(stderr, "lptlab: unknown option '%s'\n%s", argv[i], Usage);
        return 2;
    }
    if (displayMissing()) {
        std::fputs(NoDisplay, stderr);
        return 1;
    }
    qInstallMessageHandler(quietStart);
    QApplication app(argc, argv);
    qInstallMessageHandler(nullptr);
    for (const QString& m : heldBack) std::fprintf(stderr, "%s\n", m.toLocal8Bit().constData());

    lpt::PortChoice choice = lpt::ChoosePort(std::getenv("LPT_PORT"));
    std::fprintf(stderr, "%s\n", choice.message.c_str());
    if (!choice.port) {
        QMessageBox::critical(nullptr, "lptlab", QString::fromStdString(choice.message));
        return 1;
    }
    lab::LabWindow window(lab::MakeFeed(std::move(choice.port)));
    window.show();
    return app.exec();
}
