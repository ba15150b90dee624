// lptlab: a bench on screen for the port — live pins, push-buttons on the
// inputs, a logic analyser and a stepper motor.
#include "CommandLine.h"
#include "LabWindow.h"
#include "OpenDisplay.h"
#include "PortSelect.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>

namespace {
const ProgramAbout About{
    "lptlab",
    "Opens the bench on the port named by LPT_PORT (as the other programs of the suite): the connector's\n"
    "pins, push-buttons on the status inputs, a logic analyser and a 4-phase stepper motor on data bits 0 to 3.",
    "On the simulated port the trace is exact (every write, from the port's journal); on a real port it is\n"
    "sampled at about 1 kHz.\n"
    "Every key and mouse action (Run R, Stop S, Single T, zoom, cursors, the inputs' keys 1-5 and\n"
    "Ctrl+1-5...) is listed in its manual page: man lptlab, section KEYS AND MOUSE."};
} // namespace

int main(int argc, char** argv)
{
    if (const auto answered = AnswerCommandLine(argc, argv, About)) return *answered;
    const auto app = OpenDisplayOrExit(argc, argv);

    lpt::PortChoice choice = lpt::ChoosePort(std::getenv("LPT_PORT"));
    std::fprintf(stderr, "%s\n", choice.message.c_str());
    if (!choice.port) {
        QMessageBox::critical(nullptr, "lptlab", QString::fromStdString(choice.message));
        return 1;
    }
    lab::LabWindow window(lab::MakeFeed(std::move(choice.port)));
    window.show();
    return app->exec();
}
