// lptlab: a bench on screen for the port — live pins, push-buttons on the
// inputs, a logic analyser and a stepper motor; or, given a VCD file, the
// analyser over that saved capture with no port opened at all.
#include "CommandLine.h"
#include "LabWindow.h"
#include "OpenDisplay.h"
#include "OpenVcd.h"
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
    "sampled at about 1 kHz. Given FILE.vcd, it shows that saved capture instead, and opens no port.",
    "[FILE.vcd]"};
} // namespace

int main(int argc, char** argv)
{
    if (const auto answered = AnswerCommandLine(argc, argv, About)) return *answered;
    const auto app = OpenDisplayOrExit(argc, argv);
    if (argc > 1) { // the command line was checked: the one argument left is the file
        if (!lab::OpenVcdWindow(QString::fromLocal8Bit(argv[1]))) return 1;
        return app->exec();
    }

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
