#include "Application.h"
#include "PortStartup.h"
#include "Unit1.h"

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    if (!OpenPortOrExplain()) return 1;
    Application->CreateForm(Form1);
    Application->Run();
    return Application->ExitCode();
}
