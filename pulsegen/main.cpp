#include "Application.h"
#include "PortStartup.h"
#include "Unit1.h"

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    if (!OpenPortOrExplain()) return 1;
    Application->CreateForm(Form1);
    // With the display gone the process exits under the window: the timer goes
    // before anything it uses is released, as it does when the window closes.
    Application->OnDisplayLost = &TForm1::FormDestroy;
    Application->Run();
    return Application->ExitCode();
}
