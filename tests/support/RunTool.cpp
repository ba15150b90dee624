#include "RunTool.h"

#include <QProcess>
#include <QProcessEnvironment>

ToolRun RunTool(const QString& bin, const std::string& lptPort, const QStringList& args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LPT_PORT", QString::fromStdString(lptPort));
    p.setProcessEnvironment(env);
    p.start(bin, args);
    // Generous for a loaded machine; a tool that hangs is killed and fails the test.
    const bool finished = p.waitForFinished(20000);
    if (!finished) p.kill();
    p.waitForFinished(1000);
    return {finished ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}
