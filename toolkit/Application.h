#pragma once
// The application object: the message loop, message pumping, message boxes and the
// one place every event handler runs through, which turns an exception into a box.
#include "Dialogs.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <vector>

class QApplication;
class TForm;

class TApplication {
public:
    // Makes the Qt application if there is none yet (tests make their own).
    TApplication(int& argc, char** argv);
    ~TApplication();

    // The box title: the program's file name without folder and extension,
    // first letter as it is and the rest in lower case.
    QString Title() const { return title_; }
    void SetTitle(const QString& exeName);

    template <class Form>
    void CreateForm(Form*& ref)
    {
        auto form = std::make_unique<Form>();
        ref = form.get();
        adopt(std::move(form));
    }
    TForm* MainForm() const { return mainForm_; }

    // Shows the main form and handles messages until Terminate; from its start the
    // program can also be ended from outside (OnExternalEnd).
    void Run();
    void ProcessMessages();
    void Terminate();
    bool Terminated() const { return terminated_; }
    // What main returns: 0, or 128 + the signal that ended the program.
    int ExitCode() const { return exitCode_; }

    // The program is told to end from outside: by SIGINT, SIGTERM or SIGHUP, seen on
    // the window's thread by whatever pumps messages at the time (a handler's own loop
    // included). The handler brings what the program drives to rest as its own stop
    // does; then the application terminates and any open box is closed.
    std::function<void()> OnExternalEnd;
    // The display connection is lost while Run is in progress. Qt then ends the
    // process from inside a message pump, so no handler's loop ever resumes: what must
    // not stay as it is has to be done here, at once.
    std::function<void()> OnDisplayLost;

    // Runs an event handler; an exception stops it and is reported in a box.
    void Dispatch(const std::function<void()>& handler);
    void ShowException(const QString& message);
    int MessageBox(const QString& text, const QString& caption, unsigned flags);

private:
    void adopt(std::unique_ptr<TForm> form);
    void watchTerminationSignals();
    void sayIfFaceMissing();
    void endFromOutside(int signal);
    static void exitingUnderRun();
    static void noteQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& text);

    std::unique_ptr<QApplication> ownApp_;
    std::vector<std::unique_ptr<TForm>> forms_;
    TForm* mainForm_ = nullptr;
    QString title_;
    bool terminated_ = false;
    bool running_ = false;
    int exitCode_ = 0;
};

extern TApplication* Application;
