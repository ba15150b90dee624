/*
 * Runs a tool to its end in a controlled environment and returns its exit code and both output
 * streams.
 */
#include "RunTool.h"

#include <QProcess>
#include <QProcessEnvironment>

ToolRun RunTool(const QString& bin, const std::string& lptPort, const QStringList& args, const QStringList& environment)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Cleared before the caller's entries go in, so a test can still set its own locale.
    for (const QString& name : env.keys())
        if (name == "LANG" || name == "LANGUAGE" || name.startsWith("LC_")) env.remove(name);
    env.insert("LPT_PORT", QString::fromStdString(lptPort));
    // Splits at the first '=' only: "A=b=c" sets A to "b=c".
    for (const QString& entry : environment) env.insert(entry.section('=', 0, 0), entry.section('=', 1));
    p.setProcessEnvironment(env);
    p.start(bin, args);
    // Generous for a loaded machine; a tool that hangs is killed and fails the test.
    const bool finished = p.waitForFinished(20000);
    // A tool that never started also lands here and reports -1.
    if (!finished) p.kill();
    p.waitForFinished(1000);
    return {finished ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}
