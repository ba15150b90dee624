#pragma once
// Runs lptsim on a test's simulated port and gives back what it said.
#include "RunTool.h"

inline ToolRun lptsim(const std::string& port, const QStringList& args)
{
    return RunTool(QStringLiteral(LPTSIM_BIN), "sim:" + port, args);
}
