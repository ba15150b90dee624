#include "OpenDisplay.h"

#include "CommandLine.h"
#include "Language.h"

#include <QApplication>
#include <QByteArray>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <utility>

namespace {

// While Qt opens the display its messages are held back: on success they are
// printed as they would have been, on failure our one line replaces them.
QStringList heldMessages;
QByteArray programName;

// The one line said instead of Qt's abort, a whole sentence for each cause.
std::string whyNoWindow()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const QByteArray display = qgetenv("DISPLAY");
    const char* sentence =
        !platform.isEmpty()
            ? QT_TRANSLATE_NOOP("platform", "%1: cannot open a window: Qt's platform '%2' cannot be started; run it "
                                            "from a desktop session, or set QT_QPA_PLATFORM=offscreen for tests")
        : !display.isEmpty()
            ? QT_TRANSLATE_NOOP("platform", "%1: cannot open a window: the display '%2' cannot be opened; run it from "
                                            "a desktop session, or set QT_QPA_PLATFORM=offscreen for tests")
            : QT_TRANSLATE_NOOP("platform", "%1: cannot open a window: there is no display (DISPLAY is not set); run "
                                            "it from a desktop session, or set QT_QPA_PLATFORM=offscreen for tests");
    const QByteArray& named = !platform.isEmpty() ? platform : display;
    return WithArguments(language::TranslateUtf8("platform", sentence),
                         {programName.toStdString(), named.toStdString()});
}

void holdOrExit(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtFatalMsg) {
        heldMessages << qFormatLogMessage(type, context, message);
        return;
    }
    std::fprintf(stderr, "%s\n", whyNoWindow().c_str());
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
