/*
 * Installs the port chosen from the environment and reports the outcome; Application must already
 * exist, since a refusal opens a message box.
 */
#include "PortStartup.h"

#include "Application.h"
#include "CtrlBitLPT.h"
#include "PortSelect.h"

#include <cstdio>
#include <cstdlib>

bool OpenPortOrExplain()
{
    lpt::PortChoice choice = lpt::ChoosePort(std::getenv("LPT_PORT"));
    std::fprintf(stderr, "%s\n", choice.message.c_str());
    if (!choice.port) {
        Application->MessageBox(QString::fromStdString(choice.message), Application->Title(), MB_OK | MB_ICONSTOP);
        return false;
    }
    // Ownership moves to the global slot here, leaving choice.port null.
    lpt::UsePort(std::move(choice.port));
    return true;
}
