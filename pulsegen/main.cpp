#include "Application.h"
#include "CommandLine.h"
#include "Language.h"
#include "Unit1.h"
#include "select/PortStartup.h"

namespace {
const ProgramAbout About{
    "pulsegen",
    QT_TRANSLATE_NOOP("pulsegen", "The pulse generator of the LPT suite: a square wave of up to 500 Hz on data bit 0 "
                                  "(pin 2)."),
    QT_TRANSLATE_NOOP("pulsegen", "The port comes from the environment variable LPT_PORT; see lpt-suite(7).")};
} // namespace

int main(int argc, char** argv)
{
    language::Load({"platform", "toolkit", "lpt", "pulsegen"});
    if (const auto answered = AnswerCommandLine(argc, argv, About)) return *answered;
    TApplication app(argc, argv);
    if (!OpenPortOrExplain()) return 1;
    Application->CreateForm(Form1);
    WatchPortFile(Form1, false);
    // With the display gone the process exits under the window: the timer goes
    // before anything it uses is released, as it does when the window closes.
    Application->OnDisplayLost = &TForm1::FormDestroy;
    Application->Run();
    return Application->ExitCode();
}
