#include "Application.h"
#include "CtrlBitLPT.h"
#include "PortStartup.h"
#include "Unit1.h"

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    if (!OpenPortOrExplain()) return 1;
    Application->CreateForm(Form1);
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
