/*
 * Starts the register monitor: command line, port, form and event loop in turn, with a way out
 * before the form if an option was answered or no port opened.
 */
#include "Application.h"
#include "CommandLine.h"
#include "Language.h"
#include "Unit1.h"
#include "select/PortStartup.h"

namespace {
const ProgramAbout About{
    "lptregs",
    QT_TRANSLATE_NOOP("lptregs", "The register monitor of the LPT suite: the parallel port's data, status and "
                                 "control registers as lamps."),
    QT_TRANSLATE_NOOP("lptregs", "The port comes from the environment variable LPT_PORT; see lpt-suite(7).")};
} // namespace

int main(int argc, char** argv)
{
    language::Load({"platform", "toolkit", "lpt", "lptregs"});
    if (const auto answered = AnswerCommandLine(argc, argv, About)) return *answered;
    TApplication app(argc, argv);
    // The form's timer reads the port from construction on, so this has to come before CreateForm.
    if (!OpenPortOrExplain()) return 1;
    Application->CreateForm(Form1);
    WatchPortFile(Form1, true);
    Application->Run();
    return Application->ExitCode();
}
