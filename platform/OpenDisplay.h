#pragma once
// Makes the program's Qt application. Qt aborts (with a page of advice about
// reinstalling) when no display can be opened; a program of ours says instead, in one
// line on standard error, what to do, and exits with status 1.
#include <memory>

class QApplication;

std::unique_ptr<QApplication> OpenDisplayOrExit(int& argc, char** argv);
