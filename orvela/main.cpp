#include "Application.h"
#include "CommandLine.h"
#include "Language.h"
#include "Unit1.h"

namespace {
const ProgramAbout About{
    "orvela",
    QT_TRANSLATE_NOOP("orvela", "The moulding-machine mimic of the LPT suite: an animated ORVELA 170 "
                                "injection-moulding machine."),
    nullptr};
} // namespace

int main(int argc, char** argv)
{
    language::Load({"platform", "toolkit", "orvela"});
    if (const auto answered = AnswerCommandLine(argc, argv, About)) return *answered;
    TApplication app(argc, argv);
    Application->CreateForm(Form1);
    // Without its pictures the window cannot work: once the box is dismissed, end.
    if (!Scene) return 1;
    Application->Run();
    return Application->ExitCode();
}
