#include "Application.h"
#include "CommandLine.h"
#include "PortStartup.h"
#include "Unit1.h"

namespace {
const ProgramAbout About{
    "stepdrive",
    "The stepper-motor drive of the LPT suite: a 4-phase motor on data bits 0-3, remote lines on the status register.",
    "The port comes from the environment variable LPT_PORT; see lpt-suite(7)."};
} // namespace

int main(int argc, char** argv)
{
    if (const auto answered = AnswerCommandLine(argc, argv, About)) return *answered;
    TApplication app(argc, argv);
    if (!OpenPortOrExplain()) return 1;
    Application->CreateForm(Form1);
    Application->Run();
    return 0;
}
