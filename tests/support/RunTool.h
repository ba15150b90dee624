#pragma once
// Runs one of the suite's command-line tools with LPT_PORT set and gives back
// what it said.
#include <QString>
#include <QStringList>
#include <string>

struct ToolRun {
    int exitCode; // -1: did not finish in time (it was killed)
    QString out, err;
};

// Runs BIN with ARGS, LPT_PORT set to `lptPort` (as a user would write it), in no
// language (LANG, LANGUAGE and LC_* unset, whatever the caller's are), then with
// `environment`'s NAME=VALUE entries.
ToolRun RunTool(const QString& bin, const std::string& lptPort, const QStringList& args,
                const QStringList& environment = {});
