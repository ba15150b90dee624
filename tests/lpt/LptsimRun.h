#pragma once
// Runs lptsim on a test's simulated port and gives back what it said.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <string>

struct ToolRun {
    int exitCode; // -1: did not finish within ten seconds
    QString out, err;
};

inline ToolRun lptsim(const std::string& port, const QStringList& args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LPT_PORT", QString::fromStdString("sim:" + port));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(LPTSIM_BIN), args);
    const bool finished = p.waitForFinished(10000);
    if (!finished) p.kill();
    p.waitForFinished(1000);
    return {finished ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}
