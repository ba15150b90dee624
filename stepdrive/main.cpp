#include "Application.h"
#include "CommandLine.h"
#include "Language.h"
#include "CtrlBitLPT.h"
#include "Unit1.h"
#include "select/PortStartup.h"

namespace {
const ProgramAbout About{
    "stepdrive",
    QT_TRANSLATE_NOOP("stepdrive", "The stepper-motor drive of the LPT suite: a 4-phase motor on data bits 0-3, "
                                   "remote lines on the status register."),
    QT_TRANSLATE_NOOP("stepdrive", "The port comes from the environment variable LPT_PORT; see lpt-suite(7).")};
} // namespace

int main(int argc, char** argv)
{
    language::Load({"platform", "toolkit", "lpt", "stepdrive"});
    if (const auto answered = AnswerCommandLine(argc, argv, About)) return *answered;
    TApplication app(argc, argv);
    if (!OpenPortOrExplain()) return 1;
    Application->CreateForm(Form1);
    WatchPortFile(Form1, false);
    // Ended from outside, a run ends as Stop ends it: the loop sees Running cleared,
    // writes the idle pattern and returns. With the display gone the loop never
    // resumes, so the coils go off here.
    Application->OnExternalEnd = [] { Form1->Button2Click(); };
    Application->OnDisplayLost = [] {
        if (LoopActive) PortWrite(DataPort, 0);
    };
    Application->Run();
    return Application->ExitCode();
}
