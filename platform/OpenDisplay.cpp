#include "OpenDisplay.h"

#include "Language.h"

#include <QApplication>
#include <QByteArray>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <unistd.h>
#include <utility>

namespace {

// While Qt opens the display its messages are held back: on success they are
// printed as they would have been, on failure our one line replaces them.
QStringList heldMessages;
QByteArray programName;

QByteArray whatFailed()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty()) return "Qt's platform '" + platform + "' cannot be started";
    const QByteArray display = qgetenv("DISPLAY");
    if (!display.isEmpty()) return "the display '" + display + "' cannot be opened";
    return "there is no display (DISPLAY is not set)";
}

void holdOrExit(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtFatalMsg) {
        heldMessages << qFormatLogMessage(type, context, message);
        return;
    }
    std::fprintf(stderr,
                 "%s: cannot open a window: %s; run it from a desktop session, "
                 "or set QT_QPA_PLATFORM=offscreen for tests\n",
                 programName.constData(), whatFailed().constData());
    std::fflush(stderr);
    // Qt is half made: leave without running its destructors.
    _exit(1);
}

} // namespace

std::unique_ptr<QApplication> OpenDisplayOrExit(int& argc, char** argv)
{
    programName = QFileInfo(QString::fromLocal8Bit(argc > 0 ? argv[0] : "")).fileName().toLocal8Bit();
    const QtMessageHandler previous = qInstallMessageHandler(holdOrExit);
    auto app = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    language::InstallInto(*app);
    for (const QString& line : std::as_const(heldMessages)) std::fprintf(stderr, "%s\n", qPrintable(line));
    heldMessages.clear();
    return app;
}
