#include "Application.h"
#include "Unit1.h"

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    Application->CreateForm(Form1);
    // Without its pictures the window cannot work: once the box is dismissed, end.
    if (!Scene) return 1;
    Application->Run();
    return Application->ExitCode();
}
