// lptlab: a bench on screen for the port — live pins, push-buttons on the
// inputs, a logic analyser and a stepper motor; or, given a VCD file, the
// analyser over that saved capture with no port opened at all.
#include "CommandLine.h"
#include "Language.h"
#include "OpenDisplay.h"
#include "TerminationSignals.h"
#include "gpio/GpioPort.h"
#include "select/PortSelect.h"
#include "views/ConnectorView.h"
#include "window/LabWindow.h"
#include "window/OpenVcd.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QSocketNotifier>
#include <cstdio>
#include <cstdlib>

namespace {
const ProgramAbout About{
    "lptlab",
    QT_TRANSLATE_NOOP("lptlab",
                      "Opens the bench on the port named by LPT_PORT (as the other programs of the suite): the connector's\n"
                      "pins, push-buttons on the status inputs, a logic analyser and a 4-phase stepper motor on data bits 0 to 3."),
    QT_TRANSLATE_NOOP("lptlab",
                      "On the simulated port the trace is exact (every write, from the port's journal); on a real port it is\n"
                      "sampled at about 1 kHz. Given FILE.vcd, it shows that saved capture instead, and opens no port.\n"
                      "Every key and mouse action (Run R, Stop S, Single T, zoom, cursors, the inputs' keys 1-5 and\n"
                      "Ctrl+1-5...) is listed in its manual page: man lptlab, section KEYS AND MOUSE."),
    "[FILE.vcd]"};

// On a GPIO chip each pin is labelled with the line behind it and, where the
// map knows it, its pin on the 40-pin header.
std::array<QString, lpt::LineCount> wiringOf(const lpt::PortBackend& port)
{
    std::array<QString, lpt::LineCount> wiring;
    if (const auto* gpio = dynamic_cast<const lpt::GpioPort*>(&port))
        for (int k = 0; k < lpt::LineCount; ++k) {
            const lpt::GpioPort::Wire wire = gpio->WireOf(lpt::LineAt(k));
            wiring[k] = wire.headerPin ? QCoreApplication::translate("lab::ConnectorView", "%1\nhdr %2")
                                             .arg(QString::fromStdString(wire.line)).arg(wire.headerPin)
                                       : QString::fromStdString(wire.line);
        }
    return wiring;
}

// Runs the event loop. SIGTERM, SIGINT and SIGHUP end the program as closing its
// window does, with the status a shell expects of a program ended by that signal.
int runUntilEnded(QApplication& app)
{
    int endedBy = 0;
    const int caught = platform::CatchTerminationSignals();
    QSocketNotifier notifier(caught, QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, [&] {
        while (const int s = platform::TakeTerminationSignal(caught))
            if (!endedBy) endedBy = 128 + s;
        // A dialog open waits for a person who may not be there.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible()) dialog->reject();
        QCoreApplication::exit(endedBy);
    });
    const int status = app.exec();
    return endedBy ? endedBy : status;
}
} // namespace

int main(int argc, char** argv)
{
    language::Load({"platform", "lpt", "lptlab"});
    if (const auto answered = AnswerCommandLine(argc, argv, About)) return *answered;
    const auto app = OpenDisplayOrExit(argc, argv);
    if (argc > 1) { // the command line was checked: the one argument left is the file
        if (!lab::OpenVcdWindow(QString::fromLocal8Bit(argv[1]))) return 1;
        return runUntilEnded(*app);
    }

    lpt::SetReaderTranslator(language::TranslatorFor("lpt"));
    lpt::PortChoice choice = lpt::ChoosePort(std::getenv("LPT_PORT"));
    const std::string message = choice.message.Render(language::TranslatorFor("lpt"));
    std::fprintf(stderr, "%s\n", message.c_str());
    if (!choice.port) {
        QMessageBox::critical(nullptr, "lptlab", QString::fromStdString(message));
        return 1;
    }
    const auto wiring = wiringOf(*choice.port);
    lab::LabWindow window(lab::MakeFeed(std::move(choice.port)));
    window.Connector()->SetWiring(wiring);
    window.LoadDefaults();
    window.show();

    const int status = runUntilEnded(*app);
    window.SaveDefaults();
    return status;
}
